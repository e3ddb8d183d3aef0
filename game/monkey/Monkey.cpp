// A day of random play: a seeded monkey let loose on the whole running game. Every frame it
// goes on with a move or picks a new one (taps anywhere, on a visible control or on a world
// object, a held finger or mouse that may drift, held arrows, E, Space, Escape and F, a right
// answer or a whole mission now and then, the explorer put in front of something to use, a
// scene change), and before each frame it checks what must hold whatever a child does:
//   * hearts within 0..max, coins never below 0 and never fewer except by a hint just bought,
//     the coins shown the coins stored, and no star or badge ever taken back;
//   * no error line in the log;
//   * never stuck: something on screen changes within 45 s and 100 moves of random input;
//   * the explorer inside its station's rectangle, and never frozen with nothing open in front;
//   * at the end, the settings saved and read back hold exactly what the game held.
// The first broken rule is printed with the seed, the frame and the last moves; it fails the
// script line of the `monkey` command and the program ends with status 1, so a seed that fails
// can be replayed as a script. The game's own chances are seeded with it too.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/app/App.h"
#include "engine/app/Driver.h"
#include "engine/app/Module.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/cinematic/OpeningCinematic.h"
#include "game/content/GameContent.h"
#include "game/content/MissionData.h"
#include "game/menus/ScreenName.h"
#include "game/missions/MissionScreen.h"
#include "game/state/PlayerState.h"
#include "game/state/Progress.h"
#include "game/world/CameraFollow2D.h"
#include "game/world/Interactable.h"
#include "game/world/MissionGiver.h"
#include "game/world/MissionPanel.h"
#include "game/world/PlayerController2D.h"
#include "game/world/StationExit.h"
#include "game/world/WorldCommands.h"

namespace kadiro::game {
namespace {

using engine::Input;
using engine::Key;
using engine::Vector2;
using missions::MissionData;
using missions::MissionScreen;

// The scenes a child meets; a scene change picks one of them.
const char* const kScenes[] = {"MainMenu", "OpeningCinematic", "Biskra_Prototype",
                               "Ouargla",  "Bechar",           "Tamanrasset",
                               "Djanet"};
const Key kArrows[] = {Key::Left, Key::Right, Key::Up, Key::Down};
const Key kPresses[] = {Key::E, Key::Space, Key::Escape, Key::F};
// Not the driver's finger, so a script's own touch is never ended by the monkey.
constexpr long kFinger = 7;
// Seconds, and moves, of random input after which something on screen must have changed.
constexpr float kStuckSeconds = 45;
constexpr long kStuckMoves = 100;
// Seconds the explorer may stay frozen with nothing in front of it (a closing card's last frames).
constexpr float kLockSeconds = 1.5f;

std::string Num(float v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.2f", static_cast<double>(v));
  return b;
}

// The one control a monkey leaves alone: the start page's "yes, close the game".
bool ClosesTheGame(const engine::GameObject& g) {
  return g.Name() == "Yes" && g.Parent() && g.Parent()->Parent() &&
         g.Parent()->Parent()->Name() == "QuitAsk";
}

bool OnCloseButton(Vector2 at) {
  engine::UiSystem::Layout();
  bool on = false;
  engine::SceneManager::ForEachObject(
      [&](engine::GameObject& g) {
        if (on || !ClosesTheGame(g)) return;
        if (auto* rt = g.GetComponent<engine::RectTransform>()) on = rt->ScreenRect().Contains(at);
      },
      false);
  return on;
}

std::vector<Vector2> VisibleControls() {
  engine::UiSystem::Layout();
  std::vector<Vector2> out;
  engine::SceneManager::ForEachObject(
      [&](engine::GameObject& g) {
        if (g.IsDestroying()) return;
        engine::Selectable* b = g.GetComponent<engine::Button>();
        if (!b) b = g.GetComponent<engine::InputField>();
        auto* rt = g.GetComponent<engine::RectTransform>();
        if (!b || !rt || !b->enabled() || !b->IsInteractable() || ClosesTheGame(g)) return;
        engine::Rect r = rt->ScreenRect();
        if (r.width <= 0 || r.height <= 0 || engine::CanvasGroup::For(g).alpha <= 0) return;
        out.push_back(r.Center());
      },
      false);
  return out;
}

class Monkey {
 public:
  static Monkey& Get() {
    static Monkey m;
    return m;
  }
  bool Active() const { return _active; }

