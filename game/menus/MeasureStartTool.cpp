// `kadiro --measure-start`: the start page's time to its first frame, its memory and idle CPU,
// then every station's first frame and memory, each run from a fresh home.
#include "engine/app/App.h"
#include "engine/app/StartMeasure.h"
#include "game/menus/MainMenu.h"

namespace kadiro::game {
namespace {

const bool kRegistered = [] {
  engine::App::RegisterTool(
      "--measure-start",
      [](const std::vector<std::string>& args) {
        std::string stations;
        for (const std::string& s : MainMenu::Scenes) stations += (stations.empty() ? "" : ",") + s;
        return engine::start_measure::Run(args, stations);
      },
      "[--runs N] [--idle S] [--scene NAME] [--stations A,B] [--against PROGRAM] — starts the "
      "game in a window N times (fresh home, empty shader cache) and prints the start by slice, "
      "memory, idle CPU and each station's first frame; PROGRAM (another build) runs interleaved");
  return true;
}();

}  // namespace
}  // namespace kadiro::game
