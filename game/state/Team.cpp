#include "game/state/Team.h"

#include <cstdint>

#include "engine/io/Prefs.h"
#include "game/content/UiText.h"

namespace kadiro::game {

using missions::UiText;

namespace {
const char* const NameKey = "zt_name";
}

std::vector<std::string> Team::Names() {
  std::string stored = engine::Prefs::GetString(Key, "");
  std::vector<std::string> names;
  if (!stored.empty()) {
    size_t start = 0;
    for (;;) {
      size_t bar = stored.find('|', start);
      names.push_back(
          stored.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
      if (bar == std::string::npos) break;
      start = bar + 1;
    }
    return names;
  }
  std::string profile = engine::Prefs::GetString(NameKey, "");
  names.push_back(profile.empty() ? UiText::Get("team_player_1") : profile);
  return names;
}

std::int32_t Team::Count() {
  return static_cast<std::int32_t>(Names().size());
}

bool Team::IsSet() {
  return !engine::Prefs::GetString(Key, "").empty();
}

std::string Team::NameFor(std::string_view turnLabel) {
  if (turnLabel.empty()) return {};
  // Only ASCII digits make the number; a label such as "P12" is player 12. The number is
  // reduced as it is read so that a long run of digits cannot overflow.
  auto names = Names();
  const std::int64_t count = static_cast<std::int64_t>(names.size());
  bool any = false, positive = false;
  std::int64_t reduced = 0;  // (number - 1) mod count, tracked through number mod count
  std::int64_t modCount = 0;
  for (char c : turnLabel) {
    if (c < '0' || c > '9') continue;
    any = true;
    if (c != '0') positive = true;
    modCount = (modCount * 10 + (c - '0')) % count;
  }
  if (!any || !positive) return std::string(turnLabel);
  reduced = (modCount - 1 + count) % count;
  return names[static_cast<size_t>(reduced)];
}

void Team::Save(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) joined += '|';
    joined += names[i];
  }
  engine::Prefs::SetString(Key, joined);
  engine::Prefs::Save();
}

}  // namespace kadiro::game
