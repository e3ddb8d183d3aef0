#pragma once
// Arabic text in which no number is parted from the word after it: "4 نخلات" must not end one
// line with the 4 and start the next with its noun, so the space between becomes a no-break
// space. Spaces before operators and other numbers stay: formulas are kept whole elsewhere.
#include <string>

namespace kadiro::game::missions {

std::string JoinNumbersToWords(const std::string& text);

}  // namespace kadiro::game::missions
