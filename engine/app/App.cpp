#include "engine/app/App.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#endif

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <ctime>
#include <cstdlib>
#include <map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/app/Display.h"
#include "engine/app/Driver.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StartClock.h"
#include "engine/core/StartHooks.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
App* g_current = nullptr;
bool g_fullRateAsked = false;  // this frame (App::KeepFullRate)

struct ToolEntry {
  App::Tool run;
  std::string usage;
};
std::map<std::string, ToolEntry>& Tools() {
  static std::map<std::string, ToolEntry> t;
  return t;
}

std::vector<Module::Factory>& ModuleFactories() {
  static std::vector<Module::Factory> f;
  return f;
}

// The offsets need Key::A to Key::Z and Key::Num0 to Key::Num9 to stay consecutive in the enum.
// For example, SDLK_c is 2 past SDLK_a and gives Key::A + 2.
Key FromSdl(SDL_Keycode k) {
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9)
    return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
  // SDL numbers the keypad 1 to 9 and then 0, so this range starts from Num1 and the keypad zero
  // needs its own case below.
  if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
    return static_cast<Key>(static_cast<int>(Key::Num1) + (k - SDLK_KP_1));
  switch (k) {
    case SDLK_KP_0: return Key::Num0;
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;  // the phone's back key means the same as Escape
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    default: return Key::None;
  }
}

// A pointer position in the game's screen units. In the browser the window is measured in CSS
// pixels while the picture is drawn in device pixels, which the game speaks.
Vector2 PointerPosition(int x, int y, [[maybe_unused]] Uint32 windowId,
                        [[maybe_unused]] Vector2 screen) {
#ifdef __EMSCRIPTEN__
  int w = 0, h = 0;
  if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
  if (w > 0 && h > 0)
    return {static_cast<float>(x) * screen.x / static_cast<float>(w),
            static_cast<float>(y) * screen.y / static_cast<float>(h)};
#endif
  return {static_cast<float>(x), static_cast<float>(y)};
}

// The options' line of the usage, after the program's name.
std::string OptionsUsage(const std::string& program) {
  const std::string indent(program.size() + 8, ' ');
  return "usage: " + program +
         " [--headless] [--size WxH] [--data-dir DIR] [--assets DIR] [--seed N]\n" + indent +
         "[--scene NAME] [--script FILE|-] [--frames N] [--dt SECONDS]\n" + indent +
         "[--dpi N | --display-inches D]\n";
}
}  // namespace

void Module::Register(Factory factory) { ModuleFactories().push_back(std::move(factory)); }
const std::vector<Module::Factory>& Module::Factories() { return ModuleFactories(); }

void App::RegisterTool(const std::string& flag, Tool tool, std::string usage) {
  Tools()[flag] = {std::move(tool), std::move(usage)};
}

std::string App::Usage(const AppIdentity& identity) {
  std::string out = OptionsUsage(identity.program);
  for (const auto& [flag, tool] : Tools())
    out += "       " + identity.program + " " + flag +
           (tool.usage.empty() ? "" : " " + tool.usage) + "\n";
  out += "       " + identity.program + " --help\n\n";
  out += "Script commands (--script FILE, or - to converse on standard input):\n";
  out += Driver::Help();
  return out;
}

App* App::Current() { return g_current; }

