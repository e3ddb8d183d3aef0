#include "game/missions/NumberJoin.h"

namespace kadiro::game::missions {

std::string JoinNumbersToWords(const std::string& text) {
  auto digit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  // A word starts here: an Arabic letter (lead bytes D8 to DB) or a Latin one.
  auto word = [&](size_t i) {
    if (i >= text.size()) return false;
    const auto c = static_cast<unsigned char>(text[i]);
    return (c >= 0xD8 && c <= 0xDB) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  };
  std::string out;
  out.reserve(text.size() + 8);
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ' && i > 0 && digit(i - 1) && word(i + 1)) {
      out += "\u00A0";
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace kadiro::game::missions
