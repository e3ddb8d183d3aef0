#include <gtest/gtest.h>

#include <limits>

#include "MissionTestSupport.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/render/SpriteRenderer.h"
#include "game/state/Progress.h"
#include "game/state/StationInfo.h"
#include "game/state/Team.h"
#include "game/world/Interactable.h"
#include "game/world/MissionGiver.h"
#include "game/world/PlayerController2D.h"

namespace {

using kadiro::game::Interactable;
using kadiro::game::MissionGiver;
using kadiro::game::PlayerController2D;
using kadiro::game::PlayerState;
using kadiro::game::StationInfo;
using kadiro::game::Team;
using kadiro::game::missions::Progress;
using ET = Progress::ErrorType;

class MissionFlowTest : public kadiro::test::MissionTest {};

// At rank 0 the path leaves out Data and Verify; the tasks of higher rank here pass all seven
// stages. A station missing from the list counts as rank 0 and gets the short path.
TEST_F(MissionFlowTest, ThePathDependsOnTheStationsRank) {
  using St = Stage;
  struct Case {
    const char* task;
    std::vector<Stage> path;
  } cases[] = {
      {"b", {St::Read, St::Asked, St::Operation, St::Calc, St::Final}},
      {"lost", {St::Read, St::Asked, St::Operation, St::Calc, St::Final}},  // unlisted: rank 0
      {"r1", {St::Read, St::Asked, St::Data, St::Operation, St::Calc, St::Verify, St::Final}},
      {"f", {St::Read, St::Asked, St::Data, St::Operation, St::Calc, St::Verify, St::Final}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.task);
    Begin(c.task);
    std::vector<Stage> seen;
    while (Screen::DebugState() != "complete" && seen.size() < 20) {
      // A right answer may lead to the next step of the same stage, as in the several calculations
      // of "f", so a stage is noted only when it differs from the last one.
      if (seen.empty() || seen.back() != screen->Current()) seen.push_back(screen->Current());
      AnswerRight();
      // A fatal assertion inside a helper leaves only that helper. Without this check the loop
      // would go on with a broken run.
      if (HasFatalFailure()) return;
    }
    EXPECT_EQ(seen, c.path);
    EXPECT_EQ(screen->Mistakes(), 0);
    Screen::CloseIfOpen();
  }
}

TEST_F(MissionFlowTest, LaterQuestionsStartAtAskedAndSayNoStageLines) {
  Begin("multi");
  EXPECT_EQ(screen->QuestionLabel()->text, "q 1/3");
  for (int q = 0; q < 3; ++q) {
    EXPECT_EQ(screen->QuestionIndex(), q);
    // The story is read once per mission: a right Final answer leads to the next question's Asked
    // stage, skipping Read. The index counts from 0 while the label counts from 1.
    EXPECT_EQ(screen->Current(), q == 0 ? Stage::Read : Stage::Asked);
    EXPECT_EQ(screen->QuestionLabel()->text, "q " + std::to_string(q + 1) + "/3");
    PlayTo(Stage::Final);
    AnswerRight();
  }
  EXPECT_EQ(Screen::DebugState(), "complete");
}

TEST_F(MissionFlowTest, OpeningLocksTheExplorerAndClosingFreesItAndSuppressesTheWorld) {
  auto* explorer = engine::GameObject::Create("Explorer")->AddComponent<PlayerController2D>();
  Begin("b");
  EXPECT_TRUE(Screen::IsOpen());
  EXPECT_TRUE(explorer->InputLocked);
  EXPECT_EQ(engine::GameObject::Find("UI/MissionScreen/Card/Title")->GetComponent<engine::Text>()->text, "Beginner");
  EXPECT_EQ(engine::GameObject::Find("UI/MissionScreen/Card/Subtitle")->GetComponent<engine::Text>()->text, "b - Zero");
  EXPECT_TRUE(Screen::CloseIfOpen());
  // The result tells whether there was anything to close, so a second call is harmless and answers
  // false.
  EXPECT_FALSE(Screen::CloseIfOpen());
  EXPECT_FALSE(explorer->InputLocked);
  // Interaction with the world stays off for a moment after the card closes and is back within 0.4
  // seconds.
  EXPECT_TRUE(Interactable::Suppressed());
  Seconds(0.4f);
  EXPECT_FALSE(Interactable::Suppressed());
}

TEST_F(MissionFlowTest, TheSubtitleNamesAnUnlistedStationByItsId) {
  Begin("lost");
  EXPECT_EQ(engine::GameObject::Find("UI/MissionScreen/Card/Subtitle")->GetComponent<engine::Text>()->text,
            "lost - nowhere");
}

TEST_F(MissionFlowTest, UnplayableTasksAndAMissingScreenAreLoggedAndOpenNothing) {
  Begin("empty");
  Begin("nope");
  // Its second question has no steps: the card would read past them at Operation or Calc.
  Begin("nosteps");
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "[Kadiro] Task has no questions: empty"), 1);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "[Kadiro] Task has no questions: nope"), 1);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error,
                               "[Kadiro] Task has a question without steps: nosteps"), 1);
  EXPECT_FALSE(Screen::IsOpen());
  engine::GameObject::Destroy(&screen->gameObject());
  Frames(1);
  Screen::Begin("b", nullptr);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "[Kadiro] MissionScreen missing in scene"), 1);
  EXPECT_EQ(Screen::DebugState(), "closed");
  EXPECT_FALSE(Screen::DebugFlush());
}

