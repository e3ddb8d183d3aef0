#include "game/content/MissionData.h"

#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/core/Log.h"

namespace {

using kadiro::game::missions::MiniJson;
using kadiro::game::missions::MissionData;

// Shared by the test that expects this message once and the one that expects it not at all, so
// both count the same text.
constexpr const char* kMissing = "[Kadiro] Missing Resources/Content/kadiro_content.json";

class MissionDataTest : public kadiro::test::ContentTest {
 protected:
  void SetUp() override {
    // The override hides the base version, which therefore has to be called explicitly.
    ContentTest::SetUp();
    UseFixture("missions");
  }
};

TEST_F(MissionDataTest, TaskFieldsAndDefaults) {
  auto t2 = MissionData::Get("t2");
  // ASSERT rather than EXPECT, because the lines below dereference the pointer and a null one
  // would crash the run.
  ASSERT_TRUE(t2);
  EXPECT_EQ(t2->stars, 3);
  EXPECT_EQ(t2->reward, 80);  // an integer written as text
  EXPECT_EQ(t2->title, "");
  ASSERT_EQ(t2->questions.size(), 4u);  // an element that is no object reads as an empty question
  EXPECT_EQ(t2->questions[0].verify.correct, 1);

  // A later task with the same id wins the lookup: it has no stars or reward of its own.
  auto t1 = MissionData::Get("t1");
  ASSERT_TRUE(t1);
  EXPECT_EQ(t1->title, "Second t1");
  // These are the defaults for a task that gives no stars or reward: 2 and 50.
  EXPECT_EQ(t1->stars, 2);
  EXPECT_EQ(t1->reward, 50);

  EXPECT_EQ(MissionData::Get("nope"), nullptr);
}

TEST_F(MissionDataTest, QuestionFields) {
  // Taken from the station list because Get("t1") answers with the later task of that id and
  // cannot reach this one.
  auto first = MissionData::OfStation("s0").at(0);
  EXPECT_EQ(first->title, "First t1");
  EXPECT_EQ(first->mode, "solo");
  EXPECT_EQ(first->domain, "add+sub");
  EXPECT_EQ(first->text, "Story");
  const auto& q = first->questions.at(0);
  EXPECT_EQ(q.askedCorrect, "right");
  EXPECT_EQ(q.askedWrong, (std::vector<std::string>{"w1", "2"}));
  EXPECT_EQ(q.useful, (std::vector<std::string>{"u"}));
  EXPECT_EQ(q.extra, (std::vector<std::string>{"e1", "e2"}));
  EXPECT_EQ(q.operations, (std::vector<std::string>{"×"}));
  ASSERT_EQ(q.steps.size(), 1u);
  EXPECT_EQ(q.steps[0].label, "L");
  EXPECT_EQ(q.steps[0].a, "12");  // numbers are held as their text
  EXPECT_EQ(q.steps[0].b, "2.5");
  EXPECT_EQ(q.steps[0].op, "×");
  EXPECT_TRUE(q.steps[0].IsTime());
  EXPECT_EQ(q.verify.question, "Q?");
  EXPECT_EQ(q.verify.options, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(q.verify.correct, 0);
  EXPECT_EQ(q.finalSentence, "Done.");
  EXPECT_EQ(q.unit, "kg");
  EXPECT_EQ(q.turnLabel, "P2");
  EXPECT_EQ(q.Hint("asked"), "look");
  EXPECT_EQ(q.Hint("calc"), "3");
  EXPECT_EQ(q.Hint("verify"), "");

  auto second = MissionData::OfStation("s0").at(1);
  // "730" might pass for half past seven, but it is treated as a plain number.
  EXPECT_EQ(second->questions.at(0).steps.at(0).result, "730");
  EXPECT_FALSE(second->questions.at(0).steps.at(0).IsTime());
  EXPECT_EQ(second->questions.at(0).steps.at(0).a, "");  // absent operand
}

// Get keeps one task per id, while the station list keeps both tasks named t1, in file order.
TEST_F(MissionDataTest, StationListsKeepFileOrderAndDuplicates) {
  auto s0 = MissionData::OfStation("s0");
  ASSERT_EQ(s0.size(), 2u);
  EXPECT_EQ(s0[0]->title, "First t1");
  EXPECT_EQ(s0[1]->title, "Second t1");
  EXPECT_EQ(MissionData::OfStation("s1").size(), 1u);
  // s2 has a rank, as the Ranks test shows, but no tasks. Its list is simply empty, just as for an
  // unknown id.
  EXPECT_TRUE(MissionData::OfStation("s2").empty());
  EXPECT_TRUE(MissionData::OfStation("S0").empty());  // ids compare case-sensitively
}

// A rank is the station's zero-based place in the file. An unknown station also gets 0, so the
// result cannot tell it apart from the first one.
TEST_F(MissionDataTest, Ranks) {
  struct Case {
    const char* station;
    int rank;
  } cases[] = {
      {"s0", 0}, {"s2", 2}, {"s1", 3} /* a repeated id keeps the later place */, {"unknown", 0}};
  for (const auto& c : cases) EXPECT_EQ(MissionData::RankOf(c.station), c.rank) << c.station;
}

// The price is looked up by star count. The entry named "3.0" is not found for 3, which therefore
// costs the default 20, as it does when the file is missing.
TEST_F(MissionDataTest, HintPrices) {
  struct Case {
    int stars, price;
  } cases[] = {{2, 15}, {4, 30}, {3, 20} /* "3.0" is no integer name */, {1, 20}, {5, 0}};
  for (const auto& c : cases) EXPECT_EQ(MissionData::HintCost(c.stars), c.price) << c.stars;
}

// An entry counts only if it is a list of exactly two numbers, the minimum and the maximum.
// Otherwise the default of 2 to 20 stands.
TEST_F(MissionDataTest, DrillRanges) {
  using R = std::pair<int, int>;
  EXPECT_EQ(MissionData::Range("+"), R(3, 40));
  EXPECT_EQ(MissionData::Range("÷"), R(5, 12));
  EXPECT_EQ(MissionData::Range("−"), R(2, 20));  // three numbers: skipped
  EXPECT_EQ(MissionData::Range("×"), R(2, 20));  // not a list
  EXPECT_EQ(MissionData::Range("-"), R(2, 20));  // a hyphen is not the minus sign
}

// A range the drill cannot take as written is held to its ends (no zero divisor, products the
// pad can hold) with a line saying so; ends that cross keep the default.
TEST_F(MissionDataTest, DrillRangesAreHeldToTheDrillsEnds) {
  using R = std::pair<int, int>;
  struct Case {
    const char* written;
    R range;
    const char* line;  // logged, or null
  } cases[] = {
      {"[2, 40]", {2, 40}, nullptr},
      {"[1, 999]", {1, 999}, nullptr},
      {"[2, 100000]", {2, 999}, "[Kadiro] Drill range for × [2, 100000] held to [2, 999]"},
      {"[0, 10]", {1, 10}, "[Kadiro] Drill range for × [0, 10] held to [1, 10]"},
      {"[-7, 1e12]", {1, 999}, "[Kadiro] Drill range for × [-7, 1000000000000] held to [1, 999]"},
      {"[\"3\", \"5000\"]", {3, 999}, "[Kadiro] Drill range for × [3, 5000] held to [3, 999]"},
      {"[4000, 5000]", {999, 999}, "[Kadiro] Drill range for × [4000, 5000] held to [999, 999]"},
      {"[50, 3]", {2, 20}, "[Kadiro] Drill range for × [50, 3] is backwards: not used"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    engine::Log::Clear();
    UseFiles(std::string(R"({"remediation": {"ranges": {"×": )") + c.written + "}}}");
    EXPECT_EQ(MissionData::Range("×"), c.range);
    if (c.line)
      EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, c.line), 1);
    else
      EXPECT_FALSE(engine::Log::Contains("Drill range"));
  }
}

// The order follows the file, not the alphabet, which would put g first.
TEST_F(MissionDataTest, UnitsAreDistinctInOrderOfFirstUse) {
  EXPECT_EQ(MissionData::Units(), (std::vector<std::string>{"kg", "m", "g"}));
}

TEST_F(MissionDataTest, MissingFileLogsOnceAndAnswersDefaults) {
  UseFiles("");
  EXPECT_EQ(MissionData::Get("t1"), nullptr);
  EXPECT_TRUE(MissionData::OfStation("s0").empty());
  EXPECT_EQ(MissionData::RankOf("s2"), 0);
  EXPECT_EQ(MissionData::HintCost(2), 20);
  EXPECT_EQ(MissionData::Range("+"), (std::pair<int, int>(2, 20)));
  EXPECT_TRUE(MissionData::Units().empty());
  // Six lookups ran above but one line was logged: the failed first read counts as the load and is
  // not tried again.
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, kMissing), 1);
}

TEST_F(MissionDataTest, MalformedFileFailsTheFirstLookupOnlyAndStaysEmpty) {
  UseFiles(R"({"tasks": [ {"id": "a"} "oops" ]})");
  // The comma between the two elements is missing. The well-formed task before the error is not
  // kept either, which is why the second lookup finds nothing.
  EXPECT_THROW(MissionData::Get("a"), MiniJson::FormatError);
  EXPECT_EQ(MissionData::Get("a"), nullptr);  // loaded, empty, not read again
  EXPECT_EQ(MissionData::RankOf("x"), 0);
  EXPECT_EQ(engine::Log::Count(kMissing), 0);
}

TEST_F(MissionDataTest, ResetStaticsReadsTheFileAgain) {
  // This lookup loads the fixture, so there is content in memory for the next line to discard.
  EXPECT_TRUE(MissionData::Get("t2"));
  UseFiles(R"({"tasks": [ {"id": "new"} ]})");  // runs the start hooks
  EXPECT_FALSE(MissionData::Get("t2"));
  EXPECT_TRUE(MissionData::Get("new"));
}

}  // namespace
