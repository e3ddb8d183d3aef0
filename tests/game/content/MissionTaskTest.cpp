#include "game/content/MissionTask.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ContentTestSupport.h"
#include "game/content/ContentChecker.h"
#include "game/content/GameContent.h"
#include "game/content/MissionData.h"

namespace {

using kadiro::game::missions::GameContent;
using kadiro::game::missions::MissionData;
using kadiro::game::missions::MissionTask;
using kadiro::game::missions::RunContentCheck;

class MissionTaskTest : public kadiro::test::ContentTest {};

// One task's rating, pay and title as the mission reads them, as the offer panel reads them,
// and what the content check says of them: the two views agree on every written value, differ
// only in their defaults, and the check refuses what either would have to make up.
TEST_F(MissionTaskTest, BothViewsReadOneDeclarationAndTheCheckTellsMissingFromWritten) {
  constexpr int M = MissionTask::DefaultStars, MR = MissionTask::DefaultReward;
  constexpr int G = GameContent::Task::DefaultStars, GR = GameContent::Task::DefaultReward;
  struct Case {
    const char* fields;           // inside the task object
    int stars, reward;            // the mission's view
    int shownStars, shownReward;  // the offer panel's view
    const char* title;            // in both views
    bool starsRefused, rewardRefused;
  } cases[] = {
      {R"("stars": 2, "reward_coins": 70, "title": "T")", 2, 70, 2, 70, "T", false, false},
      {R"("title": "T")", M, MR, G, GR, "T", true, true},
      {R"("stars": "3", "reward_coins": "80", "title": 12)", 3, 80, 3, 80, "12", false, false},
      {R"("stars": 2.7, "reward_coins": 0, "title": true)", 2, 0, 2, 0, "", false, false},
      {R"("stars": null, "reward_coins": null, "title": null)", M, MR, G, GR, "", true, true},
      {R"("stars": [2], "reward_coins": {"n": 5}, "title": ["T"])", M, MR, G, GR, "", true, true},
      {R"("stars": "two", "reward_coins": 5)", M, 5, G, 5, "", true, false},
      {R"("stars": 4, "reward_coins": -5)", 4, -5, 4, -5, "", true, true},
      {R"("stars": 0, "reward_coins": 1)", 0, 1, 0, 1, "", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string content =
        std::string(
            R"({"stations": [{"id": "s"}], "tasks": [{"id": "t", "station": "s", "domain": "add", )") +
        c.fields +
        R"(, "questions": [{"asked": {"correct": "ok"}, "steps": [{"a": "1", "op": "+", "b": "1",
            "result": "2"}], "verify": {"options": ["2"]}, "unit": "u"}]}]})";
    UseFiles(content, R"({"items": []})");
    auto task = MissionData::Get("t");
    const GameContent::Task* shown = GameContent::GetTask("t");
    ASSERT_TRUE(task);
    ASSERT_TRUE(shown);
    EXPECT_EQ(task->stars, c.stars);
    EXPECT_EQ(task->reward, c.reward);
    EXPECT_EQ(shown->stars, c.shownStars);
    EXPECT_EQ(shown->reward_coins, c.shownReward);
    EXPECT_EQ(task->title, c.title);
    EXPECT_EQ(shown->title, c.title);

    std::ostringstream out;
    RunContentCheck(assets.path(), out);
    const std::string report = out.str();
    EXPECT_EQ(report.find("task t: \"stars\" must be 1, 2 or 3") != std::string::npos,
              c.starsRefused);
    EXPECT_EQ(report.find("task t: \"reward_coins\" must be a whole number") != std::string::npos,
              c.rewardRefused);
  }
}

// The nested parts of a question map onto its flat fields, and hints read as a map of texts.
TEST_F(MissionTaskTest, QuestionFieldsNestedInTheFileAreReadIntoTheirPlaces) {
  UseFiles(R"({"tasks": [{"id": "t", "questions": [
      {"asked": {"correct": "c", "wrong": ["w", 3, false]}, "data": {"useful": ["u"], "extra": "x"},
       "hints": {"asked": "h", "calc": 4, "data": [1]}, "verify": "odd",
       "steps": [{"a": "1", "op": "+", "b": "2", "result": "3"}, "odd"]},
      "odd"]}]})");
  auto task = MissionData::Get("t");
  ASSERT_TRUE(task);
  ASSERT_EQ(task->questions.size(), 2u);
  const auto& q = task->questions[0];
  EXPECT_EQ(q.askedCorrect, "c");
  EXPECT_EQ(q.askedWrong, (std::vector<std::string>{"w", "3", ""}));
  EXPECT_EQ(q.useful, (std::vector<std::string>{"u"}));
  EXPECT_TRUE(q.extra.empty());  // a text where a list belongs reads as absent
  EXPECT_EQ(q.Hint("asked"), "h");
  EXPECT_EQ(q.Hint("calc"), "4");
  EXPECT_EQ(q.Hint("data"), "");
  EXPECT_EQ(q.verify.correct, 0);
  EXPECT_TRUE(q.verify.options.empty());
  ASSERT_EQ(q.steps.size(), 2u);
  EXPECT_EQ(q.steps[0].result, "3");
  EXPECT_EQ(q.steps[1].result, "");
  EXPECT_TRUE(task->questions[1].steps.empty());
}

}  // namespace
