/*
 * Runs the task board together with the mission screen that MissionTest sets up, and checks what
 * passes between them. The board is built under the fixture's canvas, and its buttons and stars
 * are then found by node path. Cases start a task from the board or through Begin, let a frame
 * pass so the board can notice, and read the result from the screen's state line, the stored
 * preferences or the star colours.
 */
#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "engine/io/Prefs.h"
#include "game/missions/MissionSandbox.h"
#include "game/missions/MissionUi.h"
#include "game/state/Progress.h"
#include "game/state/StationInfo.h"

namespace {

using kadiro::game::PlayerState;
using kadiro::game::StationInfo;
using kadiro::game::missions::MissionSandbox;
using kadiro::game::missions::Progress;

class MissionSandboxTest : public kadiro::test::MissionTest {
 protected:
  // Needs the fixture's "UI" canvas as parent. The name "Board" is part of the paths used below,
  // and the frame is run here because callers read the board's results straight away.
  MissionSandbox* MakeBoard() {
    auto* node = engine::GameObject::Create("Board", engine::GameObject::Find("UI"));
    node->AddComponent<engine::RectTransform>();
    auto* board = node->AddComponent<MissionSandbox>();
    Frames(1);
    return board;
  }
  // Gives null for a missing node as well as for one without a button, so a case can check that a
  // task is listed.
  engine::Button* TaskButton(const std::string& id) const {
    auto* g = engine::GameObject::Find("UI/Board/Tasks/Task" + id);
    return g ? g->GetComponent<engine::Button>() : nullptr;
  }
};

TEST_F(MissionSandboxTest, AFreshStoreGetsADefaultProfileAndAnExistingOneIsKept) {
  struct Case {
    const char* name;  // nullptr: no key
    int coins;         // -1: no key
    std::string wantName;
    int wantCoins;
  } cases[] = {
      {nullptr, -1, "المستكشف", 100},
      {"ليلى", 7, "ليلى", 7},
      {"ليلى", 0, "ليلى", 0},  // a purse spent down to nothing stays empty
      {nullptr, 12, "المستكشف", 12},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.wantName + " " + std::to_string(c.coins));
    // PlayerState keeps static values beside the stored ones, so both are cleared; otherwise a row
    // could see the coins of the row before it.
    engine::Prefs::DeleteAll();
    PlayerState::ResetStatics();
    if (c.name) engine::Prefs::SetString("zt_name", c.name);
    // Zero is written and -1 is not, which keeps an empty purse distinct from a missing key.
    if (c.coins >= 0) engine::Prefs::SetInt(PlayerState::CoinsKey, c.coins);
    auto* board = MakeBoard();
    EXPECT_EQ(engine::Prefs::GetString("zt_name"), c.wantName);
    EXPECT_EQ(engine::Prefs::GetInt(PlayerState::CoinsKey), c.wantCoins);
    EXPECT_EQ(PlayerState::Coins(), c.wantCoins);
    // The old board must be gone before the next row creates another node with the same name and
    // path.
    engine::GameObject::Destroy(&board->gameObject());
    Frames(1);
  }
}

TEST_F(MissionSandboxTest, EveryListedTaskStartsFromItsButtonAtItsOwnStation) {
  auto* station = engine::GameObject::Create("Station")->AddComponent<StationInfo>();
  MakeBoard();
  for (const char* id : {"b", "r1", "f", "nohint", "multi", "coop"})
    EXPECT_NE(TaskButton(id), nullptr) << id;

  // A heart is taken first so that "hearts 3" in the state line shows them filled up when the task
  // starts.
  PlayerState::LoseHeart();
  TaskButton("f")->Press();
  EXPECT_EQ(Screen::DebugState(), "task f q0 stage Read step 0 mistakes 0 hearts 3 remed 0");
  EXPECT_EQ(station->stationId, "s2");  // a first completion is told to the task's station
  EXPECT_EQ(station->nextStationId, "s3");

  TaskButton("b")->Press();  // under the open card: nothing
  EXPECT_EQ(Screen::DebugState(), "task f q0 stage Read step 0 mistakes 0 hearts 3 remed 0");
}

TEST_F(MissionSandboxTest, AClosedCardShowsTheStarsEarned) {
  MakeBoard();
  auto star = [](int i) {
    return engine::GameObject::Find("UI/Board/Tasks/Taskb/Stars/Star" + std::to_string(i))
        ->GetComponent<engine::Image>()
        ->color;
  };
  EXPECT_EQ(star(0), kadiro::game::missions::StarDim);
  // Started through the screen and not from the board's button, so the board has to notice the
  // card by itself.
  Begin("b");
  Frames(1);  // the board sees the card open
  PlayTo(Stage::Asked);
  // This single mistake is what brings the result down to two stars; the "stars" value of the task
  // in the content, 1 here, is not the number earned.
  AnswerWrong();
  while (Screen::DebugState() != "complete") AnswerRight();
  ASSERT_TRUE(Press("Continue"));
  Frames(1);
  EXPECT_EQ(Progress::Stars("b"), 2);
  EXPECT_EQ(star(0), kadiro::game::missions::StarGold);
  EXPECT_EQ(star(1), kadiro::game::missions::StarGold);
  EXPECT_EQ(star(2), kadiro::game::missions::StarDim);
  // Positions come from the layout, so it has to be brought up to date before the centres are
  // read; the colours above do not need it.
  engine::UiSystem::ForceLayout();  // the gold ones are at the right
  auto x = [](int i) {
    return engine::GameObject::Find("UI/Board/Tasks/Taskb/Stars/Star" + std::to_string(i))
        ->GetComponent<engine::RectTransform>()
        ->ScreenCenter()
        .x;
  };
  EXPECT_GT(x(0), x(1));
  EXPECT_GT(x(1), x(2));
}

}  // namespace