std::optional<AppOptions> App::ParseOptions(const std::vector<std::string>& args, std::string& error) {
  AppOptions o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--size") {
      if (!value(v)) return std::nullopt;
      int w = 0, h = 0;
      if (std::sscanf(v.c_str(), "%dx%d", &w, &h) != 2 || w < 64 || h < 64 || w > 8192 || h > 8192) {
        error = "--size takes WxH, e.g. 1600x900";
        return std::nullopt;
      }
      o.width = w;
      o.height = h;
    } else if (a == "--data-dir") {
      if (!value(v)) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v)) return std::nullopt;
      o.assetsDir = v;
    } else if (a == "--seed") {
      if (!value(v)) return std::nullopt;
      std::uint64_t n = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size()) {
        error = "--seed takes a whole number";
        return std::nullopt;
      }
      o.seed = n;
    } else if (a == "--scene") {
      if (!value(v)) return std::nullopt;
      o.scene = v;
    } else if (a == "--script") {
      if (!value(v)) return std::nullopt;
      o.script = v;
    } else if (a == "--frames") {
      if (!value(v)) return std::nullopt;
      long n = -1;
      auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || n < 0) {
        error = "--frames takes a count";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--dt") {
      if (!value(v)) return std::nullopt;
      float dt = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), dt);
      // Written so that nan (which from_chars reads) is refused too: it would stop the clock.
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() || !(dt > 0 && dt <= 1)) {
        error = "--dt takes seconds per frame, e.g. 0.0166667";
        return std::nullopt;
      }
      o.dt = dt;
    } else if (a == "--dpi" || a == "--display-inches") {
      if (!value(v)) return std::nullopt;
      float n = 0;
      auto r = std::from_chars(v.data(), v.data() + v.size(), n);
      const bool dpi = a == "--dpi";
      // A phone of an inch or a wall of 200, or 20 to 2000 dots an inch: beyond is a typo.
      if (r.ec != std::errc() || r.ptr != v.data() + v.size() ||
          !(dpi ? n >= 20 && n <= 2000 : n >= 1 && n <= 200)) {
        error = dpi ? "--dpi takes the screen's dots per inch, e.g. 430"
                    : "--display-inches takes the screen's diagonal in inches, e.g. 6";
        return std::nullopt;
      }
      (dpi ? o.dpi : o.displayInches) = n;
    } else {
      error = "unknown option " + a;
      return std::nullopt;
    }
  }
  return o;
}

std::string App::NoDisplayReason(const AppOptions& options,
                                 const std::function<const char*(const char*)>& env) {
#if defined(__linux__) && !defined(__ANDROID__)
  if (options.headless) return {};
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* v = env(name);
    if (v && *v) return {};
  }
  return "no display to open a window on (DISPLAY and WAYLAND_DISPLAY are unset); start it from a "
         "desktop session, or with --headless";
#else
  (void)options;
  (void)env;
  return {};
#endif
}

int App::Main(int argc, char** argv, const AppIdentity& identity) {
  StartClock::Mark(StartClock::kMain);
  std::vector<std::string> args(argv + 1, argv + argc);
  if (!args.empty()) {
    if (auto it = Tools().find(args[0]); it != Tools().end()) {
      return it->second.run(std::vector<std::string>(args.begin() + 1, args.end()));
    }
    if (args[0] == "--help" || args[0] == "-h") {
      // Commands that modules register from their start hooks are listed too.
      StartHooks::RunAll();
      std::fputs(Usage(identity).c_str(), stdout);
      return 0;
    }
  }
  std::string error;
  auto options = ParseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "%s: %s\n%s", identity.program.c_str(), error.c_str(),
                 OptionsUsage(identity.program).c_str());
    return 2;
  }
  if (std::string why = NoDisplayReason(*options, [](const char* n) { return std::getenv(n); });
      !why.empty()) {
    std::fprintf(stderr, "%s: %s\n", identity.program.c_str(), why.c_str());
    return 1;
  }
  if (options->assetsDir.empty()) {
    // The assets beside the program, then those of the source tree it was built from.
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    fs::path beside = exe.parent_path() / "assets";
    options->assetsDir = (!ec && fs::is_directory(beside, ec)) ? beside : identity.sourceAssets;
  }
  if (options->dataDir.empty())
    options->dataDir =
        Prefs::DefaultDataDir(identity.organisation, identity.settingsFolder, identity.program);
#ifdef __EMSCRIPTEN__
  // The browser calls back into the app after main has handed control back to it, with this
  // frame's stack gone: the app lives on the heap for the page's lifetime.
  auto* web = new App(*options, identity);
  if (!web->Init()) return 1;
  return web->Run();
#endif
  App app(*options, identity);
  if (!app.Init()) return 1;
  int code = app.Run();
  app.Shutdown();
  return code;
}

App::App(AppOptions options, AppIdentity identity)
    : _options(std::move(options)), _identity(std::move(identity)) {
  _screen = {static_cast<float>(_options.width), static_cast<float>(_options.height)};
}

// The pointer is cleared after Shutdown, so modules can still reach Current() while they stop.
App::~App() {
  Shutdown();
  if (g_current == this) g_current = nullptr;
}

