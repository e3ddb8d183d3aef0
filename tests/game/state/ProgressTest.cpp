/*
 * Checks how task ratings, station badges and error counts are kept in the settings store. Ratings
 * and badges are saved as soon as they change, while error counts only mark the store as unsaved.
 * Values out of range are read as nothing and replaced by the next write. The cases look at the
 * same record through Progress, through the store's keys and, with OnDisk, through the saved file.
 */
#include "game/state/Progress.h"

#include <gtest/gtest.h>

#include <limits>

#include "../content/ContentTestSupport.h"
#include "engine/io/Prefs.h"

namespace {

using kadiro::game::missions::Progress;
using E = Progress::ErrorType;

class ProgressTest : public kadiro::test::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    UseFiles(R"({"stations": [{"id": "oasis"}, {"id": "empty"}],
                 "tasks": [{"id": "a", "station": "oasis"}, {"id": "b", "station": "oasis"}]})");
  }
  // What a new run would read back from disk.
  int OnDisk(const std::string& key) {
    // Opening the store again loads the saved file, so a value that was set but never saved comes
    // back as 0. Check Dirty before calling this, since it looks at the state the reload replaces.
    engine::Prefs::Open(data.path());
    return engine::Prefs::GetInt(key, 0);
  }
};

// No mistakes give 3 stars, one or two give 2, and three or more give 1. It stops at 1 because 0
// stars means not done.
TEST_F(ProgressTest, StarsForMistakes) {
  struct Case {
    int mistakes, stars;
  } cases[] = {{0, 3}, {1, 2}, {2, 2}, {3, 1}, {10, 1}};
  for (const auto& c : cases) EXPECT_EQ(Progress::StarsFor(c.mistakes), c.stars) << c.mistakes;
}

// The return value tells whether this was the first completion, not whether the rating improved:
// going from 2 to 3 stars still returns false.
TEST_F(ProgressTest, RatingsOnlyRiseAndOnlyTheFirstCompletionCounts) {
  EXPECT_FALSE(Progress::IsDone("a"));
  EXPECT_TRUE(Progress::Complete("a", 2));
  EXPECT_FALSE(Progress::Complete("a", 3));
  EXPECT_FALSE(Progress::Complete("a", 1));
  EXPECT_EQ(Progress::Stars("a"), 3);
  EXPECT_TRUE(Progress::IsDone("a"));
  EXPECT_EQ(engine::Prefs::GetInt("zt_stars_a"), 3);
  EXPECT_FALSE(engine::Prefs::Dirty());  // completing saves at once
  EXPECT_EQ(OnDisk("zt_stars_a"), 3);
}

TEST_F(ProgressTest, RatingsOutsideOneToThreeAreKeptReal) {
  // Zero would leave the task undone, so each replay would count as a first completion.
  EXPECT_TRUE(Progress::Complete("a", 0));
  EXPECT_TRUE(Progress::IsDone("a"));
  EXPECT_FALSE(Progress::Complete("a", 0));
  EXPECT_EQ(Progress::Stars("a"), 1);
  // The upper end is cut in the same way: 7 is kept as 3.
  Progress::Complete("b", 7);
  EXPECT_EQ(Progress::Stars("b"), 3);
}