  void Start(std::uint64_t seed, long frames) {
    *this = Monkey();
    _active = true;
    _seed = seed;
    _total = frames;
    _rng.seed(seed);
    engine::Random::Seed(seed);  // the game's own chances replay with the seed too
    _logSeen = engine::Log::Lines().size();
    _coins = PlayerState::Coins();
  }

  // Before every frame's moments: check the frame before, then act.
  void BeginFrame() {
    if (!_active) return;
    if (std::string fault = Check(); !fault.empty()) return Fail(fault);
    if (_frame >= _total) return Finish();
    Act();
    ++_frame;
  }

  // The game closing itself (the monkey never taps the start page's "yes") is a fault too.
  void EndFrame() {
    engine::App* app = engine::App::Current();
    if (_active && app && !app->Running() && app->ExitCode() == 0) Fail("the game closed itself");
  }

 private:
  // ---- Invariants ----
  std::string Check() {
    const auto& lines = engine::Log::Lines();
    if (lines.size() < _logSeen) _logSeen = 0;  // someone cleared the log
    for (; _logSeen < lines.size(); ++_logSeen)
      if (lines[_logSeen].level == engine::LogLevel::Error)
        return "an error line: " + lines[_logSeen].text;

    if (PlayerState::Hearts() < 0 || PlayerState::Hearts() > PlayerState::MaxHearts())
      return "hearts " + std::to_string(PlayerState::Hearts()) + " of " +
             std::to_string(PlayerState::MaxHearts());
    const std::int32_t coins = PlayerState::Coins();
    auto* card = MissionScreen::IsOpen() ? MissionScreen::Instance() : nullptr;
    const bool hint = card && card->HintShown();
    if (coins < 0) return "coins " + std::to_string(coins);
    if (coins < _coins) {
      const std::int32_t cost = hint && !_hint ? HintCost() : -1;
      if (_coins - coins != cost)
        return "coins fell from " + std::to_string(_coins) + " to " + std::to_string(coins) +
               (cost < 0 ? " with no hint bought" : " for a hint of " + std::to_string(cost));
      ++_hintsBought;
    }
    _coins = coins;
    _hint = hint;

    const std::string screen = ScreenLabel();
    _screen = screen;
    ++_screens[screen];
    const auto now = std::chrono::steady_clock::now();
    if (!_screenBefore.empty())
      _screenSeconds[_screenBefore] += std::chrono::duration<double>(now - _tick).count();
    _tick = now;
    _screenBefore = screen;
    const std::string& scene = engine::SceneManager::ActiveSceneName();
    _scenes.insert(scene);
    auto* pc = Explorer();
    if (pc) {
      const Vector2 p = pc->BodyPosition();
      if (auto* cam = _camera.Get()) {
        const engine::Rect b = cam->bounds;
        if (p.x < b.xMin() || p.x > b.xMax() || p.y < b.yMin() || p.y > b.yMax())
          return "the explorer at " + Num(p.x) + " " + Num(p.y) + " left the station (" +
                 Num(b.xMin()) + " " + Num(b.yMin()) + " to " + Num(b.xMax()) + " " +
                 Num(b.yMax()) + ")";
      }
      if (pc->InputLocked && screen == "station") {
        if (_lockedSince < 0) _lockedSince = _frame;
        if (Seconds(_frame - _lockedSince) > kLockSeconds)
          return "the explorer is frozen with nothing open";
      } else {
        _lockedSince = -1;
      }
    } else {
      _lockedSince = -1;
    }

    if (_frame % 15 == 0) {
      if (std::string lost = Lost(); !lost.empty()) return lost;
      std::string now = Fingerprint(screen, scene, pc);
      if (now != _fingerprint) {
        _fingerprint = std::move(now);
        _changedAt = _frame;
        _changedAtMove = _moves;
      } else if (Seconds(_frame - _changedAt) > kStuckSeconds &&
                 _moves - _changedAtMove > kStuckMoves) {
        return "stuck: nothing changed for " + Num(Seconds(_frame - _changedAt)) + " s and " +
               std::to_string(_moves - _changedAtMove) + " moves on " + screen;
      }
    }
    return "";
  }