// Each stage judged wrong once: the mistake is counted under the stage's kind, only a wrong
// calculation costs a heart, and the right answer then moves on.
TEST_F(MissionFlowTest, EveryStageJudgesAndRecordsItsOwnKindOfMistake) {
  struct Case {
    Stage stage;
    ET kind;
    int hearts;
  } cases[] = {
      {Stage::Asked, ET::Asked, 3},  {Stage::Data, ET::Data, 3},     {Stage::Operation, ET::Operation, 3},
      {Stage::Calc, ET::Calc, 2},    {Stage::Verify, ET::Verify, 3}, {Stage::Final, ET::Unit, 3},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(Screen::StageName(c.stage));
    // Gives each case its full three hearts; otherwise the one lost in Calc would carry over into
    // the Verify and Final cases.
    PlayerState::ResetStation(3);
    Begin("r1");
    PlayTo(c.stage);
    // Recorded errors add up across runs, so the check compares with the count before the answer
    // instead of a fixed number.
    const int before = Progress::Errors(c.kind);
    AnswerWrong();
    EXPECT_EQ(screen->Mistakes(), 1);
    EXPECT_EQ(Progress::Errors(c.kind), before + 1);
    EXPECT_EQ(PlayerState::Hearts(), c.hearts);
    EXPECT_EQ(Feedback(), "ms_retry");
    // A wrong answer schedules nothing here: the same stage can be answered again at once.
    EXPECT_FALSE(screen->Busy());
    EXPECT_FALSE(screen->HasPending());
    EXPECT_EQ(screen->Current(), c.stage);
    AnswerRight();
    // The check for a changed stage needs a task with a single step. With more, a right operation
    // or calculation would stay in its stage and move to the next step.
    if (c.stage != Stage::Final) {
      EXPECT_NE(screen->Current(), c.stage);
    } else {
      EXPECT_EQ(Screen::DebugState(), "complete");
    }
    Screen::CloseIfOpen();
  }
}

// A child who taps the same wrong choice again (or confirms the same cards) hears the feedback
// again but has made one mistake, not two; another wrong choice is a second one. A typed result
// is entered afresh each time, so the same wrong number costs again.
TEST_F(MissionFlowTest, TheSameWrongChoiceAgainIsOneMistakeAndAnotherWrongChoiceIsTwo) {
  struct Case {
    Stage stage;
    int afterRepeat;
  } cases[] = {{Stage::Asked, 1},  {Stage::Data, 1},  {Stage::Operation, 1},
               {Stage::Verify, 1}, {Stage::Final, 1}, {Stage::Calc, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(Screen::StageName(c.stage));
    PlayerState::ResetStation(3);
    Begin("f");
    PlayTo(c.stage);
    const auto kind = kadiro::game::missions::MissionRules::ErrorKind(c.stage);
    const int before = Progress::Errors(kind);
    AnswerWrong(0);
    screen->FeedbackLabel()->text.clear();
    AnswerWrong(0);
    EXPECT_EQ(Feedback(), "ms_retry");  // said again
    EXPECT_EQ(screen->Mistakes(), c.afterRepeat);
    EXPECT_EQ(screen->StageErrors(), c.afterRepeat);
    EXPECT_EQ(Progress::Errors(kind), before + c.afterRepeat);
    EXPECT_FALSE(screen->Busy());
    if (c.stage != Stage::Calc) {
      AnswerWrong(1);
      EXPECT_EQ(screen->Mistakes(), 2);
      EXPECT_EQ(Progress::Errors(kind), before + 2);
    }
    Screen::CloseIfOpen();
  }
  // A wrong operator counted in one step counts again in the next step.
  Begin("f");
  PlayTo(Stage::Operation);
  ASSERT_TRUE(Press("Ops/Op\u00F7"));  // step 1 is "+"
  AnswerRight();
  ASSERT_EQ(screen->StepIndex(), 1);
  ASSERT_TRUE(Press("Ops/Op\u00F7"));  // step 2 is "−"
  EXPECT_EQ(screen->Mistakes(), 2);
}

// The story can be heard wherever it is shown: on the Read stage's page and on the story panel
// of the later stages, by a button at the left end (the text's end) of each.
TEST_F(MissionFlowTest, EveryStoryPanelHasItsReadAloudButton) {
  Begin("b");
  ASSERT_NE(Node("Text/Speaker"), nullptr);
  ASSERT_TRUE(Press("Text/Speaker"));  // a task without a recording says nothing, harmlessly
  EXPECT_EQ(screen->Current(), Stage::Read);
  AnswerRight();
  auto* panel = engine::GameObject::Find("UI/MissionScreen/Card/StoryBg/Speaker");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveInHierarchy());
  EXPECT_EQ(Screen::StoryKey("10"), "story_10");
}

