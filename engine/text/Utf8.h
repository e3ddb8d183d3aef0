#pragma once
// UTF-8 as the whole program reads it: strictly. A byte that starts no well-formed sequence (a
// stray continuation byte, an overlong form, a surrogate, a value beyond U+10FFFF, a sequence cut
// short) is one character of its own, read as U+FFFD. So every loop steps forward by at least
// one byte, and stepping back, counting and cutting agree with stepping forward.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

inline constexpr char32_t Replacement = 0xFFFD;

// Bytes of the well-formed sequence starting at byte `i`, or 0 when the byte starts none.
inline size_t SequenceLength(std::string_view s, size_t i) {
  if (i >= s.size()) return 0;
  const auto b = static_cast<unsigned char>(s[i]);
  const size_t len = b < 0x80                 ? 1
                     : b >= 0xC2 && b <= 0xDF ? 2
                     : b >= 0xE0 && b <= 0xEF ? 3
                     : b >= 0xF0 && b <= 0xF4 ? 4
                                              : 0;
  if (len == 0 || s.size() - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    const auto c = static_cast<unsigned char>(s[i + k]);
    unsigned lo = 0x80, hi = 0xBF;
    if (k == 1) {
      if (b == 0xE0)
        lo = 0xA0;  // overlong
      else if (b == 0xED)
        hi = 0x9F;  // surrogates
      else if (b == 0xF0)
        lo = 0x90;  // overlong
      else if (b == 0xF4)
        hi = 0x8F;  // beyond U+10FFFF
    }
    if (c < lo || c > hi) return 0;
  }
  return len;
}

// The code point starting at byte `i`, moving `i` past it; U+FFFD (moving one byte) for a byte
// that starts no well-formed sequence. `i` must be inside `s`.
inline char32_t Next(std::string_view s, size_t& i) {
  const size_t len = SequenceLength(s, i);
  const auto b = static_cast<unsigned char>(s[i]);
  if (len == 0) {
    ++i;
    return Replacement;
  }
  char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1Fu) : len == 3 ? (b & 0x0Fu) : (b & 0x07u);
  for (size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3Fu);
  i += len;
  return cp;
}

// The start of the character that ends at byte `end` (0 when `end` is 0).
inline size_t Previous(std::string_view s, size_t end) {
  if (end == 0) return 0;
  for (size_t back = 1; back <= 4 && back <= end; ++back) {
    const size_t p = end - back;
    if ((static_cast<unsigned char>(s[p]) & 0xC0) != 0x80)
      return SequenceLength(s, p) == back ? p : end - 1;
  }
  return end - 1;
}

// Characters, each bad byte counting as one.
inline size_t Count(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++n) Next(s, i);
  return n;
}

// The byte offset after the first `count` characters (the whole length when there are fewer).
inline size_t Advance(std::string_view s, size_t count) {
  size_t i = 0;
  for (; i < s.size() && count > 0; --count) Next(s, i);
  return i;
}

// The longest prefix of at most `maxBytes` bytes that ends between two characters.
inline size_t FitBytes(std::string_view s, size_t maxBytes) {
  size_t i = 0;
  while (i < s.size()) {
    size_t next = i;
    Next(s, next);
    if (next > maxBytes) break;
    i = next;
  }
  return i;
}

inline bool IsValid(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const size_t len = SequenceLength(s, i);
    if (len == 0) return false;
    i += len;
  }
  return true;
}

// Appends `cp` as UTF-8; a surrogate or a value beyond U+10FFFF is written as U+FFFD.
inline void Append(std::string& out, char32_t cp) {
  if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = Replacement;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// `s` with each bad byte replaced by U+FFFD, for stores that refuse broken text.
inline std::string WellFormed(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    const size_t len = SequenceLength(s, i);
    if (len == 0) {
      Append(out, Replacement);
      ++i;
    } else {
      out.append(s.substr(i, len));
      i += len;
    }
  }
  return out;
}

// Length in UTF-16 code units: two for a character beyond the basic plane, one for any other
// (a bad byte reads as U+FFFD, one unit).
inline size_t Utf16Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) n += Next(s, i) >= 0x10000 ? 2 : 1;
  return n;
}

}  // namespace engine::utf8
