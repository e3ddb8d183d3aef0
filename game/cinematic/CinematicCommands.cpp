// Automation commands that follow the opening film from a script: where the director is, and
// whether the skip button shows. Skipping is a tap on the button (`tapnode SkipButton`).
#include <algorithm>
#include <sstream>
#include <vector>

#include "engine/app/Driver.h"
#include "engine/core/StartHooks.h"
#include "game/cinematic/OpeningCinematic.h"

namespace kadiro::cinematic {
namespace {

std::string FilmLine() {
  auto* film = OpeningCinematic::Current();
  return film ? film->Describe() : std::string("no film");
}

// Every word of `want` (such as "shot=4 skip=shown") is one of the film's words.
bool Holds(const std::string& line, const std::string& want) {
  std::istringstream have(line), need(want);
  std::string w;
  std::vector<std::string> words;
  while (have >> w) words.push_back(w);
  while (need >> w)
    if (std::find(words.begin(), words.end(), w) == words.end()) return false;
  return true;
}

void RegisterCinematicCommands() {
  using engine::CommandResult;
  using engine::Driver;
  Driver::RegisterCommand(
      "print film", [](const std::string&) { return CommandResult::Ok(FilmLine()); },
      "— where the opening film is: shot=N skip=shown|hidden seen finishing skipping hero duck");
  Driver::RegisterCommand(
      "expect film",
      [](const std::string& want) {
        if (want.empty())
          return CommandResult::Error("expect film takes words such as shot=3 skip=shown");
        std::string line = FilmLine();
        return CommandResult::Expect(Holds(line, want), "film '" + want + "'", "'" + line + "'");
      },
      "WORDS — fails unless each word (such as shot=3 skip=shown) is one of print film's");
}

}  // namespace

ENGINE_START_HOOK(RegisterCinematicCommands);

}  // namespace kadiro::cinematic