TEST_F(MissionFlowTest, ARightAnswerWaitsItsDelayOnRealTimeAndIgnoresFurtherTaps) {
  Begin("r1");
  PlayTo(Stage::Asked);
  engine::Time::SetTimeScale(0);  // a paused game does not hold the card up
  ASSERT_TRUE(PressLabel("Choices", "how many"));
  EXPECT_TRUE(screen->Busy());
  EXPECT_EQ(Feedback(), "ms_correct");
  EXPECT_EQ(screen->FeedbackLabel()->color, kadiro::game::missions::UiKit::Good);
  // The press itself succeeds, since the button is still there, but it is not judged and adds no
  // mistake.
  ASSERT_TRUE(PressLabel("Choices", "w1"));  // ignored while judged
  EXPECT_EQ(screen->Mistakes(), 0);
  // The two waits bracket the delay: nothing has moved after 0.65 seconds, and after 0.75 in all
  // the next stage is up.
  Seconds(0.65f);
  EXPECT_EQ(screen->Current(), Stage::Asked);
  Seconds(0.1f);
  EXPECT_EQ(screen->Current(), Stage::Data);
  EXPECT_FALSE(screen->Busy());
}

TEST_F(MissionFlowTest, TheReadButtonWorksEvenWhileJudging) {
  Begin("b");
  // Nothing is judged in Read, but the rule holds: it never checks the busy flag.
  EXPECT_TRUE(Press("Understood"));
  EXPECT_EQ(screen->Current(), Stage::Asked);
}

TEST_F(MissionFlowTest, TheAutomaticHintComesAfterOneWrongAtRankZeroTwoAtRankOneNeverLater) {
  struct Case {
    const char* task;
    int shownAfter;  // 0: never
    bool button;
  } cases[] = {{"b", 1, false}, {"r1", 2, false}, {"f", 0, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.task);
    Begin(c.task);
    PlayTo(Stage::Operation);  // three different wrong operators to give
    EXPECT_EQ(HintButtonVisible(), c.button);
    for (int wrong = 1; wrong <= 3; ++wrong) {
      AnswerWrong();
      const bool shown = c.shownAfter > 0 && wrong >= c.shownAfter;
      EXPECT_EQ(HintVisible(), shown) << "after " << wrong;
      EXPECT_EQ(screen->HintShown(), shown);
    }
    if (c.shownAfter > 0) {
      EXPECT_EQ(engine::GameObject::Find("UI/MissionScreen/Card/HintBg/Hint")
                    ->GetComponent<engine::Text>()
                    ->text,
                "hO");
    }
    AnswerRight();
    EXPECT_FALSE(HintVisible());  // a new stage hides it
    Screen::CloseIfOpen();
  }
}

TEST_F(MissionFlowTest, ABoughtHintCostsTheTasksPriceOnceAndNotWhileJudging) {
  PlayerState::AddCoins(100);
  Begin("f");  // three stars: 20 coins a hint
  PlayTo(Stage::Asked);
  ASSERT_TRUE(HintButtonVisible());
  EXPECT_EQ(kadiro::game::missions::UiKit::LabelOf(engine::GameObject::Find("UI/MissionScreen/Card/HintButton")
                                                       ->GetComponent<engine::Button>())
                ->text,
            "hint 20");
  engine::GameObject::Find("UI/MissionScreen/Card/HintButton")->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(PlayerState::Coins(), 80);
  EXPECT_TRUE(HintVisible());
  engine::GameObject::Find("UI/MissionScreen/Card/HintButton")->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(PlayerState::Coins(), 80);  // shown already

  AnswerRight();  // Data: a new stage, the hint may be bought again
  // Answered by hand because AnswerRight would also run the continuation. This way the press on
  // the hint button falls into the time while the answer is being judged.
  ASSERT_TRUE(PressLabel("Cards", "u1"));
  ASSERT_TRUE(PressLabel("Cards", "u2"));
  ASSERT_TRUE(Press("Confirm"));
  ASSERT_TRUE(screen->Busy());
  engine::GameObject::Find("UI/MissionScreen/Card/HintButton")->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(PlayerState::Coins(), 80);  // ignored while the answer is judged
  EXPECT_FALSE(HintVisible());
}

