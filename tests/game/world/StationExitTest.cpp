/*
 * Takes the exit through its phases, from stepping in, through the travel screen and the arrival,
 * to loading the next scene or fading back, and checks the explorer, the screen and the badge on
 * the way. The fixture builds a UI root, an exit and an explorer one unit to its left. Tests
 * complete missions first, because Progress decides whether Enter starts anything, then call Enter
 * and run frames with the game clock stopped. Go and Back count only after arrival, so a test must
 * get that far before a press has an effect. The route table at the end needs no fixture.
 */
#include "game/world/StationExit.h"

#include <gtest/gtest.h>

#include "WorldTestSupport.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/content/UiText.h"
#include "game/menus/ScreenName.h"
#include "game/menus/TreasureEnding.h"
#include "game/state/Progress.h"
#include "game/state/StationInfo.h"
#include "game/world/GateInteractable.h"
#include "game/world/Interactable.h"

namespace kadiro::test {
namespace {

using game::StationExit;
using game::missions::Progress;
using game::missions::UiText;
using Phase = StationExit::Phase;

constexpr float Dt = 1.0f / 60.0f;

class StationExitTest : public WorldTest {
 protected:
  // The explorer's body is put at (2, 0) again after the two frames, so the distances checked
  // later (one unit in, 1.8 back) start from a known place.
  void SetUp() override {
    WorldTest::SetUp();
    ui = UiRoot();
    exitObject = engine::GameObject::Create("Exit");
    exitObject->transform().localPosition = {3, 0};
    exit = exitObject->AddComponent<StationExit>();
    exit->nextScene = "Empty";  // a scene that ships, so the way on is open
    PlaceExplorer({2, 0});
    UiFrames(2);
    if (auto* rb = explorer->GetComponent<engine::Rigidbody2D>()) rb->SetPosition({2, 0});
  }
  // Three stars in all three missions. With only "01" done the exit stays shut, so tests that
  // travel need every one of them.
  static void FinishBiskra() {
    for (const char* id : {"01", "02", "03"}) Progress::Complete(id, 3);
  }
  // Runs real (unscaled) time: the game's clock is stopped to show that nothing waits on it.
  static void Real(float seconds) {
    // Adding 0.5 rounds to the nearest whole frame: 0.4 s gives 24 frames even if the division
    // lands just under 24, where plain truncation would give 23. The time scale stays at 0 after
    // the call.
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < static_cast<int>(seconds / Dt + 0.5f); ++i) UiFrame(Dt);
  }
  // Gives null for a button that is missing and also for one that is present but inactive, so a
  // null check reads as "not offered to the player".
  engine::Button* ButtonAt(const std::string& path) {
    auto* g = engine::GameObject::Find("UI/StationTravel/Page/" + path);
    return g && g->ActiveInHierarchy() ? g->GetComponent<engine::Button>() : nullptr;
  }
  std::string StatusText() {
    auto* g = engine::GameObject::Find("UI/StationTravel/Page/Status");
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(none)";
  }
  // Leaves the exit in Arrived with the explorer still held. The extra 0.1 s carries the clock
  // past the end of the hop.
  void Arrive() {
    FinishBiskra();
    exit->Enter(*explorer);
    Real(StationExit::StepInTime + StationExit::TravelTime + 0.1f);
    ASSERT_EQ(exit->CurrentPhase(), Phase::Arrived);
  }

  engine::GameObject* ui = nullptr;
  engine::GameObject* exitObject = nullptr;
  StationExit* exit = nullptr;
};

// One mission of three is done, so Enter must leave no trace: no phase, no lock and no travel
// screen.
TEST_F(StationExitTest, MissionsLeftKeepTheExitShutAndTheExplorerFree) {
  Progress::Complete("01", 3);
  exit->Enter(*explorer);
  EXPECT_EQ(exit->CurrentPhase(), Phase::Idle);
  EXPECT_FALSE(explorer->InputLocked);
  EXPECT_EQ(engine::GameObject::Find("UI/StationTravel"), nullptr);
}

TEST_F(StationExitTest, PhasesRunOnRealTimeAndTheExplorerStaysHeldUntilTheWayOn) {
  FinishBiskra();
  exit->Enter(*explorer);
  // Each row: real seconds since entry, the phase then, what the screen says.
  struct Row {
    float at;
    Phase phase;
    const char* screen;
  } rows[] = {{0.4f, Phase::StepIn, "exit"},
              {0.85f, Phase::Travel, "travel"},
              {3.7f, Phase::Travel, "travel"},
              {3.9f, Phase::Arrived, "arrived"}};
  float now = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.at);
    // Runs just the gap since the row before, since the times count from entry: 24, 27, 171 and 12
    // frames.
    Real(r.at - now);
    now = r.at;
    EXPECT_EQ(exit->CurrentPhase(), r.phase);
    EXPECT_EQ(game::CurrentScreen(), r.screen);
    EXPECT_TRUE(explorer->InputLocked);
  }
  // Stepped into the doorway (no gate: one unit on), shrunk to 70 %.
  EXPECT_NEAR(explorer->transform().Position().x, 3, 0.01f);
  EXPECT_NEAR(explorer->transform().localScale.x, 0.7f, 1e-3f);
  // The marker hopped all the way: the second town on a route of five, the trail 310 long.
  auto* marker = engine::GameObject::Find("UI/StationTravel/Page/Route/Marker");
  auto* trail = engine::GameObject::Find("UI/StationTravel/Page/Route/Trail");
  ASSERT_NE(marker, nullptr);
  ASSERT_NE(trail, nullptr);
  // The two 310s measure different things. The marker stands at RoutePosition(1, 5).x = 310, while
  // the trail's length is the distance from the first town, 620 - 310 = 310.
  EXPECT_NEAR(marker->GetComponent<engine::RectTransform>()->anchoredPosition.x, 310, 0.5f);
  EXPECT_NEAR(trail->GetComponent<engine::RectTransform>()->sizeDelta.x, 310, 0.5f);
  EXPECT_EQ(StatusText(), UiText::Format("travel_arrived", "ورقلة"));
  ASSERT_NE(ButtonAt("Go"), nullptr);
  ASSERT_NE(ButtonAt("Back"), nullptr);

  ButtonAt("Go")->Press();
  // The load must wait for the leaving phase to play out: nothing is pending 0.3 s after the
  // press, and the new scene is active by 0.5 s.
  Real(0.3f);
  EXPECT_EQ(exit->CurrentPhase(), Phase::Leaving);
  EXPECT_FALSE(engine::SceneManager::LoadPending());
  EXPECT_TRUE(explorer->InputLocked);
  Real(0.2f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Empty");
}

