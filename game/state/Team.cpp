#include "game/state/Team.h"

#include <cstdint>

#include "engine/io/Prefs.h"
#include "game/content/UiText.h"

namespace kadiro::game {

using missions::UiText;

namespace {
const char* const NameKey = "zt_name";

// The store is written as JSON text, which refuses broken UTF-8: one bad byte in a name would
// make every later save of the store fail. Each byte that starts no well-formed sequence
// (overlong forms and surrogates included) becomes U+FFFD.
std::string WellFormedUtf8(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    auto b = static_cast<unsigned char>(s[i]);
    size_t len = b < 0x80 ? 1 : b >= 0xC2 && b <= 0xDF ? 2 : b >= 0xE0 && b <= 0xEF ? 3
                                : b >= 0xF0 && b <= 0xF4 ? 4 : 0;
    bool ok = len > 0 && i + len <= s.size();
    for (size_t k = 1; ok && k < len; ++k) {
      auto c = static_cast<unsigned char>(s[i + k]);
      unsigned lo = 0x80, hi = 0xBF;
      if (k == 1) {
        if (b == 0xE0) lo = 0xA0;        // overlong
        else if (b == 0xED) hi = 0x9F;   // surrogates
        else if (b == 0xF0) lo = 0x90;   // overlong
        else if (b == 0xF4) hi = 0x8F;   // beyond U+10FFFF
      }
      ok = c >= lo && c <= hi;
    }
    if (ok) {
      out.append(s.substr(i, len));
      i += len;
    } else {
      out += "\xEF\xBF\xBD";
      ++i;
    }
  }
  return out;
}

// The digit 0 to 9 starting at byte i (moving i to its last byte), or -1. Arabic-Indic digits
// are U+0660..U+0669 (D9 A0..D9 A9), the eastern forms U+06F0..U+06F9 (DB B0..DB B9).
int ArabicOrLatinDigit(std::string_view s, size_t& i) {
  if (s[i] >= '0' && s[i] <= '9') return s[i] - '0';
  if (i + 1 >= s.size()) return -1;
  auto lead = static_cast<unsigned char>(s[i]), next = static_cast<unsigned char>(s[i + 1]);
  int digit = lead == 0xD9 && next >= 0xA0 && next <= 0xA9   ? next - 0xA0
              : lead == 0xDB && next >= 0xB0 && next <= 0xB9 ? next - 0xB0
                                                             : -1;
  if (digit >= 0) ++i;
  return digit;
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
  for (size_t i = 0; i < turnLabel.size(); ++i) {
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

void Team::Save(const std::vector<std::string>& names) {
  std::string joined;
  for (size_t i = 0; i < names.size(); ++i) {
    if (i) joined += '|';
    joined += WellFormedUtf8(names[i]);
  }
  engine::Prefs::SetString(Key, joined);
  engine::Prefs::Save();
}

}  // namespace kadiro::game
