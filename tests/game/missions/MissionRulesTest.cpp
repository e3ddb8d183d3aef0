/*
 * Checks the MissionRules functions directly, with no scene, canvas or content file. Each test
 * walks a table of cases, and each row is judged on its own. Together the tables pin how a typed
 * entry, a check option and a set of picked cards are judged, and how a station's rank or a stage
 * selects hints, the path and the kind of mistake.
 */
#include "game/missions/MissionRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using kadiro::game::missions::MissionRules;
using kadiro::game::missions::Progress;
using kadiro::game::missions::Verify;
using Stage = MissionRules::Stage;
using V = MissionRules::Verdict;
using Texts = std::vector<std::string>;

// The entry has one text per pad box, and a result with a colon needs two. The order of the checks
// shows in the last rows: "7" with empty minutes against "x:30" is Wrong because the typed parts
// are looked at first, and 6:30 against "7:xx" is Wrong because the hours already differ before
// the broken minutes matter.
TEST(MissionRulesTest, ThePadsEntryAgainstAStepsResult) {
  struct Case {
    Texts entry;
    const char* expected;
    V verdict;
  } cases[] = {
      {{"15"}, "15", V::Right},
      {{"015"}, "15", V::Right},  // leading zeros typed are the same number
      {{"15"}, "015", V::Wrong},  // a result written with a zero is never met
      {{"16"}, "15", V::Wrong},
      {{""}, "15", V::Wrong},
      {{}, "15", V::Wrong},
      {{"1a"}, "1", V::Wrong},
      {{"-5"}, "-5", V::Wrong},                    // the pad has no sign
      {{"99999999999"}, "99999999999", V::Wrong},  // beyond 32 bits
      {{"2147483647"}, "2147483647", V::Right},
      // Clock times: hours and minutes in their own boxes, compared as numbers.
      {{"7", "30"}, "7:30", V::Right},
      {{"07", "30"}, "7:30", V::Right},
      {{"7", "3"}, "7:03", V::Right},
      {{"8", "30"}, "7:30", V::Wrong},
      {{"7", "31"}, "7:30", V::Wrong},
      {{"7", ""}, "7:30", V::Wrong},
      {{"7"}, "7:30", V::Wrong},
      {{"730"}, "7:30", V::Wrong},
      // A broken result is not judged, but only once the typed parts stand, hours first.
      {{"7", "30"}, "x:30", V::Unjudged},
      {{"7", "30"}, "7:xx", V::Unjudged},
      {{"6", "30"}, "7:xx", V::Wrong},
      {{"7", ""}, "x:30", V::Wrong},
      {{"7", "30"}, ":", V::Unjudged},
  };
  // The brackets keep rows apart in a failure message: no box prints nothing, one empty box prints
  // [], and 7 with 30 prints [7][30].
  for (const auto& c : cases) {
    std::string shown;
    for (const auto& e : c.entry) shown += "[" + e + "]";
    EXPECT_EQ(MissionRules::JudgeEntry(c.entry, c.expected), c.verdict)
        << shown << " vs " << c.expected;
  }
}

TEST(MissionRulesTest, TheCheckQuestionsRightAndWrongOptions) {
  struct Case {
    Texts options;
    int correct;
    const char* right;
    Texts wrong;
  } cases[] = {
      {{"a", "b", "c"}, 1, "b", {"a", "c"}},
      {{"a", "b", "c"}, 0, "a", {"b", "c"}},
      // An index outside the list (the content check reports it) still leaves a right option.
      {{"a", "b", "c"}, 5, "c", {"a", "b", "c"}},
      {{"a", "b", "c"}, -1, "a", {"a", "b", "c"}},
      {{}, 0, "", {}},
  };
  // The right text is taken from the nearest valid index, but the wrong list leaves out only the
  // exact index. So 5 over three options gives "c" as right and still lists all three as wrong.
  for (const auto& c : cases) {
    Verify v;
    v.options = c.options;
    v.correct = c.correct;
    const auto choices = MissionRules::VerifyChoices(v);
    EXPECT_EQ(choices.right, c.right) << c.correct;
    EXPECT_EQ(choices.wrong, c.wrong) << c.correct;
    // With an index outside the list the right text also stands among the wrong ones, so that
    // entry is skipped here.
    for (const auto& w : choices.wrong)
      if (w != choices.right) EXPECT_FALSE(MissionRules::IsRightChoice(w, choices.right));
    // For the empty list this compares "" with "", which has to count as right too.
    EXPECT_TRUE(MissionRules::IsRightChoice(choices.right, choices.right));
  }
}

TEST(MissionRulesTest, DataPicksHoldEveryUsefulCardAndNoOther) {
  struct Case {
    Texts picked, useful;
    bool right;
  } cases[] = {
      {{"12", "5"}, {"5", "12"}, true},  // in any order
      {{"5"}, {"5", "12"}, false},
      {{"5", "12", "7"}, {"5", "12"}, false},
      {{"5", "7"}, {"5", "12"}, false},
      {{}, {}, true},
      {{"5"}, {}, false},
  };
  // The row with 5 and 7 has as many cards as the useful set, so comparing counts alone would let
  // it through. With no useful cards, picking nothing is the right answer.
  for (const auto& c : cases) EXPECT_EQ(MissionRules::DataPicksRight(c.picked, c.useful), c.right);
}

TEST(MissionRulesTest, HintsByStationRank) {
  struct Case {
    int rank;
    int autoAfter;  // wrong answers in a stage before its hint shows by itself; 0: never
    bool forSale;
  } cases[] = {{0, 1, false}, {1, 2, false}, {2, 0, true}, {3, 0, true}, {4, 0, true}};
  // In these rows a hint is either given or sold: rank 1 waits for two mistakes and sells nothing,
  // while rank 2 has 0 for the automatic hint and sells it instead.
  for (const auto& c : cases) {
    EXPECT_EQ(MissionRules::AutoHintAfter(c.rank), c.autoAfter) << c.rank;
    EXPECT_EQ(MissionRules::SellsHints(c.rank), c.forSale) << c.rank;
  }
}

TEST(MissionRulesTest, TheFirstStationLeavesOutTheDataAndTheCheck) {
  using P = std::vector<Stage>;
  const P beginner{Stage::Read, Stage::Asked, Stage::Operation, Stage::Calc, Stage::Final};
  const P full{Stage::Read, Stage::Asked,  Stage::Data, Stage::Operation,
               Stage::Calc, Stage::Verify, Stage::Final};
  // The rows refer to the two vectors above, which must therefore be declared first. Comparing
  // whole vectors checks the order of the stages as well as their presence.
  struct Case {
    int rank;
    const P& path;
  } cases[] = {{0, beginner}, {1, full}, {2, full}, {4, full}};
  for (const auto& c : cases) EXPECT_EQ(MissionRules::PathFor(c.rank), c.path) << c.rank;
}

TEST(MissionRulesTest, EachStageCountsItsOwnKindOfMistake) {
  using E = Progress::ErrorType;
  struct Case {
    Stage stage;
    E kind;
  } cases[] = {
      {Stage::Asked, E::Asked}, {Stage::Data, E::Data},     {Stage::Operation, E::Operation},
      {Stage::Calc, E::Calc},   {Stage::Verify, E::Verify}, {Stage::Final, E::Unit},
      {Stage::Read, E::Unit}};
  // Read shares Unit with Final; it takes no wrong answer, so its row only pins the value returned
  // for it.
  for (const auto& c : cases)
    EXPECT_EQ(MissionRules::ErrorKind(c.stage), c.kind) << static_cast<int>(c.stage);
}

}  // namespace
