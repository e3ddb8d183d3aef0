#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "engine/core/Log.h"

namespace {

using kadiro::game::PlayerState;
using kadiro::game::missions::UiKit;

class MissionCalcTest : public kadiro::test::MissionTest {
 protected:
  // Task "f" at its first calculation, whose result is the clock time 7:45.
  void AtTimeStep() {
    Begin("f");
    PlayTo(Stage::Calc);
  }
};

TEST_F(MissionCalcTest, ATimeResultHasTwoBoxesWithTheirUnitWords) {
  AtTimeStep();
  ASSERT_NE(Node("Work/Equation/Box0"), nullptr);
  ASSERT_NE(Node("Work/Equation/Box1"), nullptr);
  EXPECT_EQ(Node("Work/Equation/Box0/Unit")->GetComponent<engine::Text>()->text, "ms_hours");
  EXPECT_EQ(Node("Work/Equation/Box1/Unit")->GetComponent<engine::Text>()->text, "ms_minutes");
  EXPECT_EQ(Node("Work/Equation/Box0/V")->GetComponent<engine::Text>()->text, "?");
  EXPECT_EQ(Node("Work/Equation/Box0/V")->GetComponent<engine::Text>()->color, UiKit::Muted);
  // The row reads a, operator, b, "=", then the boxes.
  auto& kids = Node("Work/Equation")->Children();
  std::vector<std::string> parts;
  for (auto& k : kids)
    if (k->Name() == "P") parts.push_back(k->GetComponent<engine::Text>()->text);
  EXPECT_EQ(parts, (std::vector<std::string>{"6:30", "+", "1:15", "="}));
}

// Keys on the pad for the step 6:30 + 1:15 = 7:45: "|" taps the minutes box, "<" erases,
// "!" confirms.
TEST_F(MissionCalcTest, TimeEntriesJumpToMinutesKeepTwoDigitsAndIgnoreLeadingZeros) {
  struct Case {
    const char* keys;
    std::vector<std::string> entry;  // before confirming
    int focus;
    const char* verdict;  // "right", "wrong" or "ignored"
  } cases[] = {
      {"7|45", {"7", "45"}, 1, "right"},
      {"0745", {"07", "45"}, 1, "right"},        // the second hour digit jumps to the minutes
      {"074599", {"07", "45"}, 1, "right"},      // two digits a box
      {"7|045", {"7", "04"}, 1, "wrong"},
      {"7", {"7", ""}, 0, "wrong"},              // minutes left empty
      {"", {"", ""}, 0, "ignored"},              // confirm with the first box empty
      {"|45", {"", "45"}, 1, "ignored"},
      {"07<", {"07", ""}, 1, "wrong"},           // after the jump, erase works on the minutes
      {"<<", {"", ""}, 0, "ignored"},            // erase on an empty box does nothing
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.keys);
    AtTimeStep();
    const int hearts = PlayerState::Hearts();
    Type(c.keys);
    EXPECT_EQ(screen->Entry(), c.entry);
    EXPECT_EQ(screen->Focus(), c.focus);
    Type("!");
    const std::string verdict = c.verdict;
    if (verdict == "right") {
      EXPECT_TRUE(screen->Busy());
      EXPECT_EQ(Feedback(), "ms_correct");
      EXPECT_EQ(screen->Mistakes(), 0);
    } else if (verdict == "wrong") {
      EXPECT_EQ(screen->Mistakes(), 1);
      EXPECT_EQ(PlayerState::Hearts(), hearts - 1);
      EXPECT_EQ(screen->Entry(), (std::vector<std::string>{"", ""}));
      EXPECT_EQ(screen->Focus(), 0);
      EXPECT_EQ(Node("Work/Equation/Box0/V")->GetComponent<engine::Text>()->text, "?");
    } else {
      EXPECT_FALSE(screen->Busy());
      EXPECT_EQ(screen->Mistakes(), 0);
      EXPECT_EQ(PlayerState::Hearts(), hearts);
      EXPECT_EQ(Feedback(), "");
    }
    Screen::CloseIfOpen();
    PlayerState::ResetStation(3);
  }
}

