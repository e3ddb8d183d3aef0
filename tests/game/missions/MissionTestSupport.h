/*
 * Lets a case play a whole mission without knowing its layout or answers. SetUp loads the content
 * and texts below, then builds the canvas and the screen; Begin opens a task and remembers its id.
 * The answer helpers look up the current question in MissionData by that id and the screen's
 * question index, so they press what the content calls right or wrong. PlayTo repeats right
 * answers to reach a stage, and the small readers return what the card shows.
 */
#pragma once
// A headless station for mission cases: a canvas holding the mission screen, a small content
// file whose answers the cases know, and a text table with a few placeholders so that what the
// card says can be checked. Answers are given by pressing the card's own buttons.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../content/ContentTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/missions/MissionScreen.h"
#include "game/state/PlayerState.h"
#include "game/ui/UiKit.h"

namespace kadiro::test {

// Ranks: s0 = 0 (beginner path), s1 = 1, s2 = 2, s3 = 3.
inline constexpr std::string_view MissionContent = R"({
 "stations": [{"id": "s0", "name": "Zero"}, {"id": "s1", "name": "One"},
              {"id": "s2", "name": "Two"}, {"id": "s3", "name": "Three"}],
 "hint_cost": {"1": 10, "2": 15, "3": 20},
 "remediation": {"ranges": {"×": [2, 10]}},
 "tasks": [
  {"id": "b", "station": "s0", "title": "Beginner", "stars": 1, "reward_coins": 50, "text": "story b",
   "questions": [{
     "asked": {"correct": "how many", "wrong": ["w1", "w2"]},
     "data": {"useful": ["u1", "u2"], "extra": ["x1"]},
     "steps": [{"label": "add", "a": "2", "op": "+", "b": "3", "result": "5"}],
     "verify": {"question": "check: 5 − 3 = ؟", "options": ["2", "3"], "correct": 0},
     "final_sentence": "five", "unit": "dates",
     "hints": {"asked": "hA", "data": "hD", "operation": "hO", "calc": "hC"}}]},
  {"id": "r1", "station": "s1", "title": "Rank one", "stars": 2, "reward_coins": 60, "text": "story r1",
   "questions": [{
     "asked": {"correct": "how many", "wrong": ["w1"]},
     "data": {"useful": ["u1"], "extra": ["x1", "x2"]},
     "steps": [{"label": "times", "a": "4", "op": "×", "b": "3", "result": "12"}],
     "verify": {"question": "is it right", "options": ["yes", "no"], "correct": 0},
     "final_sentence": "twelve", "unit": "km",
     "hints": {"asked": "hA", "data": "hD", "operation": "hO", "calc": "hC"}}]},
  {"id": "f", "station": "s2", "title": "Full", "stars": 3, "reward_coins": 90, "text": "story f",
   "questions": [{
     "asked": {"correct": "the time", "wrong": ["w1", "w2", "w3"]},
     "data": {"useful": ["u1", "u2"], "extra": ["x1", "x2"]},
     "steps": [{"label": "first", "a": "6:30", "op": "+", "b": "1:15", "result": "7:45"},
               {"label": "second", "a": "20", "op": "−", "b": "8", "result": "12"},
               {"label": "الخطوة الأخيرة", "a": "12", "op": "÷", "b": "4", "result": "3"}],
     "verify": {"question": "check: 7:45 − 1:15 = ؟", "options": ["6:30", "5:30", "6:15"], "correct": 0},
     "final_sentence": "done", "unit": "morning",
     "hints": {"asked": "hA", "data": "hD", "operation": "hO", "calc": "hC"}}]},
  {"id": "nohint", "station": "s3", "title": "No hints", "stars": 2, "reward_coins": 10, "text": "t",
   "questions": [{
     "asked": {"correct": "c", "wrong": ["w"]},
     "data": {"useful": ["u"], "extra": []},
     "steps": [{"label": "l", "a": "1", "op": "+", "b": "1", "result": "2"}],
     "verify": {"question": "q", "options": ["o"], "correct": 0},
     "final_sentence": "s", "unit": "dates"}]},
  {"id": "multi", "station": "s1", "title": "Three questions", "stars": 1, "reward_coins": 30, "text": "t",
   "questions": [
    {"asked": {"correct": "c", "wrong": ["w"]}, "data": {"useful": ["u"], "extra": ["x"]},
     "steps": [{"label": "l", "a": "1", "op": "+", "b": "1", "result": "2"}],
     "verify": {"question": "q", "options": ["o", "p"], "correct": 0}, "final_sentence": "s", "unit": "dates"},
    {"asked": {"correct": "c", "wrong": ["w"]}, "data": {"useful": ["u"], "extra": ["x"]},
     "steps": [{"label": "l", "a": "2", "op": "+", "b": "2", "result": "4"}],
     "verify": {"question": "q", "options": ["o", "p"], "correct": 0}, "final_sentence": "s", "unit": "dates"},
    {"asked": {"correct": "c", "wrong": ["w"]}, "data": {"useful": ["u"], "extra": ["x"]},
     "steps": [{"label": "l", "a": "3", "op": "+", "b": "3", "result": "6"}],
     "verify": {"question": "q", "options": ["o", "p"], "correct": 0}, "final_sentence": "s", "unit": "dates"}]},
  {"id": "coop", "station": "s3", "title": "Team", "stars": 3, "reward_coins": 100, "text": "t",
   "questions": [
    {"asked": {"correct": "c", "wrong": ["w"]}, "data": {"useful": ["u"], "extra": ["x"]},
     "steps": [{"label": "l", "a": "1", "op": "+", "b": "1", "result": "2"}],
     "verify": {"question": "q", "options": ["o", "p"], "correct": 0}, "final_sentence": "s",
     "unit": "dates", "turn_label": "player 1"},
    {"asked": {"correct": "c", "wrong": ["w"]}, "data": {"useful": ["u"], "extra": ["x"]},
     "steps": [{"label": "l", "a": "2", "op": "+", "b": "2", "result": "4"}],
     "verify": {"question": "q", "options": ["o", "p"], "correct": 0}, "final_sentence": "s",
     "unit": "dates", "turn_label": "player 2"}]},
  {"id": "badtime", "station": "s2", "title": "Broken time", "stars": 1, "reward_coins": 10, "text": "t",
   "questions": [{"asked": {"correct": "c", "wrong": ["w"]}, "data": {"useful": ["u"], "extra": []},
     "steps": [{"label": "l", "a": "1:00", "op": "+", "b": "1:00", "result": "2:3x"}],
     "verify": {"question": "q", "options": ["o"], "correct": 0}, "final_sentence": "s", "unit": "dates"}]},
  {"id": "zeros", "station": "s2", "title": "Written with a zero", "stars": 1, "reward_coins": 10, "text": "t",
   "questions": [{"asked": {"correct": "c", "wrong": ["w"]}, "data": {"useful": ["u"], "extra": []},
     "steps": [{"label": "l", "a": "1", "op": "+", "b": "6", "result": "07"}],
     "verify": {"question": "q", "options": ["o"], "correct": 0}, "final_sentence": "s", "unit": "dates"}]},
  {"id": "empty", "station": "s1", "title": "No questions", "questions": []},
  {"id": "nosteps", "station": "s2", "title": "Second question without steps", "stars": 1, "text": "t",
   "questions": [{"asked": {"correct": "c", "wrong": ["w"]}, "data": {"useful": ["u"], "extra": []},
     "steps": [{"label": "l", "a": "1", "op": "+", "b": "1", "result": "2"}],
     "verify": {"question": "q", "options": ["o"], "correct": 0}, "final_sentence": "s", "unit": "km"},
    {"asked": {"correct": "c", "wrong": ["w"]}, "data": {"useful": ["u"], "extra": []}, "steps": [],
     "verify": {"question": "q", "options": ["o"], "correct": 0}, "final_sentence": "s", "unit": "km"}]},
  {"id": "lost", "station": "nowhere", "title": "Unlisted station", "stars": 1, "text": "t",
   "questions": [{"asked": {"correct": "c", "wrong": []}, "data": {"useful": ["u"], "extra": []},
     "steps": [{"label": "l", "a": "1", "op": "+", "b": "1", "result": "2"}],
     "final_sentence": "s", "unit": "km"}]}
 ]})";

