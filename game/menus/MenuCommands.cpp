// Automation commands that tell where the child is: which page or overlay is in front, and what
// the map would show.
#include "engine/app/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/core/StartHooks.h"
#include "game/cinematic/OpeningCinematic.h"
#include "game/menus/MainMenu.h"
#include "game/menus/ScreenName.h"
#include "game/menus/TreasureEnding.h"
#include "game/state/Team.h"
#include "game/world/StationExit.h"
#include "game/missions/MissionScreen.h"
#include "game/world/MissionPanel.h"

namespace kadiro::game {
namespace {

void RegisterMenuCommands() {
  using engine::CommandResult;
  using engine::Driver;
  Driver::RegisterCommand(
      "print screen", [](const std::string&) { return CommandResult::Ok(CurrentScreen()); },
      "— prints where the child is: start, profile, map, progress, quit, film, settings, "
      "confirm, mission, offer or station");
  Driver::RegisterCommand(
      "expect screen",
      [](const std::string& want) {
        const std::string found = CurrentScreen();
        return CommandResult::Expect(found == want, "screen " + want, found);
      },
      "NAME — passes when the child is at NAME (as print screen names it)");
  Driver::RegisterCommand(
      "print map", [](const std::string&) { return CommandResult::Ok(MainMenu::MapSummary()); },
      "— prints each station of the map as id:open|locked|done:stars/total[:badge]");
  // Passes when the summary holds TEXT as whole words ("ouargla:open:0/9", or several).
  Driver::RegisterCommand(
      "expect map",
      [](const std::string& want) {
        const std::string found = MainMenu::MapSummary();
        const std::string padded = " " + found + " ";
        const bool held = !want.empty() && padded.find(" " + want + " ") != std::string::npos;
        return CommandResult::Expect(held, "map with '" + want + "'", "'" + found + "'");
      },
      "WORDS — passes when the map summary holds these whole words");
}

// The card's hand-over page: a "Turn" line with its "Ready" button beside it.
bool ShowsHandover(engine::GameObject& g) {
  if (!g.ActiveSelf() || g.IsDestroying()) return false;
  if (g.Name() == "Turn" && g.Parent() && g.Parent()->FindChild("Ready")) return true;
  for (auto& ch : g.Children())
    if (ShowsHandover(*ch)) return true;
  return false;
}

}  // namespace

std::string CurrentScreen() {
  if (auto* menu = MainMenu::Instance()) return menu->ScreenName();
  if (cinematic::OpeningCinematic::Current()) return "film";
  // The team dialog and the journey's end stand in front of everything else in a station.
  if (Team::SetupOpen()) return "team";
  if (auto* t = TreasureEnding::Current()) return t->ScreenName();
  if (auto* e = StationExit::Busy()) return e->ScreenName();
  std::string overlay = ControlsScreen();
  if (!overlay.empty()) return overlay;
  if (missions::MissionScreen::IsOpen()) {
    auto* card = missions::MissionScreen::Instance();
    return card && ShowsHandover(card->gameObject()) ? "handover" : "mission";
  }
  if (MissionPanel::IsOpen()) return "offer";
  return "station";
}

ENGINE_START_HOOK(RegisterMenuCommands);

}  // namespace kadiro::game
