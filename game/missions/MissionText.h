#pragma once
// The small text rules of the mission card: formulas held left to right inside Arabic lines, the
// formula at the end of a check question, trimming, and lengths as the layout counts them.
#include <cstdint>
#include <string>
#include <string_view>

namespace kadiro::game::missions {

class MissionText {
 public:
  // Arabic text with every small formula in it ("8 + 7 = 15", "10:15 − 3:45 = ؟") held left to
  // right as one unbreakable piece, the way the equation rows show them: left alone, an Arabic
  // line would order the numbers right to left and could wrap between them.
  static std::string LeftToRightFormulas(const std::string& text);
  // Content text as the card shows it: each number joined to the word after it, then every
  // formula held left to right.
  static std::string ForReading(const std::string& text);
  // A prompt "words: formula" splits into the words (colon kept) and a formula in which the
  // Arabic question mark reads "?"; true when there was such a formula (after the first colon,
  // starting with a digit of any script, holding an operator and no Arabic letter).
  static bool SplitMath(const std::string& text, std::string& words, std::string& math);
  // Without white space at either end, the no-break space that Arabic text carries included.
  static std::string Trim(const std::string& s);
  // Length in UTF-16 code units, which is what the layout's width rules count.
  static std::int32_t Utf16Length(std::string_view s);
};

}  // namespace kadiro::game::missions