  // Nothing earned goes away: a task's best rating and a station's badge only grow, and the
  // coins the game shows are the coins the store would save.
  std::string Lost() {
    // A negative total in the store is damage the game reads as none, until it next writes.
    const std::int32_t stored = std::max(engine::Prefs::GetInt(PlayerState::CoinsKey), 0);
    if (engine::Prefs::HasKey(PlayerState::CoinsKey) && stored != PlayerState::Coins())
      return "the store holds " + std::to_string(stored) + " coins, the game " +
             std::to_string(PlayerState::Coins());
    for (const auto& station : missions::GameContent::Stations()) {
      const bool badge = missions::Progress::HasBadge(station.id);
      if (!badge && _badges.count(station.id)) return "the badge of " + station.id + " was lost";
      if (badge) _badges.insert(station.id);
      for (const auto& task : MissionData::OfStation(station.id)) {
        const std::int32_t stars = missions::Progress::Stars(task->id);
        std::int32_t& best = _stars[task->id];
        if (stars < best)
          return "task " + task->id + " fell from " + std::to_string(best) + " to " +
                 std::to_string(stars) + " stars";
        best = stars;
      }
    }
    return "";
  }

  // Where the child is, as the driver's print screen names it, with a page not shown yet named.
  static std::string ScreenLabel() {
    std::string s = CurrentScreen();
    return s.empty() ? "(between pages)" : s;
  }

  std::int32_t HintCost() const {
    // "task ID q…": the card's task, whose rating sets the price.
    const std::string s = MissionScreen::DebugState();
    if (s.rfind("task ", 0) != 0) return -1;
    const size_t end = s.find(' ', 5);
    auto task = MissionData::Get(s.substr(5, end == std::string::npos ? end : end - 5));
    return task ? MissionData::HintCost(task->stars) : -1;
  }

  // What a child could tell apart on screen: where it is, the card and the film, the explorer,
  // the hud's numbers and every active UI node with its text.
  std::string Fingerprint(const std::string& screen, const std::string& scene,
                          PlayerController2D* pc) const {
    std::string f = scene + "|" + screen + "|" + MissionScreen::DebugState() + "|";
    if (auto* film = cinematic::OpeningCinematic::Current()) f += film->Describe();
    if (pc) {
      const Vector2 p = pc->BodyPosition();
      f += "|" + Num(p.x) + "," + Num(p.y);
    }
    f += engine::InputField::Focused() ? "|typing" : "|";
    f += "|" + std::to_string(PlayerState::Coins()) + "," + std::to_string(PlayerState::Hearts()) +
         "," + std::to_string(PlayerState::Keys());
    std::size_t ui = 0;
    engine::SceneManager::ForEachObject(
        [&](engine::GameObject& g) {
          if (!g.GetComponent<engine::RectTransform>()) return;
          ui = ui * 131 + std::hash<std::string>{}(g.Name());
          if (auto* t = g.GetComponent<engine::Text>())
            ui = ui * 131 + std::hash<std::string>{}(t->text);
          if (auto* gr = g.GetComponent<engine::Graphic>()) {
            const engine::Color c = gr->color;
            ui = ui * 131 + static_cast<std::size_t>((c.r + 2 * c.g + 4 * c.b + 8 * c.a) * 1000);
          }
        },
        false);
    return f + "|" + std::to_string(ui);
  }

