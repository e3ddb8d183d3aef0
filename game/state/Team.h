#pragma once
// The players who share the device in a team station. Their names are kept in the settings
// store, joined by "|"; without a stored team the child of the profile plays alone.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kadiro::game {

class Team {
 public:
  static constexpr const char* Key = "zt_team";

  // The stored names (empty parts kept), else the profile name, else "team_player_1".
  // Never empty.
  static std::vector<std::string> Names();
  static std::int32_t Count();
  // A team is stored.
  static bool IsSet();
  // The name for a question's turn label: its decimal digits read as one player number,
  // wrapping past the last player. A label without a number of 1 or more reads as itself.
  static std::string NameFor(std::string_view turnLabel);
  // Stores the names and flushes the settings store. A "|" in a name is dropped: it would
  // split the name in two when read back.
  static void Save(const std::vector<std::string>& names);
  // `name` without the character that joins names in the store.
  static std::string CleanName(std::string_view name);

  // The most players the set-up dialog offers.
  static constexpr std::int32_t MaxPlayers = 4;
  // Opens the dialog that asks who plays together ("TeamSetup" under the scene's "UI"). It
  // holds the explorer until "Go" stores the names; `onDone` (may be empty) runs then, or at
  // once when the scene has no "UI" to show the dialog on.
  static void ShowSetup(std::function<void()> onDone = {});
  // Whether the dialog is open now.
  static bool SetupOpen();
};

}  // namespace kadiro::game