TEST_F(MissionFlowTest, AHintBoughtInOneStepStaysPaidForTheRestOfTheStage) {
  PlayerState::AddCoins(100);
  Begin("f");
  PlayTo(Stage::Operation);
  // The pointer is used again after the step changes, so this relies on the button outliving the
  // redrawing of the work area.
  auto* button = engine::GameObject::Find("UI/MissionScreen/Card/HintButton")->GetComponent<engine::Button>();
  button->Press();
  EXPECT_EQ(PlayerState::Coins(), 80);
  AnswerRight();  // next step: the panel hides, the hint stays counted as shown
  EXPECT_EQ(screen->StepIndex(), 1);
  EXPECT_FALSE(HintVisible());
  // The hint already counts as shown for this stage, so the press neither charges again nor brings
  // the panel back.
  button->Press();
  EXPECT_EQ(PlayerState::Coins(), 80);
  EXPECT_FALSE(HintVisible());
}

TEST_F(MissionFlowTest, WithoutEnoughCoinsTheHintIsRefusedInWords) {
  Begin("f");
  PlayTo(Stage::Asked);
  engine::GameObject::Find("UI/MissionScreen/Card/HintButton")->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(Feedback(), "ms_hint_no_coins");
  EXPECT_EQ(screen->FeedbackLabel()->color, kadiro::game::missions::UiKit::Bad);
  EXPECT_FALSE(HintVisible());
  // The refusal does not count as showing the hint, so it does not block a purchase later in the
  // stage.
  EXPECT_FALSE(screen->HintShown());
  EXPECT_EQ(PlayerState::Coins(), 0);
}

TEST_F(MissionFlowTest, AStageWithoutAHintHasNoButtonAndTheAutomaticHintShowsNothing) {
  Begin("nohint");
  PlayTo(Stage::Asked);
  EXPECT_FALSE(HintButtonVisible());
  // The first card is still open; beginning another task replaces the running mission.
  Begin("b");
  PlayTo(Stage::Final);
  // A wrong unit in the Final stage still counts as a mistake; there is just no text for the
  // automatic hint to show.
  AnswerWrong();  // rank 0, but the Final stage has no hint
  EXPECT_FALSE(HintVisible());
}

// Follows the hearts down and back up. Three wrong calculations take them from 3 to 0, the drill
// starts after a pause, and each solved exercise returns one. The mission then resumes at the step
// where it stopped, with the earlier steps still counted as done.
TEST_F(MissionFlowTest, HeartsOutStartsTheDrillWhichGivesThemBackAndReturnsToTheSameStep) {
  Begin("f");
  PlayTo(Stage::Calc);
  AnswerRight();  // step 0 done; step 1 is "20 − 8"
  ASSERT_EQ(screen->StepIndex(), 1);
  AnswerWrong();
  AnswerWrong();
  EXPECT_EQ(PlayerState::Hearts(), 1);
  EXPECT_EQ(Feedback(), "ms_retry");
  AnswerWrong();
  EXPECT_EQ(PlayerState::Hearts(), 0);
  EXPECT_EQ(Feedback(), "ms_hearts_out");
  EXPECT_TRUE(screen->Busy());
  Type("5!");
  EXPECT_EQ(screen->Mistakes(), 3);  // the pad is dead while the drill comes
  // The drill is not up after 1.35 seconds and is there after 1.45, so its delay lies between the
  // two.
  Seconds(1.35f);
  EXPECT_EQ(screen->RemedLeft(), 0);
  Seconds(0.1f);
  EXPECT_EQ(screen->RemedLeft(), 3);
  // The drill practises the operator of the step that was missed, here the minus of "20 − 8".
  EXPECT_EQ(screen->RemedOp(), "\u2212");
  EXPECT_EQ(StageTitle(), "ms_remed_title");
  EXPECT_EQ(Feedback(), "");
  EXPECT_FALSE(HintButtonVisible());
  EXPECT_EQ(Screen::DebugState(), "task f q0 stage Calc step 1 mistakes 3 hearts 0 remed 3");

  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Node("Work/Label")->GetComponent<engine::Text>()->text, std::to_string(i) + "/3");
    Type("999999!");  // a wrong drill answer costs and counts nothing
    EXPECT_EQ(Feedback(), "ms_retry");
    EXPECT_EQ(screen->Mistakes(), 3);
    // Exercise i starts with i - 1 hearts. The wrong entry leaves that number alone and the right
    // one raises it to i, so the third ends at 3.
    EXPECT_EQ(PlayerState::Hearts(), i - 1);
    EXPECT_EQ(screen->Entry()[0], "");
    Type(std::to_string(screen->CurrentExercise().result) + "!");
    EXPECT_EQ(PlayerState::Hearts(), i);
    EXPECT_EQ(Feedback(), "ms_heart_back");
    // Lets the pause after a solved exercise run out, so that the next exercise, or the mission's
    // own step, is on the card.
    Seconds(0.95f);
  }
  EXPECT_EQ(screen->RemedLeft(), 0);
  EXPECT_EQ(PlayerState::Hearts(), 3);
  EXPECT_EQ(screen->StepIndex(), 1);
  // The errors of the stage start again from zero, while the mission's total of 3 mistakes was not
  // raised by the wrong drill answers.
  EXPECT_EQ(screen->StageErrors(), 0);
  EXPECT_EQ(StageTitle(), "ms_title_calc");
  EXPECT_TRUE(HintButtonVisible());
  EXPECT_FALSE(screen->Busy());
  ASSERT_NE(Node("Work/Done0"), nullptr);  // the same step, the first one listed above it
  EXPECT_EQ(screen->Entry(), std::vector<std::string>{""});
  AnswerRight();
  EXPECT_EQ(screen->StepIndex(), 2);
}