  PlayerController2D* Explorer() {
    if (auto* pc = _explorer.Get(); pc && !pc->gameObject().IsDestroying()) return pc;
    // Looked up again after a scene change, not every frame.
    if (_lookedUpScene == engine::SceneManager::ActiveSceneName() && _frame - _lookedUpAt < 30)
      return nullptr;
    _lookedUpScene = engine::SceneManager::ActiveSceneName();
    _lookedUpAt = _frame;
    _explorer = engine::FindObjectOfType<PlayerController2D>();
    _camera = engine::FindObjectOfType<CameraFollow2D>();
    return _explorer.Get();
  }

  float Seconds(long frames) const {
    engine::App* app = engine::App::Current();
    return static_cast<float>(frames) * (app ? app->Options().dt : 1.0f / 60.0f);
  }

  // ---- Moves ----
  int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(_rng); }
  float Uniform(float a, float b) { return std::uniform_real_distribution<float>(a, b)(_rng); }
  Vector2 Anywhere() {
    engine::App* app = engine::App::Current();
    const Vector2 size = app ? app->ScreenSize() : Vector2{1600, 900};
    return {Uniform(0, size.x), Uniform(0, size.y)};
  }

  void Note(std::string move) {
    ++_moves;
    _last.push_back(std::to_string(_frame) + " " + move);
    if (_last.size() > 10) _last.erase(_last.begin());
  }

  static void Finger(int id, Vector2 at, engine::TouchPhase phase) {
    engine::Touch t;
    t.fingerId = id;
    t.position = at;
    t.phase = phase;
    Input::AddTouch(t);
  }

  void Release() {
    for (Key k : _keys) Input::SetKey(k, false);
    _keys.clear();
    if (_mouse) Input::SetMouseButton(0, false);
    _mouse = false;
    if (_finger) Finger(kFinger, _at, engine::TouchPhase::Ended);
    _finger = false;
    if (_secondFinger) Finger(kFinger + 1, _secondAt, engine::TouchPhase::Ended);
    _secondFinger = false;
  }

  // A second finger down somewhere else while the first is held (a child's other hand).
  void SecondFinger(Vector2 at) {
    Finger(kFinger + 1, at, engine::TouchPhase::Began);
    _secondFinger = true;
    _secondAt = at;
  }

  void Press(Vector2 at, int frames, bool finger, Vector2 drift) {
    if (_screen == "quit" && OnCloseButton(at)) {
      // A finger on "yes, close the game" would end the day early: it waits instead.
      _left = frames;
      return;
    }
    _at = at;
    _drift = drift;
    _left = frames;
    if (finger) {
      Finger(kFinger, at, engine::TouchPhase::Began);
      _finger = true;
    } else {
      Input::SetMousePosition(at);
      Input::SetMouseButton(0, true);
      _mouse = true;
    }
  }

