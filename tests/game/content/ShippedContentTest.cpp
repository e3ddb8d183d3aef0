// The content that ships with the game: the journey, the missions and the words a child sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "game/content/GameContent.h"
#include "game/content/MissionData.h"
#include "game/content/TextKeys.h"
#include "game/content/UiText.h"
#include "support/Fixtures.h"

namespace {

using namespace kadiro::game::missions;

// Derives from EngineTest, not ContentTest, and installs no fixture, so the lookups answer from
// the shipped files.
class ShippedContentTest : public kadiro::test::EngineTest {};

// The order matters: a station's index here is the rank expected of it, and the difficulty test
// walks the stations in this order.
const char* const kJourney[] = {"biskra", "ouargla", "bechar", "tamanrasset", "djanet"};

TEST_F(ShippedContentTest, FiveStationsInJourneyOrderWithThreeTasksEach) {
  const auto& stations = GameContent::Stations();
  ASSERT_EQ(stations.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(kJourney[i]);
    EXPECT_EQ(stations[i].id, kJourney[i]);
    EXPECT_FALSE(stations[i].name.empty());
    EXPECT_FALSE(stations[i].rank.empty());
    EXPECT_EQ(MissionData::RankOf(kJourney[i]), i);
    EXPECT_EQ(MissionData::OfStation(kJourney[i]).size(), 3u);
  }
  EXPECT_EQ(GameContent::HeartsPerStation(), 3);
  // Checked after the lookups above have loaded the content, so that a complaint logged while
  // loading would show.
  EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(ShippedContentTest, DifficultyRisesAlongTheJourney) {
  // Declared outside both loops so that the comparison also runs across the border between two
  // stations. Equal values are allowed; a drop is not.
  int lastStars = 0, lastReward = 0;
  for (const char* station : kJourney)
    for (const auto& t : MissionData::OfStation(station)) {
      SCOPED_TRACE(t->id);
      EXPECT_GE(t->stars, lastStars);
      EXPECT_GE(t->reward, lastReward);
      lastStars = t->stars;
      lastReward = t->reward;
      // The offer panel reads its own view of the same task.
      ASSERT_TRUE(GameContent::GetTask(t->id));
      EXPECT_EQ(GameContent::GetTask(t->id)->stars, t->stars);
      EXPECT_EQ(GameContent::GetTask(t->id)->reward_coins, t->reward);
    }
  EXPECT_EQ(lastStars, 3);
}

TEST_F(ShippedContentTest, EveryQuestionIsComplete) {
  int timeTasks = 0, multiStepTasks = 0;
  for (const char* station : kJourney)
    for (const auto& t : MissionData::OfStation(station)) {
      SCOPED_TRACE(t->id);
      EXPECT_FALSE(t->title.empty());
      EXPECT_FALSE(t->text.empty());
      ASSERT_GE(t->questions.size(), 1u);
      ASSERT_LE(t->questions.size(), 3u);
      bool time = false, multi = false;
      for (const auto& q : t->questions) {
        EXPECT_GE(q.askedWrong.size(), 2u);
        EXPECT_LE(q.askedWrong.size(), 3u);
        EXPECT_FALSE(q.useful.empty());
        EXPECT_FALSE(q.extra.empty());
        EXPECT_GE(q.verify.options.size(), 2u);
        EXPECT_FALSE(q.verify.question.empty());
        EXPECT_FALSE(q.finalSentence.empty());
        for (const char* key : {"asked", "data", "operation", "calc"})
          EXPECT_FALSE(q.Hint(key).empty()) << key;
        for (const auto& s : q.steps) time |= s.IsTime();
        multi |= q.steps.size() >= 2;
        // The final stage offers the right unit among others from the catalogue.
        EXPECT_NE(std::find(MissionData::Units().begin(), MissionData::Units().end(), q.unit),
                  MissionData::Units().end());
        // Comparing the two truth values tests both directions: questions at djanet need a turn
        // label, and those at the other stations must have none.
        EXPECT_EQ(q.turnLabel.empty(), std::string(station) != "djanet");
      }
      // A bool adds 0 or 1, so a task counts once however many of its steps are clock times.
      timeTasks += time;
      multiStepTasks += multi;
    }
  EXPECT_GE(timeTasks, 2);
  EXPECT_GE(multiStepTasks, 4);
  EXPECT_GE(MissionData::Units().size(), 3u);
}

TEST_F(ShippedContentTest, DrillRangesLeaveRoomForTheDraws) {
  auto [addMin, addMax] = MissionData::Range("+");
  EXPECT_GT(addMax / 2, addMin);  // both addends are drawn below half the maximum
  auto [subMin, subMax] = MissionData::Range("−");
  // In the drill test a range of 2 to 20 gives first numbers from 12 up, ten above the minimum. A
  // narrower range would leave nothing to draw.
  EXPECT_GE(subMax - subMin, 10);
  for (const char* op : {"×", "÷"}) {
    auto [lo, hi] = MissionData::Range(op);
    EXPECT_GE(lo, 2) << op;  // no zero divisors, no trivial factors
    EXPECT_GT(hi, lo) << op;
  }
  EXPECT_LT(MissionData::HintCost(1), MissionData::HintCost(3));
}

TEST_F(ShippedContentTest, EveryLookedUpTextIsInTheTable) {
  // Get answers a missing key with the key itself, so a differing result shows that the table has
  // an entry.
  for (const auto& k : UiTextKeys()) EXPECT_NE(UiText::Get(k.key), k.key);
  // Several tasks can share a domain; the set has each key checked once.
  std::set<std::string> domains;
  for (const char* station : kJourney)
    for (const auto& t : MissionData::OfStation(station)) domains.insert(DomainTextKey(t->domain));
  for (const auto& key : domains) EXPECT_NE(UiText::Get(key), key);
}

}  // namespace
