// Automation commands that play a mission from a script: begin one, skip the wait of a
// pending continuation, and read or check where the run stands.
#include "engine/app/Driver.h"
#include "engine/core/StartHooks.h"
#include "game/missions/MissionScreen.h"

namespace kadiro::game::missions {
namespace {

void RegisterMissionCommands() {
  using engine::CommandResult;
  using engine::Driver;
  Driver::RegisterCommand(
      "begin",
      [](const std::string& id) {
        if (id.empty()) return CommandResult::Error("begin takes a task id");
        MissionScreen::Begin(id, nullptr);
        return CommandResult::Frames(1);
      },
      "TASKID — opens the mission card on a task, with no giver");
  Driver::RegisterCommand(
      "flush",
      [](const std::string&) {
        MissionScreen::DebugFlush();
        return CommandResult::Frames(1);
      },
      "— runs the card's waiting continuation now instead of after its pause");
  Driver::RegisterCommand(
      "print state",
      [](const std::string&) { return CommandResult::Ok(MissionScreen::DebugState()); },
      "— the mission card's stage, step, hearts, mistakes and stars on one line");
  Driver::RegisterCommand(
      "expect state",
      [](const std::string& want) {
        std::string found = MissionScreen::DebugState();
        return CommandResult::Expect(found == want, "state '" + want + "'", "'" + found + "'");
      },
      "TEXT — fails unless print state gives exactly TEXT");
}

}  // namespace

ENGINE_START_HOOK(RegisterMissionCommands);

}  // namespace kadiro::game::missions