// A key left out of this table is shown as the key itself, and cases rely on that: one expects the
// feedback to read "ms_retry". Adding such a key here changes what they see.
inline constexpr std::string_view MissionTexts = R"({"items": [
  {"key": "mission_header", "value": "{0} - {1}"},
  {"key": "ms_turn", "value": "turn {0} {1}/{2}"},
  {"key": "ms_your_turn", "value": "your turn {0}"},
  {"key": "ms_question_of", "value": "q {0}/{1}"},
  {"key": "ms_hint_button", "value": "hint {0}"},
  {"key": "ms_step", "value": "step {0}: {1}"},
  {"key": "ms_step_done", "value": "s{0} {1}"},
  {"key": "ms_final_answer", "value": "answer {0}"},
  {"key": "ms_complete_coins", "value": "+{0}"},
  {"key": "ms_remed_progress", "value": "{0}/3"},
  {"key": "team_player_1", "value": "P1"}
]})";

// The finders and press helpers return null, false or an empty list when something is absent, so a
// case can test for absence. The answer helpers use ASSERT, which leaves only the helper: the
// calling case carries on after such a failure.
class MissionTest : public ContentTest {
 protected:
  using Screen = game::missions::MissionScreen;
  using Stage = Screen::Stage;

  // The order matters: the base class first, then the files, so that the screen finds its content,
  // then the canvas before the screen that hangs under it. The closing frame lets the screen start
  // before a case calls Begin.
  void SetUp() override {
    ContentTest::SetUp();
    UseFiles(MissionContent, MissionTexts);
    // A fixed size keeps layout checks independent of the machine they run on.
    engine::UiSystem::SetScreenSize({1920, 1080});
    auto* canvasObj = engine::GameObject::Create("UI");
    canvasObj->AddComponent<engine::RectTransform>();
    canvasObj->AddComponent<engine::Canvas>();
    auto* node = engine::GameObject::Create("MissionScreen", canvasObj);
    node->AddComponent<engine::RectTransform>();
    screen = node->AddComponent<Screen>();
    Frames(1);
  }
  void TearDown() override {
    // The screen size is static and would outlast this fixture, so it is set back to zero for the
    // tests that follow.
    engine::UiSystem::SetScreenSize({0, 0});
    ContentTest::TearDown();
  }