TEST_F(MissionFlowTest, WithNoHeartsOnEnteringCalcTheFirstWrongAnswerStartsTheDrill) {
  // Zero hearts do not keep a mission from starting, and entering Calc does not start the drill by
  // itself; the first wrong calculation does.
  for (int i = 0; i < 3; ++i) PlayerState::LoseHeart();
  Begin("b");
  PlayTo(Stage::Calc);
  AnswerWrong();
  EXPECT_EQ(Feedback(), "ms_hearts_out");
  EXPECT_TRUE(Screen::DebugFlush());
  EXPECT_EQ(screen->RemedLeft(), 3);
  EXPECT_EQ(screen->RemedOp(), "+");
}

TEST_F(MissionFlowTest, DrillDrawsStayInsideTheirRanges) {
  using E = Screen::Exercise;
  struct Case {
    std::string op;
    // Minimum and maximum of the operator. For 2 to 20, addends stay below half the maximum, so 2
    // to 9. A difference starts from at least 12 and takes away less than that. A quotient is
    // built backwards: divisor and result are drawn and multiplied, so the division leaves no
    // remainder.
    std::pair<int, int> range;
    std::function<bool(const E&)> ok;
  } cases[] = {
      {"+", {2, 20}, [](const E& e) { return e.a >= 2 && e.a <= 9 && e.b >= 2 && e.b <= 9 && e.result == e.a + e.b; }},
      {"\u2212", {2, 20},
       [](const E& e) { return e.a >= 12 && e.a <= 20 && e.b >= 2 && e.b < e.a && e.result == e.a - e.b; }},
      {"\u00D7", {2, 20}, [](const E& e) { return e.a >= 2 && e.a <= 20 && e.b >= 2 && e.b <= 20 && e.result == e.a * e.b; }},
      {"\u00F7", {2, 20},
       [](const E& e) { return e.b >= 2 && e.b <= 20 && e.result >= 2 && e.result <= 20 && e.a == e.b * e.result; }},
      {"+", {2, 40}, [](const E& e) { return e.a >= 2 && e.a <= 19 && e.b >= 2 && e.b <= 19; }},
      // A hyphen-minus is not one of the four signs: it is drilled as an addition.
      {"-", {2, 20}, [](const E& e) { return e.a >= 2 && e.a <= 9 && e.b >= 2 && e.b <= 9 && e.result == e.a + e.b; }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.op);
    int lo = 1000, hi = -1;
    // The draws are random, so many are taken to give a value outside the bounds a fair chance to
    // appear.
    for (int i = 0; i < 2000; ++i) {
      E e = Screen::DrawExercise(c.op, c.range);
      ASSERT_TRUE(c.ok(e)) << e.a << " " << c.op << " " << e.b << " = " << e.result;
      lo = std::min(lo, e.a);
      hi = std::max(hi, e.a);
    }
    EXPECT_LT(lo, hi);  // the draws do vary
  }
  // The content's own range for the drill's operator is used.
  Begin("r1");
  PlayTo(Stage::Calc);
  // Uses up the three hearts, since the drill is reached only through wrong calculations.
  for (int i = 0; i < 3; ++i) AnswerWrong();
  ASSERT_TRUE(Screen::DebugFlush());
  auto e = screen->CurrentExercise();
  EXPECT_LE(e.a, 10);
  EXPECT_LE(e.b, 10);
}