TEST_F(StationExitTest, GoAndBackActOnlyOnceTheScreenHasArrivedAndOnlyOnce) {
  FinishBiskra();
  exit->Enter(*explorer);
  Real(1.0f);
  exit->Go();  // during the hop
  exit->Back();
  EXPECT_EQ(exit->CurrentPhase(), Phase::Travel);
  // Brings the total to 4 s, past the arrival, so the same calls that were ignored during the hop
  // now count.
  Real(3.0f);
  exit->Go();
  exit->Back();  // Go then Back: the load is not called off
  EXPECT_EQ(exit->CurrentPhase(), Phase::Leaving);
  EXPECT_TRUE(explorer->InputLocked);
  Real(0.5f);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Empty");
}

TEST_F(StationExitTest, BackLeavesTheExplorerOutsideAtFullSizeThenFreesItAfterTheFade) {
  Arrive();
  // Read while the explorer is still shrunk to 70 %, to show below that Back really changed the
  // scale.
  const engine::Vector3 before = explorer->transform().localScale;
  ButtonAt("Back")->Press();
  exit->Back();  // a second press is nothing
  EXPECT_EQ(exit->CurrentPhase(), Phase::FadeBack);
  EXPECT_EQ(game::CurrentScreen(), "going_back");
  Real(Dt);
  // One frame after the press the explorer already stands 1.8 to the left of x = 2, where it
  // entered, so the move happens behind the screen before the fade ends.
  EXPECT_NEAR(explorer->transform().Position().x, 2 - 1.8f, 0.01f);
  EXPECT_NEAR(explorer->transform().localScale.x, 1, 1e-4f);
  EXPECT_NE(before.x, explorer->transform().localScale.x);
  Real(0.5f);
  EXPECT_TRUE(explorer->InputLocked);
  // The lock still holds at about 0.52 s and is gone by 0.67 s. Interactables stay suppressed
  // beyond that, for at most another 0.4 s.
  Real(0.15f);
  EXPECT_EQ(exit->CurrentPhase(), Phase::Idle);
  EXPECT_FALSE(explorer->InputLocked);
  EXPECT_EQ(engine::GameObject::Find("UI/StationTravel"), nullptr);
  EXPECT_TRUE(game::Interactable::Suppressed());
  Real(0.4f);
  EXPECT_FALSE(game::Interactable::Suppressed());
  EXPECT_EQ(game::CurrentScreen(), "station");
  // Walking back in starts it again.
  exit->Enter(*explorer);
  EXPECT_EQ(exit->CurrentPhase(), Phase::StepIn);
}

TEST_F(StationExitTest, TheTravelScreenGivesTheBadgeEachTimeAndListsTheStars) {
  Progress::Complete("01", 2);
  Progress::Complete("02", 3);
  Progress::Complete("03", 1);
  // The second round travels with the badge already held, and the stored number must still be 1,
  // not 2. One second in is still the hop, so the badge is given before arrival.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    exit->Enter(*explorer);
    Real(1.0f);
    EXPECT_TRUE(Progress::HasBadge("biskra"));
    EXPECT_EQ(engine::Prefs::GetInt(Progress::BadgeKey("biskra")), 1);
    EXPECT_FALSE(engine::Prefs::Dirty());
    Real(3.0f);
    ButtonAt("Back")->Press();
    // Long enough for the fade back to finish, so the next Enter finds the exit Idle and can start
    // again.
    Real(0.7f);
  }
  EXPECT_FALSE(Progress::HasBadge("ouargla"));
  // Stars of each mission as gold from the right, the rest dim.
  exit->Enter(*explorer);
  Real(1.0f);
  struct Row {
    const char* task;
    int gold;
  } rows[] = {{"01", 2}, {"02", 3}, {"03", 1}};
  for (const auto& r : rows) {
    for (int i = 0; i < 3; ++i) {
      auto* g = engine::GameObject::Find("UI/StationTravel/Page/Missions/M" + std::string(r.task) +
                                         "/Stars/S" + std::to_string(i));
      ASSERT_NE(g, nullptr);
      // Gold is told by colour: plenty of green and little blue. Mission "01" with 2 stars must
      // have S0 and S1 gold and S2 dim.
      const bool gold = g->GetComponent<engine::Image>()->color.g > 0.77f &&
                        g->GetComponent<engine::Image>()->color.b < 0.2f;
      EXPECT_EQ(gold, i < r.gold) << r.task << " star " << i;
    }
  }
}