  // Paths given to the helpers below start from this node, not from the screen or the canvas.
  engine::GameObject* Content() const { return &screen->ContentArea()->gameObject(); }
  // The active node at a path under the stage area, or null.
  engine::GameObject* Node(std::string_view path) const {
    // A node marked for destruction can still be found for a while, so it is treated as absent,
    // like a hidden one; otherwise a case could press a button of a stage already left.
    auto* g = Content()->FindChild(path);
    return g && g->ActiveInHierarchy() && !g->IsDestroying() ? g : nullptr;
  }
  // Every live button directly under `parentPath` (in the stage area).
  std::vector<engine::Button*> Buttons(std::string_view parentPath) const {
    // The buttons come in child order, which PressLabel and the wrong units in AnswerWrong depend
    // on.
    std::vector<engine::Button*> out;
    // An empty path means the stage area itself. A missing or hidden parent gives an empty list,
    // not a failure.
    auto* parent = parentPath.empty() ? Content() : Node(parentPath);
    if (!parent) return out;
    for (auto& ch : parent->Children())
      if (!ch->IsDestroying())
        if (auto* b = ch->GetComponent<engine::Button>()) out.push_back(b);
    return out;
  }
  // A button without a label reads as empty text, so callers can compare without a null check.
  static std::string LabelText(engine::Button* b) {
    auto* t = game::missions::UiKit::LabelOf(b);
    return t ? t->text : std::string();
  }
  // Presses the button at `path` in the stage area; false when there is none.
  bool Press(std::string_view path) {
    // True means that a button was found and pressed, not that the card accepted the answer; check
    // the state or the feedback for that.
    auto* g = Node(path);
    auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
    if (!b) return false;
    b->Press();
    return true;
  }
  // Presses the first button under `parentPath` whose label reads `label`.
  bool PressLabel(std::string_view parentPath, const std::string& label) {
    for (auto* b : Buttons(parentPath))
      if (LabelText(b) == label) {
        // Returns right after the press, since a press may change the stage and with it the
        // buttons in the list. If two labels are equal, the first child wins.
        b->Press();
        return true;
      }
    return false;
  }
  // Types on the pad: digits, "<" for erase, "!" for confirm, "|" to tap the second box.
  void Type(std::string_view keys) {
    // Goes byte by byte, so the keys must be plain ASCII; that is why erase, whose node is named
    // by a wider character, is written "<". For example "7|45!" presses K7, Box1, K4, K5 and KOK.
    // Results of the presses are dropped, so a key missing from the pad types nothing.
    for (char c : keys) {
      if (c == '<') Press("Pad/K\u232B");
      else if (c == '!') Press("Pad/KOK");
      else if (c == '|') Press("Work/Equation/Box1");
      else Press(std::string("Pad/K") + c);
    }
  }
  std::string Feedback() const { return screen->FeedbackLabel()->text; }
  std::string StageTitle() const { return screen->StageTitleLabel()->text; }
  // Looks at the panel's own switch only, not at whether its parents are shown.
  bool HintVisible() const { return screen->HintPanel()->ActiveSelf(); }
  bool HintButtonVisible() const { return screen->HintButton()->ActiveSelf(); }