// Whatever range reaches the drill, its sums and products are exact (no 32-bit wrap that no
// typed answer could match), never negative, and short enough to type on the pad.
TEST_F(MissionFlowTest, DrillArithmeticIsExactForAnyRange) {
  using E = Screen::Exercise;
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const std::pair<int, int> ranges[] = {
      {1, 999}, {2, 100000}, {kMin, kMax}, {kMax - 5, kMax}, {kMin, kMin + 3}};
  for (const std::string op : {"+", "\u2212", "\u00D7", "\u00F7"})
    for (const auto& range : ranges) {
      SCOPED_TRACE(op + " [" + std::to_string(range.first) + ", " + std::to_string(range.second) +
                   "]");
      for (int i = 0; i < 300; ++i) {
        const E e = Screen::DrawExercise(op, range);
        const std::int64_t a = e.a, b = e.b, r = e.result;
        const std::int64_t want = op == "+"        ? a + b
                                  : op == "\u2212" ? a - b
                                  : op == "\u00D7" ? a * b
                                                   : a / b;
        ASSERT_EQ(r, want) << a << " " << op << " " << b;
        if (op == "\u00F7") ASSERT_EQ(b * r, a);
        ASSERT_GE(b, 1);
        ASSERT_GE(r, 0);
        ASSERT_LE(std::to_string(r).size(), kadiro::game::missions::Step::PadDigits);
      }
    }
}

// The three exercises of a drill differ, a swapped pair (6 + 11 after 11 + 6) counting as the
// same; a range holding fewer than three still gives an exercise, within the range.
TEST_F(MissionFlowTest, ADrillsThreeExercisesDiffer) {
  using E = Screen::Exercise;
  auto same = [](const E& x, const E& y) {
    return (x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a);
  };
  struct Case {
    std::string op;
    std::pair<int, int> range;
  } cases[] = {
      {"+", {2, 8}}, {"\u2212", {2, 13}}, {"\u00D7", {2, 3}}, {"\u00F7", {2, 3}}, {"+", {2, 40}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op + " " + std::to_string(c.range.second));
    for (int seed = 0; seed < 200; ++seed) {
      engine::Random::Seed(static_cast<std::uint32_t>(seed));
      std::vector<E> drawn;
      for (int i = 0; i < 3; ++i) {
        E e = Screen::DrawFreshExercise(c.op, c.range, drawn);
        for (const E& d : drawn) ASSERT_FALSE(same(d, e)) << e.a << " " << e.b << " seed " << seed;
        drawn.push_back(e);
      }
    }
  }
  // "+" in (2, 8) holds three pairs ({2,2}, {2,3}, {3,3}), all found above; in (2, 6) only
  // 2 + 2: the draws give it again rather than hanging or leaving the range.
  std::vector<E> drawn;
  for (int i = 0; i < 3; ++i) drawn.push_back(Screen::DrawFreshExercise("+", {2, 6}, drawn));
  for (const E& e : drawn) EXPECT_TRUE(e.a == 2 && e.b == 2 && e.result == 4);

  // The card's drill asks three different exercises.
  for (int seed = 0; seed < 20; ++seed) {
    engine::Random::Seed(static_cast<std::uint32_t>(seed));
    PlayerState::ResetStation(3);
    Begin("r1");  // "×" drills in (2, 10)
    PlayTo(Stage::Calc);
    for (int i = 0; i < 3; ++i) AnswerWrong();
    ASSERT_TRUE(Screen::DebugFlush());
    std::vector<E> seen;
    for (int i = 0; i < 3; ++i) {
      const E e = screen->CurrentExercise();
      for (const E& d : seen) EXPECT_FALSE(same(d, e)) << e.a << " × " << e.b;
      seen.push_back(e);
      Type(std::to_string(e.result) + "!");
      ASSERT_TRUE(Screen::DebugFlush());
    }
    EXPECT_EQ(screen->RemedLeft(), 0);
    Screen::CloseIfOpen();
  }
}

