#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

namespace utf8 = engine::utf8;
constexpr char32_t R = utf8::Replacement;

struct Case {
  const char* name;
  std::string bytes;
  std::vector<char32_t> codePoints;  // as stepping forward reads them
  size_t utf16;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"empty", "", {}, 0},
      {"ascii", "ab", {'a', 'b'}, 2},
      {"two-byte Arabic", "\xD8\xAA\xD9\x85", {0x062A, 0x0645}, 2},
      {"three-byte sign", "\xE2\x88\x92", {0x2212}, 1},
      {"four-byte emoji", "\xF0\x9F\x98\x80", {0x1F600}, 2},
      {"highest code point", "\xF4\x8F\xBF\xBF", {0x10FFFF}, 2},
      {"stray continuation bytes", "\x80\xBF", {R, R}, 2},
      {"overlong slash", "\xC0\xAF", {R, R}, 2},
      {"overlong two-byte lead", "\xC1\x81x", {R, R, 'x'}, 3},
      {"overlong three-byte form", "\xE0\x80\xAF", {R, R, R}, 3},
      {"overlong four-byte form", "\xF0\x8F\xBF\xBF", {R, R, R, R}, 4},
      {"surrogate", "\xED\xA0\x80", {R, R, R}, 3},
      {"last before surrogates", "\xED\x9F\xBF", {0xD7FF}, 1},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}, 4},
      {"lead F5", "\xF5\x80", {R, R}, 2},
      {"truncated at the end", "a\xD8", {'a', R}, 2},
      {"truncated three-byte before a letter", "\xE2\x88x", {R, R, 'x'}, 3},
      {"truncated four-byte", "\xF0\x9F\x98", {R, R, R}, 3},
      {"letter then extra continuation", "\xD8\xAA\xAA", {0x062A, R}, 2},
  };
  return cases;
}

TEST(Utf8Test, StepsCountsAndValidatesStrictly) {
  for (const auto& c : Cases()) {
    SCOPED_TRACE(c.name);
    std::vector<char32_t> read;
    std::vector<size_t> starts;
    for (size_t i = 0; i < c.bytes.size();) {
      starts.push_back(i);
      read.push_back(utf8::Next(c.bytes, i));
    }
    EXPECT_EQ(read, c.codePoints);
    EXPECT_EQ(utf8::Count(c.bytes), c.codePoints.size());
    EXPECT_EQ(utf8::Utf16Length(c.bytes), c.utf16);
    const bool valid = std::find(read.begin(), read.end(), R) == read.end();
    EXPECT_EQ(utf8::IsValid(c.bytes), valid);

    // Stepping back meets the same starts as stepping forward.
    std::vector<size_t> back;
    for (size_t end = c.bytes.size(); end > 0;)
      back.insert(back.begin(), end = utf8::Previous(c.bytes, end));
    EXPECT_EQ(back, starts);

    // Each bad byte becomes one U+FFFD; what comes out is whole and reads the same.
    const std::string fixed = utf8::WellFormed(c.bytes);
    EXPECT_TRUE(utf8::IsValid(fixed));
    std::string rebuilt;
    for (char32_t cp : c.codePoints) utf8::Append(rebuilt, cp);
    EXPECT_EQ(fixed, rebuilt);
    if (valid) EXPECT_EQ(fixed, c.bytes);

    // Cutting never splits a character, and keeps every whole one that fits.
    for (size_t limit = 0; limit <= c.bytes.size() + 1; ++limit) {
      const size_t cut = utf8::FitBytes(c.bytes, limit);
      EXPECT_LE(cut, limit);
      const bool atStart =
          cut == c.bytes.size() || std::find(starts.begin(), starts.end(), cut) != starts.end();
      EXPECT_TRUE(atStart) << "limit " << limit;
      auto after = std::upper_bound(starts.begin(), starts.end(), cut);
      const size_t nextEnd = after == starts.end() ? c.bytes.size() : *after;
      if (cut < c.bytes.size()) EXPECT_GT(nextEnd, limit) << "limit " << limit;
    }
    for (size_t n = 0; n <= starts.size(); ++n)
      EXPECT_EQ(utf8::Advance(c.bytes, n), n < starts.size() ? starts[n] : c.bytes.size());
  }
}

TEST(Utf8Test, AppendWritesShortestFormsAndReplacesWhatIsNoCharacter) {
  struct AppendCase {
    char32_t cp;
    std::string bytes;
  } cases[] = {
      {0x24, "\x24"},
      {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},
      {0x7FF, "\xDF\xBF"},
      {0x800, "\xE0\xA0\x80"},
      {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"},
      {0x10FFFF, "\xF4\x8F\xBF\xBF"},
      {0xD800, "\xEF\xBF\xBD"},
      {0xDFFF, "\xEF\xBF\xBD"},
      {0x110000, "\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    std::string out;
    utf8::Append(out, c.cp);
    EXPECT_EQ(out, c.bytes) << std::hex << static_cast<unsigned>(c.cp);
  }
}

}  // namespace