// The trip itself still runs to Arrived. Only the Go button is left out and the status text
// changed, and calling Go directly does nothing either.
TEST_F(StationExitTest, ANextSceneThatCannotLoadOffersOnlyTheWayBack) {
  exit->nextScene = "NoSuchTown";
  Arrive();
  EXPECT_EQ(ButtonAt("Go"), nullptr);
  ASSERT_NE(ButtonAt("Back"), nullptr);
  EXPECT_EQ(StatusText(), UiText::Format("travel_soon", "ورقلة"));
  exit->Go();
  EXPECT_EQ(exit->CurrentPhase(), Phase::Arrived);
}

TEST_F(StationExitTest, WithAGateTheExplorerWalksToItsDoorway) {
  auto* gate = Thing<game::GateInteractable>("Gate", {6, 1});
  UiFrames(2);
  // Read before Enter as the target. The gate stands at x = 6 and the exit at x = 3, so reaching
  // this point shows that the gate, not the exit, sets where the explorer walks.
  const engine::Vector2 door = gate->DoorPoint();
  FinishBiskra();
  exit->Enter(*explorer);
  Real(StationExit::StepInTime + 0.05f);
  EXPECT_NEAR(explorer->transform().Position().x, door.x, 0.02f);
  EXPECT_NEAR(explorer->transform().Position().y, door.y, 0.02f);
}

TEST_F(StationExitTest, WithoutAUiRootTheExitSaysSoAndNeverHoldsTheExplorer) {
  engine::GameObject::Destroy(ui);
  UiFrames(1);
  // With the missions done, the missing UI is the one reason left for Enter to refuse. It must
  // refuse before locking the explorer, as no screen would be there to free it.
  FinishBiskra();
  exit->Enter(*explorer);
  EXPECT_EQ(exit->CurrentPhase(), Phase::Idle);
  EXPECT_FALSE(explorer->InputLocked);
  EXPECT_TRUE(engine::Log::Contains("[Kadiro] The station exit 'Exit' needs a \"UI\" object"));
}

TEST_F(StationExitTest, TheLastTownOpensTheTreasureAndGivesItsBadgeThere) {
  exit->finalTreasure = true;
  exit->stationId = "djanet";
  for (const char* id : {"13", "14", "15"}) Progress::Complete(id, 3);
  // Without a context the station is asked for as the first one; give Djanet's context.
  auto* info = engine::GameObject::Create("Station")->AddComponent<game::StationInfo>();
  info->stationId = "djanet";
  info->nextStationId = "";
  info->nextScene = "";
  UiFrames(1);
  exit->Enter(*explorer);
  // No TravelTime is added: the last town goes from stepping in straight to Arrived, with the
  // treasure in place of the travel page.
  Real(StationExit::StepInTime + 0.1f);
  EXPECT_EQ(exit->CurrentPhase(), Phase::Arrived);
  ASSERT_NE(game::TreasureEnding::Current(), nullptr);
  EXPECT_EQ(game::CurrentScreen(), "chest");
  EXPECT_TRUE(Progress::HasBadge("djanet"));
  EXPECT_EQ(engine::GameObject::Find("UI/StationTravel/Page"), nullptr);
  // Unlike on the travel page, Back is ignored here even though the phase is Arrived, and the
  // explorer stays held.
  exit->Back();
  EXPECT_EQ(exit->CurrentPhase(), Phase::Arrived);
  EXPECT_TRUE(explorer->InputLocked);
}

// Towns are spread evenly from 620 to -620, a step of 1240 / (count - 1): 310 for five towns, 620
// for three. A single town has no gap to divide by and sits at 620.
TEST(StationExitRoute, TownsSitRightToLeftAlongTheStrip) {
  struct Row {
    int count;
    float x[5];
  } rows[] = {{5, {620, 310, 0, -310, -620}}, {2, {620, -620}}, {1, {620}}, {3, {620, 0, -620}}};
  for (const auto& r : rows)
    for (int i = 0; i < r.count; ++i) {
      EXPECT_FLOAT_EQ(StationExit::RoutePosition(i, r.count).x, r.x[i]) << r.count << "/" << i;
      EXPECT_FLOAT_EQ(StationExit::RoutePosition(i, r.count).y, 10);
    }
}

}  // namespace
}  // namespace kadiro::test
