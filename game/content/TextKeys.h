#pragma once
// The interface-text keys the game looks up, each with the number of values its text is
// formatted with. The content checker holds the shipped table against this list; keep it in step
// with the screens.
#include <string>
#include <string_view>
#include <vector>

namespace kadiro::game::missions {

struct TextKey {
  std::string key;
  int args = 0;  // placeholders {0} .. {args - 1} may be used
};

// The fixed vocabulary and the built families (stage labels and titles, error kinds, skills,
// music levels). Domain keys depend on the content: see DomainTextKey.
const std::vector<TextKey>& UiTextKeys();

// The key of a task domain's name: "domain_" and the domain with every "+" made "_".
std::string DomainTextKey(std::string_view domain);

}  // namespace kadiro::game::missions