TEST_F(ProgressTest, DamagedRecordsReadAsNothingAndAreMendedByTheNextWrite) {
  // Each value is written straight over the record of the pass before and is seen at once, so
  // ratings are not cached the way coins are. Since a damaged record counts as undone, completing
  // the task is a first completion again.
  for (int stored : {-2, 4, 99}) {
    engine::Prefs::SetInt("zt_stars_a", stored);
    EXPECT_EQ(Progress::Stars("a"), 0) << stored;
    EXPECT_FALSE(Progress::IsDone("a")) << stored;
    EXPECT_TRUE(Progress::Complete("a", 2)) << stored;
    EXPECT_EQ(engine::Prefs::GetInt("zt_stars_a"), 2) << stored;
  }
  // A badge record of 2 is no badge, and must not keep the real one away.
  engine::Prefs::SetInt("zt_badge_oasis", 2);
  EXPECT_FALSE(Progress::HasBadge("oasis"));
  // The award must go by the same test as HasBadge; skipping on any value other than zero would
  // leave the 2 in place for good.
  Progress::AwardBadge("oasis");
  EXPECT_TRUE(Progress::HasBadge("oasis"));
  EXPECT_EQ(OnDisk("zt_badge_oasis"), 1);

  engine::Prefs::SetInt("zt_err_Data", -7);
  EXPECT_EQ(Progress::Errors(E::Data), 0);
  // Counting goes on from the value as read, so -7 is followed by 1 and not by -6.
  Progress::RecordError(E::Data);
  EXPECT_EQ(engine::Prefs::GetInt("zt_err_Data"), 1);
  engine::Prefs::SetInt("zt_err_Calc", std::numeric_limits<int>::max());
  Progress::RecordError(E::Calc);  // never wraps to a negative count
  EXPECT_EQ(Progress::Errors(E::Calc), std::numeric_limits<int>::max());
}

// A check that all tasks are done holds by itself when there are none, so the empty station needs
// its own rule. StationInfo::IsComplete answers the other way for a station without tasks.
TEST_F(ProgressTest, StationDone) {
  EXPECT_FALSE(Progress::StationDone("oasis"));
  Progress::Complete("a", 3);
  EXPECT_FALSE(Progress::StationDone("oasis"));
  Progress::Complete("b", 1);  // any rating will do
  EXPECT_TRUE(Progress::StationDone("oasis"));
  EXPECT_FALSE(Progress::StationDone("empty"));  // no tasks: never done
  EXPECT_FALSE(Progress::StationDone("unknown"));
}

// zt_other only makes the store unsaved; a save by the second award would clear that flag.
TEST_F(ProgressTest, BadgesAreWrittenOnce) {
  EXPECT_FALSE(Progress::HasBadge("oasis"));
  Progress::AwardBadge("oasis");
  EXPECT_TRUE(Progress::HasBadge("oasis"));
  EXPECT_EQ(OnDisk("zt_badge_oasis"), 1);
  // A second award neither writes nor saves: a change made since stays unsaved.
  engine::Prefs::SetInt("zt_other", 1);
  Progress::AwardBadge("oasis");
  EXPECT_TRUE(engine::Prefs::Dirty());
  EXPECT_EQ(engine::Prefs::GetInt("zt_badge_oasis"), 1);
}

// Each kind has its own counter, so the four kinds not recorded here stay at 0.
TEST_F(ProgressTest, ErrorCountsByKind) {
  for (int i = 0; i < 3; ++i) Progress::RecordError(E::Calc);
  Progress::RecordError(E::Unit);
  EXPECT_EQ(Progress::Errors(E::Calc), 3);
  EXPECT_EQ(Progress::Errors(E::Unit), 1);
  for (E t : {E::Asked, E::Data, E::Operation, E::Verify}) EXPECT_EQ(Progress::Errors(t), 0);
  EXPECT_EQ(engine::Prefs::GetInt("zt_err_Calc"), 3);
  EXPECT_TRUE(engine::Prefs::Dirty());  // not saved by itself
}

// Saved records are found by these spellings, so changing one would cut players off from what they
// have stored. The list must also follow the order of the enum values, and a seventh kind would
// need a name here to be checked.
TEST_F(ProgressTest, KeysSpellTheKindsWithCapitals) {
  const char* names[] = {"Asked", "Data", "Operation", "Calc", "Verify", "Unit"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(static_cast<int>(Progress::AllErrorTypes[i]), i);
    EXPECT_EQ(Progress::ErrorKey(Progress::AllErrorTypes[i]), std::string("zt_err_") + names[i]);
  }
  // The id is used as text, so the leading zero stays.
  EXPECT_EQ(Progress::StarsKey("07"), "zt_stars_07");
  EXPECT_EQ(Progress::BadgeKey("djanet"), "zt_badge_djanet");
}

}  // namespace