  void Act() {
    if (_left > 0) {
      // A move under way: a held finger or mouse drifts, then everything lets go, and the next
      // move waits a frame (a press in the frame of a release would be no press at all).
      if (--_left == 0) return Release();
      if (_drift.x != 0 || _drift.y != 0) {
        _at = _at + _drift;
        if (_finger) {
          Finger(kFinger, _at, engine::TouchPhase::Moved);
        } else if (_mouse) {
          Input::SetMousePosition(_at);
        }
      }
      return;
    }
    if (_useNext) {  // put in front of something: use it
      _useNext = false;
      Input::SetKey(Key::E, true);
      _keys.push_back(Key::E);
      _left = 1;
      return Note("key E");
    }
    // What the screen in front asks for first, so the later stages, the exits and the journey's
    // end are reached too; then a move of any kind.
    int r = Roll(1000);
    if (r < 150 && engine::InputField::Focused()) return Type();
    if (r < 200 && _screen == "offer") return Command("solve");
    if (r < 600 && _screen == "offer" && TapStart()) return;
    if (r < 200 && (_screen == "mission" || _screen == "handover")) return Command("answer");
    if (r < 150 && _screen == "station" && PlaceBeforeSomething()) return;
    r = Roll(1000);
    if (r < 380) {
      auto controls = VisibleControls();
      if (!controls.empty()) {
        const Vector2 c = controls[static_cast<size_t>(Roll(static_cast<int>(controls.size())))];
        Press(c, 1, Roll(2) == 0, {});
        ++_controlTaps;
        return Note("tap control " + Num(c.x) + " " + Num(c.y));
      }
    }
    if (r < 470) {
      const Vector2 p = Anywhere();
      Press(p, 1, Roll(2) == 0, {});
      return Note("tap " + Num(p.x) + " " + Num(p.y));
    }
    if (r < 520 && TapWorldObject()) return;
    if (r < 600) {
      const Vector2 p = Anywhere();
      const int frames = 5 + Roll(120);
      const Vector2 drift = Roll(2) ? Vector2{Uniform(-4, 4), Uniform(-4, 4)} : Vector2{};
      const bool finger = Roll(3) != 0;
      Press(p, frames, finger, drift);
      if (finger && Roll(4) == 0) {
        SecondFinger(Anywhere());
        Note("second finger " + Num(_secondAt.x) + " " + Num(_secondAt.y));
      }
      return Note(std::string(finger ? "finger " : "mouse ") + Num(p.x) + " " + Num(p.y) + " for " +
                  std::to_string(frames));
    }
    if (r < 720) {
      std::string what = "hold";
      for (int n = Roll(3) == 0 ? 2 : 1; n > 0; --n) {
        const Key k = kArrows[Roll(4)];
        if (std::find(_keys.begin(), _keys.end(), k) != _keys.end()) continue;
        Input::SetKey(k, true);
        _keys.push_back(k);
        what += " " + std::string(Input::KeyName(k));
      }
      _left = 5 + Roll(150);
      return Note(what + " for " + std::to_string(_left));
    }
    if (r < 800) {
      const Key k = kPresses[Roll(4)];
      Input::SetKey(k, true);
      _keys.push_back(k);
      _left = 1;
      return Note("key " + std::string(Input::KeyName(k)));
    }
    if (r < 850 && r >= 840) {
      const char* scene = kScenes[Roll(static_cast<int>(std::size(kScenes)))];
      Release();
      engine::SceneManager::Load(scene);
      ++_loads;
      _changedAt = _frame;
      _changedAtMove = _moves;
      return Note(std::string("load ") + scene);
    }
    _left = 1 + Roll(90);
    Note("wait " + std::to_string(_left));
  }

  // A few letters a child might type into the focused field, or a Backspace: Arabic and Latin
  // letters, digits, spaces, and now and then a character far outside what fonts hold.
  void Type() {
    static const char* const kBits[] = {"ل",      "ي", "ى", "أ",  "م", "ن",  "ة",
                                        " ",      "a", "Z", "7",  "٣", "😀",  "\u2066",
                                        "\u200F", "ـ", "é", "\t", "|", "\"", "\\"};
    if (Roll(4) == 0) {
      Input::SetKey(Key::Backspace, true);
      _keys.push_back(Key::Backspace);
      _left = 1;
      return Note("key Backspace");
    }
    std::string text;
    for (int n = 1 + Roll(6); n > 0; --n) text += kBits[Roll(static_cast<int>(std::size(kBits)))];
    Input::AddTypedText(text);
    Note("type " + text);
  }