  // The right answer of the current stage, and the continuation run at once.
  void AnswerRight() {
    const auto& q = Question();
    switch (screen->Current()) {
      // Read moves on with the press itself and returns before the flush at the end, which expects
      // a continuation to be waiting.
      case Stage::Read: ASSERT_TRUE(Press("Understood")); return;
      case Stage::Asked: ASSERT_TRUE(PressLabel("Choices", q.askedCorrect)); break;
      case Stage::Data:
        // Presses the cards whose text is in the useful list and leaves the others alone: in task
        // "f" that is u1 and u2, not x1 or x2. Only Confirm submits the choice.
        for (auto* b : Buttons("Cards"))
          for (auto& u : q.useful)
            if (LabelText(b) == u) b->Press();
        ASSERT_TRUE(Press("Confirm"));
        break;
      case Stage::Operation:
        // The operator buttons are named by their sign. The step index matters because a question
        // can have several steps: task "f" wants +, then −, then ÷.
        ASSERT_TRUE(Press("Ops/Op" + q.steps[static_cast<size_t>(screen->StepIndex())].op));
        break;
      case Stage::Calc: {
        // Works on a copy, because a clock time is rewritten for Type: "7:45" has its colon at 1
        // and becomes "7|45", typed as "7|45!". A plain "12" is typed as "12!".
        std::string r = q.steps[static_cast<size_t>(screen->StepIndex())].result;
        auto colon = r.find(':');
        if (colon != std::string::npos) r = r.substr(0, colon) + "|" + r.substr(colon + 1);
        Type(r + "!");
        break;
      }
      case Stage::Verify:
        // The index is used as it stands, so the question needs a correct option inside its list.
        ASSERT_TRUE(PressLabel("Choices", q.verify.options[static_cast<size_t>(q.verify.correct)]));
        break;
      case Stage::Final:
        // The unit is followed at once by Continue, without a flush. After the last question this
        // leads to the completion card, whose own Continue is left for the case to press.
        ASSERT_TRUE(PressLabel("Units", q.unit));
        ASSERT_TRUE(Press("Continue"));
        return;
    }
    // The step after a right answer normally waits; this runs it now, and fails if nothing was
    // waiting, which would mean the answer was not accepted.
    ASSERT_TRUE(Screen::DebugFlush());
  }
  // A wrong answer of the current stage (never in Read), one not given yet in this stage or
  // step while there are such (a choice given again is not a new mistake): the n-th wrong
  // choice, n being the mistakes counted so far here.
  void AnswerWrong(int nth = -1) {
    const auto& q = Question();
    // Pass nth to choose a particular wrong answer, such as the same one twice. Left at -1, it
    // follows the mistakes counted in this stage. Unlike AnswerRight, nothing is flushed
    // afterwards.
    const auto n = static_cast<size_t>(nth >= 0 ? nth : screen->StageErrors());
    switch (screen->Current()) {
      case Stage::Read: FAIL() << "Read has no wrong answer"; return;
      case Stage::Asked:
        // The index wraps round: with w1, w2 and w3, n = 0, 1, 2 gives each in turn and n = 3
        // gives w1 again.
        ASSERT_TRUE(PressLabel("Choices", q.askedWrong.at(n % q.askedWrong.size())));
        return;
      // At n = 0 the extra cards are not touched, so a first mistake also works for tasks such as
      // "nohint" that have none. After that n = 1 presses the first extra card and n = 2 the
      // second.
      case Stage::Data:
        // Nothing picked, then one distractor more each time.
        if (n > 0) ASSERT_TRUE(PressLabel("Cards", q.extra.at((n - 1) % q.extra.size())));
        ASSERT_TRUE(Press("Confirm"));
        return;
      case Stage::Operation: {
        const auto& op = q.steps[static_cast<size_t>(screen->StepIndex())].op;
        // Built from the screen's own operator list, so every entry has a button to press.
        std::vector<std::string> wrong;
        for (const auto& o : Screen::Ops)
          if (o != op) wrong.push_back(o);
        ASSERT_TRUE(Press("Ops/Op" + wrong[n % wrong.size()]));
        return;
      }
      case Stage::Calc:
        // No result in MissionContent contains a 9, so the entry is wrong however many digits the
        // pad keeps. The count n plays no part: each call types the same thing.
        Type(q.steps[static_cast<size_t>(screen->StepIndex())].IsTime() ? "99|99!" : "999999!");
        return;
      case Stage::Verify: {
        std::vector<std::string> wrong;
        // An option is wrong by its position, not its text; the cast is there because the correct
        // index is signed.
        for (size_t i = 0; i < q.verify.options.size(); ++i)
          if (static_cast<std::int32_t>(i) != q.verify.correct)
            wrong.push_back(q.verify.options[i]);
        // Some tasks, such as "nohint", offer a single option. The assert leaves the helper before
        // the modulo below would divide by zero.
        ASSERT_FALSE(wrong.empty()) << "no wrong option";
        ASSERT_TRUE(PressLabel("Choices", wrong[n % wrong.size()]));
        return;
      }
      case Stage::Final: {
        // The content names only the right unit, so the wrong ones are gathered from the buttons
        // the card is showing.
        std::vector<engine::Button*> wrong;
        for (auto* b : Buttons("Units"))
          if (LabelText(b) != q.unit) wrong.push_back(b);
        ASSERT_FALSE(wrong.empty()) << "no wrong unit";
        wrong[n % wrong.size()]->Press();
        return;
      }
    }
  }
  const game::missions::Question& Question() const {
    // Needs a task opened through Begin with an id that is in the content. The question is looked
    // up again on each call, so it follows the screen from one question to the next.
    return game::missions::MissionData::Get(task)->questions.at(static_cast<size_t>(screen->QuestionIndex()));
  }
  void Begin(const std::string& id) {
    // Starting a task some other way, such as from the board's button, leaves this id unset or
    // stale, and the answer helpers would then look up the wrong question.
    task = id;
    Screen::Begin(id, nullptr);
  }
  // Plays right answers until the screen reaches `stage` (of the current question).
  void PlayTo(Stage stage) {
    // Presses nothing if the stage is already showing, so to reach the same stage of the next
    // question, answer once first. The limit turns a stuck screen into a failure instead of an
    // endless loop; "multi", with three questions of at most seven stages, needs no more than 21
    // answers.
    for (int guard = 0; guard < 40 && screen->Current() != stage; ++guard) AnswerRight();
    ASSERT_EQ(screen->Current(), stage);
  }

  // Belongs to its node in the scene, not to the fixture; set in SetUp.
  Screen* screen = nullptr;
  // The id given to Begin, read by Question.
  std::string task;
};

}  // namespace kadiro::test