TEST_F(MissionCalcTest, APlainResultTakesSixDigitsAndMatchesItsDecimalText) {
  struct Case {
    const char* task;
    int step;
    const char* keys;
    const char* entry;
    bool right;
  } cases[] = {
      {"f", 1, "12", "12", true},
      {"f", 1, "0012", "0012", true},        // typed leading zeros are ignored
      {"f", 1, "1234567", "123456", false},  // the seventh digit is dropped
      {"f", 1, "21", "21", false},
      {"zeros", 0, "7", "7", false},  // an expected "07" is never matched
      {"zeros", 0, "07", "07", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Begin(c.task);
    PlayTo(Stage::Calc);
    for (int guard = 0; guard < 5 && screen->StepIndex() < c.step; ++guard) AnswerRight();
    Type(c.keys);
    EXPECT_EQ(screen->Entry(), std::vector<std::string>{c.entry});
    Type("!");
    EXPECT_EQ(Feedback(), c.right ? "ms_correct" : "ms_retry");
    Screen::CloseIfOpen();
    PlayerState::ResetStation(3);
  }
}

TEST_F(MissionCalcTest, ABrokenExpectedTimeIsLoggedAndNotJudgedOnceItIsReached) {
  Begin("badtime");  // expects "2:3x"
  PlayTo(Stage::Calc);
  Type("3|30!");  // wrong hours: judged before the broken minutes are read
  EXPECT_EQ(screen->Mistakes(), 1);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "[Kadiro] Step result is not a clock time: 2:3x"), 0);
  Type("2|30!");
  EXPECT_EQ(screen->Mistakes(), 1);
  EXPECT_EQ(PlayerState::Hearts(), 2);
  EXPECT_FALSE(screen->Busy());
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "[Kadiro] Step result is not a clock time: 2:3x"), 1);
}

TEST_F(MissionCalcTest, ARightResultTurnsTheBoxesGreenAndListsTheLatestTwoSteps) {
  Begin("f");
  PlayTo(Stage::Calc);
  Type("7|45!");
  EXPECT_EQ(Node("Work/Equation/Box0")->GetComponent<engine::Image>()->color, (engine::Color{0.8f, 0.93f, 0.75f, 1}));
  ASSERT_TRUE(Screen::DebugFlush());
  ASSERT_NE(Node("Work/Done0"), nullptr);
  EXPECT_EQ(Node("Work/Done0")->GetComponent<engine::Text>()->text, "6:30  +  1:15  =  7:45");
  EXPECT_EQ(Node("Work/Label")->GetComponent<engine::Text>()->text, "step 2: second");
  AnswerRight();
  EXPECT_NE(Node("Work/Done0"), nullptr);
  EXPECT_NE(Node("Work/Done1"), nullptr);
  // A caption that already names the step is not numbered again.
  EXPECT_EQ(Node("Work/Label")->GetComponent<engine::Text>()->text, "الخطوة الأخيرة");
}

TEST_F(MissionCalcTest, TappingABoxMovesTheFocusAndHighlightsIt) {
  AtTimeStep();
  Type("|");
  EXPECT_EQ(screen->Focus(), 1);
  EXPECT_EQ(Node("Work/Equation/Box1")->GetComponent<engine::Image>()->color, (engine::Color{1, 0.95f, 0.78f, 1}));
  EXPECT_EQ(Node("Work/Equation/Box0")->GetComponent<engine::Image>()->color, (engine::Color{1, 1, 1, 1}));
  Type("5");
  EXPECT_EQ(screen->Entry(), (std::vector<std::string>{"", "5"}));
  EXPECT_EQ(Node("Work/Equation/Box1/V")->GetComponent<engine::Text>()->color, UiKit::Brown);
}

}  // namespace