bool App::Init() {
  g_current = this;
  Resources::SetRoot(_options.assetsDir);
  Prefs::Open(_options.dataDir);
  if (_options.seed) Random::Seed(*_options.seed);
  Time::Reset();
  Input::Reset();
  // Given on the command line; otherwise what the page embedding the game gave (before or
  // after this), or the platform's figure once the renderer asks for it.
  if (_options.dpi > 0 || _options.displayInches > 0)
    Display::SetPixelsPerInch(_options.dpi > 0
                                  ? _options.dpi
                                  : Display::PixelsPerInchFor(_screen, _options.displayInches));
  if (!_options.script.empty()) _driver = std::make_unique<Driver>(_options.script);

  std::vector<std::unique_ptr<Module>> mods;
  for (auto& f : Module::Factories()) mods.push_back(f());
  std::stable_sort(mods.begin(), mods.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
  for (auto& m : mods) {
    if (!m->Init(*this)) {
      Log::Error(std::string("[Engine] Module ") + m->Name() + " failed to start");
      for (auto it = _modules.rbegin(); it != _modules.rend(); ++it) (*it)->Shutdown();
      _modules.clear();
      return false;
    }
    _modules.push_back(std::move(m));
  }
  _initialised = true;
  _loadToken = SceneManager::SceneLoaded().Subscribe([this](const std::string&) {
    ++_sceneLoads;
    // What the old scene held, and what the new one's first frames free (pictures decoded,
    // uploaded and let go, a still picture read back), goes back to the system a second later,
    // once, rather than staying the process's for a scene that may never want that much.
    _trimAt = Time::FrameCount() + 60;
  });
  StartHooks::RunAll();
  if (!SceneManager::LoadNow(_options.scene)) {
    Log::Error("[Engine] Starting with an empty scene instead of '" + _options.scene + "'");
    SceneManager::LoadEmpty(_options.scene);
  }
  _running = true;
  _lastCounter = SDL_GetPerformanceCounter();
  _lastInput = _lastCounter;
  return true;
}

// Only sets flags. Called while events or the script are handled, it ends the frame before any
// update; called later, the rest of that frame still runs.
void App::Quit(int exitCode) {
  _exitCode = exitCode;
  _running = false;
}

void App::PollEvents() {
  if (!SDL_WasInit(SDL_INIT_VIDEO) && !SDL_WasInit(SDL_INIT_EVENTS)) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    for (auto& m : _modules) m->HandleEvent(e);
    if ((e.type >= SDL_WINDOWEVENT && e.type < SDL_CLIPBOARDUPDATE) || e.type == SDL_QUIT)
      _lastInput = SDL_GetPerformanceCounter();  // windows, keys, pointers, fingers, pads
    switch (e.type) {
      case SDL_QUIT: Quit(0); break;
      case SDL_APP_WILLENTERBACKGROUND:
      case SDL_APP_DIDENTERBACKGROUND: Prefs::Save(); break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) Prefs::Save();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (!e.key.repeat) Input::SetKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
        break;
      case SDL_MOUSEMOTION:
        Input::SetMousePosition(
            PointerPosition(e.motion.x, e.motion.y, e.motion.windowID, _screen));
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        Input::SetMousePosition(
            PointerPosition(e.button.x, e.button.y, e.button.windowID, _screen));
        if (e.button.button == SDL_BUTTON_LEFT) Input::SetMouseButton(0, e.type == SDL_MOUSEBUTTONDOWN);
        else if (e.button.button == SDL_BUTTON_RIGHT) Input::SetMouseButton(1, e.type == SDL_MOUSEBUTTONDOWN);
        else if (e.button.button == SDL_BUTTON_MIDDLE) Input::SetMouseButton(2, e.type == SDL_MOUSEBUTTONDOWN);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        Touch t;
        t.fingerId = static_cast<long>(e.tfinger.fingerId);
        t.position = {e.tfinger.x * _screen.x, e.tfinger.y * _screen.y};
        t.phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                  : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                           : TouchPhase::Moved;
        Input::AddTouch(t);
        break;
      }
      case SDL_TEXTINPUT: Input::AddTypedText(e.text.text); break;
      default: break;
    }
  }
}

namespace {
double ThreadMs() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}
}  // namespace

