#include "game/missions/MissionText.h"

#include <cstring>

#include "engine/text/Utf8.h"
#include "game/missions/NumberJoin.h"

namespace kadiro::game::missions {

namespace utf8 = engine::utf8;

namespace {

// Decimal digits of the scripts a prompt may be written in: Western, Arabic-Indic, extended
// Arabic-Indic (Persian), Devanagari and the full-width forms.
bool IsDecimalDigit(char32_t c) {
  static const char32_t zeros[] = {U'0',   0x0660, 0x06F0, 0x07C0, 0x0966, 0x09E6, 0x0A66,
                                   0x0AE6, 0x0B66, 0x0BE6, 0x0C66, 0x0CE6, 0x0D66, 0x0E50,
                                   0x0ED0, 0x0F20, 0x1040, 0x17E0, 0x1810, 0xFF10};
  for (char32_t z : zeros)
    if (c >= z && c <= z + 9) return true;
  return false;
}

// Plain white space as well as the no-break space that Arabic text sometimes carries.
bool IsTrimmed(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == 0x00A0;
}

}  // namespace

std::string MissionText::Trim(const std::string& s) {
  size_t a = 0;
  while (a < s.size()) {
    size_t next = a;
    if (!IsTrimmed(utf8::Next(s, next))) break;
    a = next;
  }
  size_t b = s.size();
  while (b > a) {
    size_t p = utf8::Previous(s, b), q = p;
    if (!IsTrimmed(utf8::Next(s, q))) break;
    b = p;
  }
  return s.substr(a, b - a);
}

bool MissionText::SplitMath(const std::string& text, std::string& words, std::string& math) {
  words = text;
  math.clear();
  const size_t colon = text.find(':');
  if (colon == std::string::npos) return false;
  const std::string rest = Trim(text.substr(colon + 1));
  if (rest.empty()) return false;
  size_t i = 0;
  if (!IsDecimalDigit(utf8::Next(rest, i))) return false;
  bool hasOp = false, hasArabicLetter = false;
  for (size_t k = 0; k < rest.size();) {
    char32_t c = utf8::Next(rest, k);
    if (c == U'+' || c == 0x2212 || c == 0x00D7 || c == 0x00F7 || c == U'=') hasOp = true;
    if (c >= 0x0621 && c <= 0x064A) hasArabicLetter = true;
  }
  if (!hasOp || hasArabicLetter) return false;
  words = Trim(text.substr(0, colon + 1));
  // The Arabic question mark (U+061F) reads "?" in a left-to-right formula.
  for (size_t k = 0; k < rest.size();) {
    const size_t start = k;
    if (utf8::Next(rest, k) == 0x061F)
      math.push_back('?');
    else
      math.append(rest, start, k - start);
  }
  return true;
}

std::string MissionText::LeftToRightFormulas(const std::string& text) {
  // Left-to-right marks on both sides make every number of the piece find a left-to-right
  // letter first, so the piece and the signs between its numbers run left to right.
  static const std::string Mark = "\u200E", NoBreakSpace = "\u00A0";
  auto isDigit = [&](size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  // The operator starting at byte i, as its length in bytes (0: none).
  auto opAt = [&](size_t i) -> size_t {
    if (i >= text.size()) return 0;
    if (text[i] == '+' || text[i] == '=') return 1;
    for (const char* op : {"\u2212", "\u00D7", "\u00F7"})
      if (text.compare(i, std::strlen(op), op) == 0) return std::strlen(op);
    return 0;
  };
  // A number: digits, and a clock time's colon only between digits.
  auto numberEnd = [&](size_t i) {
    while (isDigit(i) ||
           (i < text.size() && text[i] == ':' && isDigit(i + 1) && i > 0 && isDigit(i - 1)))
      ++i;
    return i;
  };
  std::string out;
  size_t i = 0;
  while (i < text.size()) {
    if (!isDigit(i) || (i > 0 && isDigit(i - 1))) {
      out.push_back(text[i++]);
      continue;
    }
    size_t end = numberEnd(i), good = 0;
    for (;;) {
      size_t j = end;
      while (j < text.size() && text[j] == ' ') ++j;
      const size_t op = opAt(j);
      if (op == 0) break;
      const bool equals = text[j] == '=';
      j += op;
      while (j < text.size() && text[j] == ' ') ++j;
      if (isDigit(j)) {
        end = good = numberEnd(j);
        continue;
      }
      // "= ؟" closes a formula whose result is asked for.
      if (equals && (text.compare(j, 2, "\u061F") == 0 || text.compare(j, 1, "?") == 0))
        good = j + (text[j] == '?' ? 1 : 2);
      break;
    }
    if (good == 0) {
      out.append(text, i, end - i);
      i = end;
      continue;
    }
    out += Mark;
    for (size_t k = i; k < good; ++k) {
      if (text[k] == ' ')
        out += NoBreakSpace;
      else if (text.compare(k, 2, "\u061F") == 0) {
        out.push_back('?');  // the Arabic question mark is a right-to-left letter
        ++k;
      } else
        out.push_back(text[k]);
    }
    out += Mark;
    i = good;
  }
  return out;
}

std::string MissionText::ForReading(const std::string& text) {
  return LeftToRightFormulas(JoinNumbersToWords(text));
}

std::int32_t MissionText::Utf16Length(std::string_view s) {
  return static_cast<std::int32_t>(utf8::Utf16Length(s));
}

}  // namespace kadiro::game::missions
