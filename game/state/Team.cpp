#include "game/state/Team.h"

#include <cstdint>

#include "engine/io/Prefs.h"
#include "engine/text/Utf8.h"
#include "game/content/UiText.h"

namespace kadiro::game {

using missions::UiText;

namespace {
const char* const NameKey = "zt_name";

// The digit 0 to 9 of the character starting at byte i (moving i past it), or -1: Western,
// Arabic-Indic (U+0660..U+0669) or eastern Arabic-Indic (U+06F0..U+06F9).
int ArabicOrLatinDigit(std::string_view s, size_t& i) {
  const char32_t cp = engine::utf8::Next(s, i);
  if (cp >= U'0' && cp <= U'9') return static_cast<int>(cp - U'0');
  if (cp >= 0x0660 && cp <= 0x0669) return static_cast<int>(cp - 0x0660);
  if (cp >= 0x06F0 && cp <= 0x06F9) return static_cast<int>(cp - 0x06F0);
  return -1;
}
}  // namespace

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
  // Western and Arabic-Indic digits make the number ("P12", "اللاعب ٢"). The number is reduced
  // as it is read so that a long run of digits cannot overflow.
  auto names = Names();
  const std::int64_t count = static_cast<std::int64_t>(names.size());
  bool any = false, positive = false;
  std::int64_t reduced = 0;  // (number - 1) mod count, tracked through number mod count
  std::int64_t modCount = 0;
  for (size_t i = 0; i < turnLabel.size();) {
    int digit = ArabicOrLatinDigit(turnLabel, i);
    if (digit < 0) continue;
    any = true;
    if (digit != 0) positive = true;
    modCount = (modCount * 10 + digit) % count;
  }
  if (!any || !positive) return std::string(turnLabel);
  reduced = (modCount - 1 + count) % count;
  return names[static_cast<size_t>(reduced)];
}

std::string Team::CleanName(std::string_view name) {
  std::string out;
  out.reserve(name.size());
  for (char c : name)
    if (c != '|') out += c;
  return out;
}

void Team::Save(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) joined += '|';
    // The store is written as JSON text, which refuses broken UTF-8: one bad byte in a name
    // would make every later save of the store fail.
    joined += engine::utf8::WellFormed(CleanName(names[i]));
  }
  engine::Prefs::SetString(Key, joined);
  engine::Prefs::Save();
}

}  // namespace kadiro::game