  // A right answer, or a whole mission, through the driver's own commands. A card that stops
  // taking right answers is a fault; "nothing to do here" is not.
  void Command(const std::string& name) {
    Note(name);
    ++_answers;
    const engine::CommandResult r = engine::Driver::Execute(name);
    if (r.kind == engine::CommandResult::Kind::Ok) return;
    if (r.message.find("stopped") != std::string::npos ||
        r.message.find("never completed") != std::string::npos ||
        r.message.find("no continue") != std::string::npos)
      _commandFault = r.message;
  }

  // The offer's start, so the card is played by hand too, wrong answers and hints included.
  bool TapStart() {
    auto* panel = MissionPanel::Instance();
    engine::Button* start = panel ? panel->startButton.Get() : nullptr;
    auto* rt = start ? start->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (!rt) return false;
    engine::UiSystem::Layout();
    Press(rt->ScreenRect().Center(), 1, Roll(2) == 0, {});
    Note("tap start");
    return true;
  }

  bool TapWorldObject() {
    auto* cam = engine::Camera::Main();
    const auto& all = Interactable::All();
    if (!cam || all.empty()) return false;
    Interactable* it = all[static_cast<size_t>(Roll(static_cast<int>(all.size())))].Get();
    if (!it || it->gameObject().IsDestroying()) return false;
    engine::RenderComponent* figure = it->Figure();
    if (!figure) figure = it->gameObject().GetComponentInChildren<engine::SpriteRenderer>();
    if (!figure) return false;
    const Vector2 px = cam->WorldToScreenPoint(figure->WorldBounds().Center());
    Press(px, 1, Roll(2) == 0, {});
    Note("tap " + it->gameObject().Name());
    return true;
  }

  // The explorer put in front of something usable (and mostly made to use it), or on the
  // station's way out.
  bool PlaceBeforeSomething() {
    if (!Explorer()) return false;
    if (Roll(6) == 0) {
      auto* exit = engine::FindObjectOfType<StationExit>();
      if (!exit || !WorldCommands::PlaceExplorer(exit->transform().Position().XY())) return false;
      Note("place at the exit");
      return true;
    }
    const auto& all = Interactable::All();
    if (all.empty()) return false;
    Interactable* it = all[static_cast<size_t>(Roll(static_cast<int>(all.size())))].Get();
    // Half the time one of the mission givers, the station's heart.
    for (int tries = 0; tries < 8 && Roll(2) == 0 && it && !dynamic_cast<MissionGiver*>(it);
         ++tries)
      it = all[static_cast<size_t>(Roll(static_cast<int>(all.size())))].Get();
    if (!it || it->gameObject().IsDestroying()) return false;
    if (!WorldCommands::PlaceExplorer(WorldCommands::InFrontOf(it->gameObject()))) return false;
    _useNext = Roll(4) != 0;
    Note("place before " + it->gameObject().Name());
    return true;
  }

  // ---- The end ----
  void Fail(const std::string& fault) {
    _active = false;
    Release();
    std::string moves;
    for (auto& m : _last) moves += "\n    " + m;
    std::printf("monkey: seed %llu frame %ld (scene %s, screen %s): %s\n  last moves:%s\n",
                static_cast<unsigned long long>(_seed), _frame,
                engine::SceneManager::ActiveSceneName().c_str(), CurrentScreen().c_str(),
                fault.c_str(), moves.c_str());
    std::fflush(stdout);
    if (engine::App* app = engine::App::Current()) {
      if (auto* driver = app->GetDriver())
        driver->FailCurrent("the monkey of seed " + std::to_string(_seed) +
                            " broke a rule at frame " + std::to_string(_frame));
      app->Quit(1);
    }
  }