TEST_F(MissionFlowTest, StarsFollowTheWrongAnswersOfTheWholeMission) {
  struct Case {
    int wrong;
    int stars;
  } cases[] = {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {5, 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.wrong);
    engine::Prefs::DeleteAll();
    Begin("b");
    PlayTo(Stage::Asked);  // two wrong choices here, three wrong operators next
    for (int i = 0; i < c.wrong; ++i) {
      if (i == 2) AnswerRight();
      AnswerWrong();
    }
    while (Screen::DebugState() != "complete") AnswerRight();
    EXPECT_EQ(Progress::Stars("b"), c.stars);
    engine::UiSystem::ForceLayout();
    float right = 1e9f;  // the first star earned is the rightmost
    for (int i = 0; i < 3; ++i) {
      auto* star = Node("Stars/Star" + std::to_string(i) + "/Image");
      ASSERT_NE(star, nullptr);
      EXPECT_EQ(star->GetComponent<engine::Image>()->color.a, i < c.stars ? 1.0f : 0.7f);
      const float x = star->GetComponent<engine::RectTransform>()->ScreenCenter().x;
      EXPECT_LT(x, right) << "star " << i;
      right = x;
    }
    Screen::CloseIfOpen();
  }
}

TEST_F(MissionFlowTest, TheFirstCompletionPaysOnceAndTellsTheStationAReplayOnlyMarksTheGiver) {
  auto* station = engine::GameObject::Create("Station")->AddComponent<StationInfo>();
  station->stationId = "s0";
  int announced = 0;
  StationInfo::Completed().Subscribe([&] { ++announced; });
  // A giver with a marker, whose done picture shows once the mission is completed.
  auto markedGiver = [](const char* name) {
    auto* g = engine::GameObject::Create(name)->AddComponent<MissionGiver>();
    g->marker = engine::GameObject::Create("Marker", &g->gameObject())->AddComponent<engine::SpriteRenderer>();
    g->markerDone = std::make_shared<engine::Sprite>();
    return g;
  };
  auto* giver = markedGiver("Giver");
  Frames(1);

  Screen::Begin("b", giver);
  task = "b";
  while (Screen::DebugState() != "complete") AnswerRight();
  EXPECT_EQ(PlayerState::Coins(), 50);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(giver->ShowsDone());
  EXPECT_EQ(Node("Coins")->GetComponent<engine::Text>()->text, "+50");
  ASSERT_TRUE(Press("Continue"));
  EXPECT_EQ(Screen::DebugState(), "closed");

  auto* giver2 = markedGiver("Giver2");
  Frames(1);
  Screen::Begin("b", giver2);
  PlayTo(Stage::Asked);
  AnswerWrong();
  while (Screen::DebugState() != "complete") AnswerRight();
  EXPECT_EQ(PlayerState::Coins(), 50);
  EXPECT_EQ(announced, 1);
  EXPECT_TRUE(giver2->ShowsDone());
  EXPECT_EQ(Progress::Stars("b"), 3);  // the better rating stays
  EXPECT_EQ(Node("Coins")->GetComponent<engine::Text>()->text, "ms_complete_replay");
}

TEST_F(MissionFlowTest, AFirstCompletionsCoinsReachTheDiskWithItsStars) {
  Screen::Begin("b", nullptr);
  task = "b";
  while (Screen::DebugState() != "complete") AnswerRight();
  // Nothing else is saved after the completion: what is on disk now is all a crash would leave.
  EXPECT_FALSE(engine::Prefs::Dirty());
  engine::Prefs::Open(data.path());
  EXPECT_EQ(Progress::Stars("b"), 3);
  EXPECT_EQ(engine::Prefs::GetInt(PlayerState::CoinsKey), 50);
}

TEST_F(MissionFlowTest, TheHandoverComesOnlyWithATurnLabelAndATeamOfTwoOrMore) {
  struct Case {
    std::vector<std::string> team;
    bool handover;
  } cases[] = {{{}, false}, {{"Amina"}, false}, {{"Amina", "Yacine"}, true}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.team.size());
    // Clears what the case before has saved. The first case saves no team and so runs without one.
    engine::Prefs::DeleteAll();
    if (!c.team.empty()) Team::Save(c.team);
    Begin("coop");
    // Without a team the label from the content, P1, is shown. With one, the members' names
    // replace it: Amina has the first question, and Yacine, if present, the second.
    const std::string first = c.team.empty() ? "P1" : c.team[0];
    EXPECT_EQ(screen->QuestionLabel()->text, "turn " + first + " 1/2");
    PlayTo(Stage::Final);
    AnswerRight();
    EXPECT_EQ(screen->QuestionIndex(), 1);
    if (c.handover) {
      ASSERT_NE(Node("Turn"), nullptr);
      EXPECT_EQ(Node("Turn")->GetComponent<engine::Text>()->text, "your turn Yacine");
      // The handover blanks the stage title and question label and hides the hint button, so
      // nothing of the next question shows until Ready is pressed.
      EXPECT_EQ(StageTitle(), "");
      EXPECT_EQ(screen->QuestionLabel()->text, "");
      EXPECT_FALSE(HintButtonVisible());
      ASSERT_TRUE(Press("Ready"));
      EXPECT_EQ(screen->QuestionLabel()->text, "turn Yacine 2/2");
    } else {
      EXPECT_EQ(Node("Turn"), nullptr);
      EXPECT_EQ(screen->QuestionLabel()->text, "turn " + first + " 2/2");
    }
    // With or without the handover, the second question opens at Asked.
    EXPECT_EQ(screen->Current(), Stage::Asked);
    Screen::CloseIfOpen();
  }
}