bool App::Frame() {
  if (!_running) return false;
  const double cpu0 = ThreadMs();
  const std::uint64_t loads0 = _sceneLoads;
  struct Account {
    App& app;
    double cpu0;
    std::uint64_t loads0;
    ~Account() {
      const double ms = ThreadMs() - cpu0;
      FrameTimes& t = app._times;
      ++t.frames;
      t.totalMs += ms;
      if (app._sceneLoads != loads0) {
        ++t.loads;
        t.longestLoadMs = std::max(t.longestLoadMs, ms);
      } else if (ms > t.longestMs) {
        t.longestMs = ms;
        t.longestAt = t.frames;
      }
    }
  } account{*this, cpu0, loads0};
  std::uint64_t now = SDL_GetPerformanceCounter();
  float real = static_cast<float>(static_cast<double>(now - _lastCounter) /
                                  static_cast<double>(SDL_GetPerformanceFrequency()));
  _lastCounter = now;
  Time::BeginFrame(_options.headless ? _options.dt : real);

  Input::BeginFrame();
  PollEvents();
  if (_driver && !_driver->Finished()) {
    if (!_driver->Step()) {
      if (_driver->Finished()) Quit(_driver->ExitCode());
    }
  }
  if (!_running) return false;

  for (auto& m : _modules) m->BeginFrame();
  Runtime::RunStarts();
  Runtime::RunFixedSteps([this](float dt) {
    for (auto& m : _modules) m->FixedStep(dt);
  });
  for (auto& m : _modules) m->AfterFixedSteps();
  Runtime::RunUpdate();
  Runtime::RunTasks();
  Runtime::RunLateUpdate();
  for (auto& m : _modules) m->Render();
  Runtime::RunEndOfFrameTasks();
  for (auto& m : _modules) m->EndFrame();
  Runtime::EndFrame();
  if (_trimAt != 0 && Time::FrameCount() >= _trimAt) {
    _trimAt = 0;
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
  }

  if (_options.frames >= 0 && Time::FrameCount() >= _options.frames) Quit(_exitCode);
  return _running;
}

void App::KeepFullRate() {
  g_fullRateAsked = true;
}

bool App::AmbientNow() const {
  // A second after the last input: a tap's answer (a button, a panel) plays at full rate.
  constexpr double kStillSeconds = 1.0;
  const double since = static_cast<double>(SDL_GetPerformanceCounter() - _lastInput) /
                       static_cast<double>(SDL_GetPerformanceFrequency());
  if (g_fullRateAsked || since < kStillSeconds || Runtime::RunningTaskCount() > 0) return false;
  if (Input::AnyHeld()) return false;
  return true;
}

int App::Run() {
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: one frame per animation frame, handing control back between
  // frames. This call does not return; the app stays alive for the page's lifetime.
  emscripten_set_main_loop_arg(
      [](void* self) {
        auto* app = static_cast<App*>(self);
        if (!app->Frame()) {
          emscripten_cancel_main_loop();
          app->Shutdown();
          // The child asked to leave: the page goes back to where it came from.
          emscripten_run_script("Module.kadiroQuit && Module.kadiroQuit()");
        }
      },
      this, 0, true);
#endif
  constexpr double kFrame = 1.0 / 60.0;
  // Ambient motion is timed by the clock, so fewer frames show it as right, a little less
  // smoothly; a software rasteriser then keeps a third of the cores a full rate would.
  constexpr double kAmbientFrame = 1.0 / 20.0;
  while (Frame()) {
    if (_options.headless) continue;
    _ambient = AmbientNow();
    g_fullRateAsked = false;
    if (_ambient) {
      double spent = static_cast<double>(SDL_GetPerformanceCounter() - _lastCounter) /
                     static_cast<double>(SDL_GetPerformanceFrequency());
      // Waiting on the queue, so the first touch ends the wait at once.
      if (spent < kAmbientFrame - 0.001)
        SDL_WaitEventTimeout(nullptr, static_cast<int>((kAmbientFrame - spent) * 1000.0));
      continue;
    }
    // Hold about 60 frames a second where presenting does not wait for the display: an idle
    // menu must not keep a core (a phone's battery) busy.
    // A present that waited for the display has used the frame's time; one that came back
    // early did not wait, whatever the driver claims (a virtual display has no refresh to
    // wait for), and the rest of the frame is slept.
    double spent = static_cast<double>(SDL_GetPerformanceCounter() - _lastCounter) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
    if (spent < kFrame - 0.001) SDL_Delay(static_cast<Uint32>((kFrame - spent) * 1000.0));
  }
  return _exitCode;
}

void App::Shutdown() {
  if (!_initialised) return;
  _initialised = false;
  SceneManager::SceneLoaded().Unsubscribe(_loadToken);
  Prefs::Save();
  SceneManager::UnloadAll();
  for (auto it = _modules.rbegin(); it != _modules.rend(); ++it) (*it)->Shutdown();
  _modules.clear();
  _driver.reset();
}

}  // namespace engine