  void Finish() {
    if (!_commandFault.empty()) return Fail(_commandFault);
    Release();
    // What the game holds must come back from the file exactly, with nothing refused.
    const std::string held = engine::Prefs::Describe();
    if (!engine::Prefs::Save()) return Fail("the settings could not be saved");
    const size_t logAt = engine::Log::Lines().size();
    engine::Prefs::Open(engine::Prefs::DataDir());
    const auto& lines = engine::Log::Lines();
    for (size_t i = logAt; i < lines.size(); ++i)
      if (lines[i].level != engine::LogLevel::Info)
        return Fail("the settings did not read back clean: " + lines[i].text);
    if (engine::Prefs::Describe() != held) return Fail("the settings read back differently");
    _active = false;
    std::string screens;
    for (auto& [name, n] : _screens)
      screens += " " + name + "=" + std::to_string(n) + "/" +
                 Num(static_cast<float>(_screenSeconds[name])) + "s";
    std::string scenes;
    for (auto& s : _scenes) scenes += " " + s;
    std::printf(
        "monkey: seed %llu: %ld frames, %ld moves (%ld control taps, %ld answers, %ld hints "
        "bought, %ld scene changes), sound\n  frames by screen:%s\n  scenes:%s\n",
        static_cast<unsigned long long>(_seed), _frame, _moves, _controlTaps, _answers,
        _hintsBought, _loads, screens.c_str(), scenes.c_str());
    std::fflush(stdout);
  }

  bool _active = false;
  std::uint64_t _seed = 0;
  long _total = 0, _frame = 0;
  std::mt19937_64 _rng;
  // The move under way.
  int _left = 0;
  std::vector<Key> _keys;
  bool _mouse = false, _finger = false, _secondFinger = false, _useNext = false;
  Vector2 _secondAt;
  Vector2 _at, _drift;
  // What the checks remember.
  size_t _logSeen = 0;
  std::int32_t _coins = 0;
  bool _hint = false;
  long _lockedSince = -1;
  std::string _fingerprint;
  std::string _screen;
  long _changedAt = 0, _changedAtMove = 0;
  engine::Ref<PlayerController2D> _explorer;
  engine::Ref<CameraFollow2D> _camera;
  std::string _lookedUpScene;
  long _lookedUpAt = -1000;
  std::string _commandFault;
  std::map<std::string, std::int32_t> _stars;
  std::set<std::string> _badges;
  // Figures for the summary.
  long _moves = 0, _controlTaps = 0, _answers = 0, _loads = 0, _hintsBought = 0;
  std::map<std::string, long> _screens;
  std::map<std::string, double> _screenSeconds;  // wall time, to see where a run's time goes
  std::string _screenBefore;
  std::chrono::steady_clock::time_point _tick;
  std::set<std::string> _scenes;
  std::vector<std::string> _last;
};

// Runs first in every frame, right after the driver, where a real finger's events arrive.
class MonkeyModule final : public engine::Module {
 public:
  const char* Name() const override { return "Monkey"; }
  int Order() const override { return -1000; }
  void BeginFrame() override { Monkey::Get().BeginFrame(); }
  void EndFrame() override { Monkey::Get().EndFrame(); }
};
ENGINE_MODULE(MonkeyModule);

void RegisterMonkeyCommand() {
  engine::Driver::RegisterCommand(
      "monkey",
      [](const std::string& args) {
        unsigned long long seed = 0;
        long frames = 0;
        char rest = 0;
        if (std::sscanf(args.c_str(), "%llu %ld %c", &seed, &frames, &rest) != 2 || frames < 0)
          return engine::CommandResult::Error("monkey takes SEED FRAMES");
        if (!engine::App::Current() || !engine::App::Current()->GetModule<MonkeyModule>())
          return engine::CommandResult::Error("monkey: only the running game can be played");
        Monkey::Get().Start(seed, frames);
        return engine::CommandResult::Frames(static_cast<int>(std::min<long>(frames, 1L << 30)) +
                                             1);
      },
      "SEED FRAMES — plays the whole game at random for FRAMES frames (taps, held fingers, keys, "
      "right answers, scene changes), checking hearts, coins, the log, the explorer and that "
      "something still responds after every frame; a broken rule ends the program with status 1");
}

}  // namespace

ENGINE_START_HOOK(RegisterMonkeyCommand);

}  // namespace kadiro::game