TEST_F(MissionFlowTest, ClosingDuringAPendingContinuationDropsItAndTheNextBeginStartsAfresh) {
  Begin("r1");
  PlayTo(Stage::Asked);
  // Leaves a recorded error behind, so that the end of the test can tell what a new run resets
  // from what it keeps.
  AnswerWrong();
  ASSERT_TRUE(PressLabel("Choices", "how many"));
  ASSERT_TRUE(screen->HasPending());
  Screen::CloseIfOpen();
  EXPECT_FALSE(screen->HasPending());
  // Longer than the delay after a right answer, so a continuation that survived the closing would
  // have run by now.
  Seconds(1);
  EXPECT_EQ(Screen::DebugState(), "closed");
  Begin("r1");
  EXPECT_EQ(Screen::DebugState(), "task r1 q0 stage Read step 0 mistakes 0 hearts 3 remed 0");
  EXPECT_EQ(Progress::Errors(ET::Asked), 1);  // what was recorded stays
}

// Automated play: the right answer of every stage, the drill's exercises and the handover's
// Ready, pressed through the card's own controls.
TEST_F(MissionFlowTest, DebugAnswerRightPlaysAMissionThroughWithoutAMistake) {
  Team::Save({"Amina", "Yacine"});
  for (const char* id : {"coop", "f"}) {
    SCOPED_TRACE(id);
    Begin(id);
    if (std::string(id) == "f") {
      PlayTo(Stage::Calc);
      for (int i = 0; i < 3; ++i) AnswerWrong();  // down to the drill
      ASSERT_TRUE(Screen::DebugFlush());
      ASSERT_EQ(screen->RemedLeft(), 3);
    }
    // Nonzero for "f", whose three wrong answers led to the drill, so the test compares with this
    // count and not with zero.
    const int before = screen->Mistakes();
    // The bound ends the loop if the automated play stops making progress.
    for (int guard = 0; guard < 60 && Screen::DebugState() != "complete"; ++guard) {
      ASSERT_TRUE(Screen::DebugAnswerRight()) << Screen::DebugState();
      // The result is not checked, because some presses, such as the one that leaves Read, act at
      // once and leave nothing to run.
      Screen::DebugFlush();
    }
    EXPECT_EQ(Screen::DebugState(), "complete");
    EXPECT_EQ(screen->Mistakes(), before);
    EXPECT_FALSE(Screen::DebugAnswerRight());  // the completion is left to the child
    Screen::CloseIfOpen();
  }
}

TEST_F(MissionFlowTest, DebugStateDescribesTheRun) {
  EXPECT_EQ(Screen::DebugState(), "closed");
  Begin("f");
  EXPECT_EQ(Screen::DebugState(), "task f q0 stage Read step 0 mistakes 0 hearts 3 remed 0");
  PlayTo(Stage::Operation);
  AnswerWrong();
  AnswerRight();
  // The wrong operation raised the mistakes but not the loss of hearts, and the right one moved to
  // step 1 within the same stage.
  EXPECT_EQ(Screen::DebugState(), "task f q0 stage Operation step 1 mistakes 1 hearts 3 remed 0");
  PlayTo(Stage::Calc);
  AnswerWrong();
  // The step counter starts again at 0 in Calc. Mistakes add up over the stages, and this one,
  // being a calculation, also costs a heart.
  EXPECT_EQ(Screen::DebugState(), "task f q0 stage Calc step 0 mistakes 2 hearts 2 remed 0");
  while (Screen::DebugState() != "complete") AnswerRight();
  Press("Continue");
  EXPECT_EQ(Screen::DebugState(), "closed");
  Begin("f");  // the last run ended on its third step; this one starts at the first
  // Step and mistakes belong to a run and start from zero, while the heart lost in the last run is
  // still missing.
  EXPECT_EQ(Screen::DebugState(), "task f q0 stage Read step 0 mistakes 0 hearts 2 remed 0");
}

}  // namespace
