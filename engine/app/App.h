#pragma once
// The program: options, the frame loop, modules and the automation driver.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/app/Module.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"

namespace engine {

class Driver;

// Who the program is. The engine names no game: the program tells it its name (for usage and
// error lines), its window title and where the player's settings live.
struct AppIdentity {
  std::string program = "app";  // the command's name
  std::string title;            // the window's title
  // The platform's settings folder is found by these two (SDL's pref path); without a
  // platform folder it is PROGRAM-data in the working folder.
  std::string organisation;
  std::string settingsFolder;
  // Assets used when none sit beside the program (the source tree it was built from).
  std::filesystem::path sourceAssets;
};

struct AppOptions {
  bool headless = false;
  int width = 1600;
  int height = 900;
  std::filesystem::path dataDir;
  std::filesystem::path assetsDir;
  std::optional<std::uint64_t> seed;
  std::string scene = "MainMenu";
  std::string script;  // "-" reads commands from standard input
  long frames = -1;
  float dt = 1.0f / 60.0f;
  // The screen's physical size (engine/app/Display.h); both 0: the platform's own figure.
  float dpi = 0;
  float displayInches = 0;
};

class App {
 public:
  // Parses the command line and runs the program; answers the exit code.
  static int Main(int argc, char** argv, const AppIdentity& identity);
  // The command line's usage, the tools and every driver command, as --help prints them.
  static std::string Usage(const AppIdentity& identity);
  // Parses options; on a bad command line writes why to `error` and answers nullopt.
  static std::optional<AppOptions> ParseOptions(const std::vector<std::string>& args,
                                                std::string& error);
  // Why a window cannot open here, or "" when it may: on a Linux desktop without a display
  // (neither DISPLAY nor WAYLAND_DISPLAY, and no SDL video driver asked for) SDL would fall
  // back to drawing nowhere and the game would run unseen. `env` reads the environment.
  static std::string NoDisplayReason(const AppOptions& options,
                                     const std::function<const char*(const char*)>& env);
  // A command-line tool run instead of the game, e.g. "--check-content [DIR]".
  using Tool = std::function<int(const std::vector<std::string>& args)>;
  // `usage` follows the flag in the usage text ("[ASSETS_DIR] — checks the content").
  static void RegisterTool(const std::string& flag, Tool tool, std::string usage = "");

  static App* Current();

  explicit App(AppOptions options, AppIdentity identity = {});
  ~App();
  bool Init();
  int Run();     // frames until quit; answers the exit code
  bool Frame();  // one frame; false once the app should stop
  void Quit(int exitCode = 0);
  void Shutdown();

  const AppOptions& Options() const { return _options; }
  const AppIdentity& Identity() const { return _identity; }
  bool Headless() const { return _options.headless; }
  bool Running() const { return _running; }
  int ExitCode() const { return _exitCode; }
  Driver* GetDriver() const { return _driver.get(); }

  // The drawable size in pixels (the render module keeps it current).
  Vector2 ScreenSize() const { return _screen; }
  void SetScreenSize(Vector2 size) { _screen = size; }
  // Whether presenting is said to wait for the display. The loop sleeps to the frame time
  // whenever a frame ends early all the same (a driver may claim to wait and not).
  void SetPresentWaitsForDisplay(bool waits) { _vsync = waits; }

  // Asks for the full frame rate this frame: for motion that must stay smooth without a
  // finger on the screen (a walk, a camera gliding). Otherwise a window whose child has
  // touched nothing for a while, with nothing held and no task playing, shows only ambient
  // motion (palms, coins, glows, sand, all timed by the clock) and is drawn at a lower rate
  // until the next input. Headless runs are never paced.
  static void KeepFullRate();
  // Whether the frame just run was paced as ambient (a window only).
  bool Ambient() const { return _ambient; }

  // The main thread's CPU time per frame since the start, frames that loaded a scene apart.
  struct FrameTimes {
    std::uint64_t frames = 0;
    double longestMs = 0;         // the longest frame without a scene load
    std::uint64_t longestAt = 0;  // its frame number
    std::uint64_t loads = 0;      // frames that loaded a scene
    double longestLoadMs = 0;     // the longest of those
    double totalMs = 0;           // every frame, loads included
  };
  const FrameTimes& Times() const { return _times; }

  template <class T>
  T* GetModule() const {
    for (auto& m : _modules)
      if (auto* t = dynamic_cast<T*>(m.get())) return t;
    return nullptr;
  }

 private:
  void PollEvents();
  AppOptions _options;
  AppIdentity _identity;
  std::vector<std::unique_ptr<Module>> _modules;
  std::unique_ptr<Driver> _driver;
  bool _running = false;
  bool _initialised = false;
  int _exitCode = 0;
  Vector2 _screen;
  bool _vsync = false;
  std::uint64_t _lastCounter = 0;
  std::uint64_t _lastInput = 0;  // performance counter of the last input event
  bool _ambient = false;
  bool AmbientNow() const;
  FrameTimes _times;
  std::uint64_t _sceneLoads = 0;
  SubscriptionToken _loadToken = 0;
  // The frame at which freed memory goes back to the system once more after a scene load:
  // by then its pictures are uploaded and their decoded pixels freed (0: none due).
  long _trimAt = 0;
};

}  // namespace engine
