// A child let loose on the mission board: taps on whatever button is on screen (or anywhere),
// now and then the right answer (so the later stages, the drill and the completion are reached
// too), the close button and the back key, and pauses of every length; seeded, so a failure
// can be replayed.
// Whatever happens, nothing may throw or log an error, hearts, coins and stars stay in their
// ranges, the card always reports a state it can be in, and what is saved reads back as it was.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/content/GameContent.h"
#include "game/content/MissionData.h"
#include "game/missions/MissionScreen.h"
#include "game/state/PlayerState.h"
#include "game/state/Progress.h"
#include "game/ui/UiKit.h"
#include "support/Fixtures.h"

namespace {

using kadiro::game::PlayerState;
using kadiro::game::missions::GameContent;
using kadiro::game::missions::MissionData;
using kadiro::game::missions::MissionScreen;
using kadiro::game::missions::Progress;
using kadiro::game::missions::UiKit;

constexpr engine::Vector2 kScreen{1600, 900};

class MissionMonkeyTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Log::SetEcho(false);
    engine::UiSystem::Reset();
    engine::UiSystem::SetScreenSize(kScreen);
    ASSERT_TRUE(engine::SceneManager::LoadNow("MissionSandbox"));
    Frames(2);
  }
  void TearDown() override {
    engine::UiSystem::Reset();
    EngineTest::TearDown();
    UiKit::Bold.reset();
    UiKit::Regular.reset();
    UiKit::Round.reset();
    engine::Log::SetEcho(true);
  }

  // Input first, then the UI's pointer step, then the moments, as the program runs a frame.
  static void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine::UiSystem::BeginFrame();
      engine::Runtime::StepFrame(1.0f / 60.0f);
      engine::Input::BeginFrame();
    }
  }
  static void Tap(engine::Vector2 px) {
    engine::Input::SetMousePosition(px);
    engine::Input::SetMouseButton(0, true);
    Frames(1);
    engine::Input::SetMouseButton(0, false);
    Frames(1);
  }
  // The centres of the buttons a child could see now, the card's close button left out (a
  // child who closes every card half-way never gets to the later stages; it has moves of its own).
  static std::vector<engine::Vector2> VisibleButtons() {
    engine::UiSystem::Layout();
    std::vector<engine::Vector2> out;
    engine::SceneManager::ForEachObject(
        [&](engine::GameObject& g) {
          if (!g.ActiveInHierarchy() || g.IsDestroying()) return;
          auto* b = g.GetComponent<engine::Button>();
          auto* rt = g.GetComponent<engine::RectTransform>();
          if (!b || !b->enabled() || !rt || g.Name() == "Close") return;
          engine::Rect r = rt->ScreenRect();
          if (r.width <= 0 || r.height <= 0 || engine::CanvasGroup::For(g).alpha <= 0) return;
          out.push_back(r.Center());
        },
        false);
    return out;
  }

  // What must hold after every move; the first broken rule is reported with the move.
  static void ExpectSane(const std::string& where) {
    for (const auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error && line.text.find("MainMenu") == std::string::npos)
        FAIL() << where << ": " << line.text;
    ASSERT_GE(PlayerState::Hearts(), 0) << where;
    ASSERT_LE(PlayerState::Hearts(), PlayerState::MaxHearts()) << where;
    ASSERT_GE(PlayerState::Coins(), 0) << where;
    static const std::regex state(
        "closed|complete|task \\S+ q\\d+ stage (Read|Asked|Data|Operation|Calc|Verify|Final) "
        "step \\d+ mistakes \\d+ hearts \\d+ remed [0-3]");
    const std::string s = MissionScreen::DebugState();
    ASSERT_TRUE(std::regex_match(s, state)) << where << ": " << s;
    for (const auto& station : GameContent::Stations())
      for (const auto& task : MissionData::OfStation(station.id)) {
        const int stars = Progress::Stars(task->id);
        ASSERT_GE(stars, 0) << where << " " << task->id;
        ASSERT_LE(stars, 3) << where << " " << task->id;
      }
  }
};

TEST_F(MissionMonkeyTest, RandomTapsKeysAndPausesBreakNothing) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    engine::Random::Seed(seed);
    for (int move = 0; move < 1000; ++move) {
      std::vector<engine::Vector2> buttons = VisibleButtons();
      const int roll = engine::Random::Range(0, 100);
      std::string what;
      if (roll < 50 && !buttons.empty()) {
        engine::Vector2 c = buttons[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(buttons.size())))];
        Tap(c);
        what = "tap button at " + std::to_string(int(c.x)) + "," + std::to_string(int(c.y));
      } else if (roll < 72) {
        MissionScreen::DebugAnswerRight();
        Frames(1);
        what = "right answer";
      } else if (roll < 80) {
        engine::Vector2 p{engine::Random::Range(0.0f, kScreen.x),
                          engine::Random::Range(0.0f, kScreen.y)};
        Tap(p);
        what = "tap at " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y));
      } else if (roll < 82) {
        engine::Input::SetKey(engine::Key::Escape, true);
        Frames(1);
        engine::Input::SetKey(engine::Key::Escape, false);
        Frames(1);
        what = "back key";
      } else if (roll < 84) {
        engine::UiSystem::Layout();
        bool tapped = false;
        engine::SceneManager::ForEachObject(
            [&](engine::GameObject& g) {
              if (tapped || g.Name() != "Close" || !g.ActiveInHierarchy()) return;
              if (auto* rt = g.GetComponent<engine::RectTransform>()) {
                Tap(rt->ScreenRect().Center());
                tapped = true;
              }
            },
            false);
        what = tapped ? "close" : "no close button";
      } else {
        const int frames = engine::Random::Range(1, 150);  // up to two and a half seconds
        Frames(frames);
        what = "wait " + std::to_string(frames) + " frames";
      }
      ExpectSane("move " + std::to_string(move) + " (" + what + ")");
      if (HasFatalFailure()) return;
    }
  }

  // What the play stored reads back the same from the file.
  const int coins = PlayerState::Coins();
  std::vector<std::pair<std::string, int>> stars;
  for (const auto& station : GameContent::Stations())
    for (const auto& task : MissionData::OfStation(station.id))
      stars.emplace_back(task->id, Progress::Stars(task->id));
  ASSERT_TRUE(engine::Prefs::Save());
  engine::Prefs::Open(data.path());
  EXPECT_EQ(engine::Prefs::GetInt(PlayerState::CoinsKey), coins);
  for (const auto& [id, n] : stars) EXPECT_EQ(Progress::Stars(id), n) << id;
  EXPECT_FALSE(engine::Log::Contains("unreadable"));
}

}  // namespace
