/*
 * Pins down how Team keeps its players in one stored string: Save joins the names with bars and
 * Names splits them again, falling back to the profile name and then to a content text when no
 * team is stored. NameFor builds on that list, turning the number in a label into one of its
 * names.
 */
#include "game/state/Team.h"

#include <gtest/gtest.h>

#include "../content/ContentTestSupport.h"
#include "engine/io/Prefs.h"

namespace {

using kadiro::game::Team;
using Names = std::vector<std::string>;

class TeamTest : public kadiro::test::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    // The only text is the first player's, so a "P1" in a result can come only from that fallback.
    UseFiles(R"({"stations": [], "tasks": []})",
             R"({"items": [{"key": "team_player_1", "value": "P1"}]})");
  }
};

TEST_F(TeamTest, WithoutTeamOrProfileTheFirstPlayerTextPlaysAlone) {
  EXPECT_FALSE(Team::IsSet());
  EXPECT_EQ(Team::Names(), Names{"P1"});
  EXPECT_EQ(Team::Count(), 1);
  EXPECT_EQ(Team::NameFor("player 1"), "P1");
  // With one player every number wraps to the same name: (3 - 1) mod 1 = 0.
  EXPECT_EQ(Team::NameFor("player 3"), "P1");
}

TEST_F(TeamTest, WithoutTeamTheProfileNamePlays) {
  engine::Prefs::SetString("zt_name", "ليلى");
  EXPECT_EQ(Team::Names(), Names{"ليلى"});
}

TEST_F(TeamTest, StoredNamesSplitAtEveryBarKeepingEmptyParts) {
  engine::Prefs::SetString("zt_team", "a||b|");
  EXPECT_TRUE(Team::IsSet());
  // Three bars make four parts, the empty ones lying between the double bar and after the last.
  EXPECT_EQ(Team::Names(), (Names{"a", "", "b", ""}));
  EXPECT_EQ(Team::Count(), 4);
}

TEST_F(TeamTest, SaveJoinsFlushesAndABarInANameStaysOneName) {
  Team::Save({"Amina", "Ya|cine", "|"});
  EXPECT_FALSE(engine::Prefs::Dirty());
  EXPECT_EQ(engine::Prefs::GetString("zt_team"), "Amina|Yacine|");
  // The name "|" loses its bar and becomes empty, yet keeps its place: the trailing bar in the
  // store splits back into a third name.
  EXPECT_EQ(Team::Names(), (Names{"Amina", "Yacine", ""}));
}

TEST_F(TeamTest, BrokenUtf8InANameCannotStopTheStoreFromSaving) {
  // A cut Arabic letter, a lone continuation byte, an overlong slash and a surrogate.
  Team::Save({"\xD9\x84\xD9", "a\x80" "b", "\xC0\xAF", "\xED\xA0\x80"});
  EXPECT_FALSE(engine::Prefs::Dirty());
  engine::Prefs::Open(data.path());  // read back from disk
  const std::string bad = "\xEF\xBF\xBD";
  // Each byte that fits no valid sequence becomes one U+FFFD: one for the cut letter, two for the
  // overlong slash, three for the surrogate.
  EXPECT_EQ(Team::Names(), (Names{"\xD9\x84" + bad, "a" + bad + "b", bad + bad, bad + bad + bad}));
  // Later records still reach the disk.
  engine::Prefs::SetInt("zt_coins", 5);
  EXPECT_TRUE(engine::Prefs::Save());
}

// Player numbers start at 1 and wrap over the team, so "x2" gives index (2 - 1) mod 3 = 1. A label
// without digits, or whose number is zero, names no player and comes back unchanged.
TEST_F(TeamTest, NameForReadsTheDigitsAsOnePlayerNumber) {
  Team::Save({"A", "B", "C"});
  struct Case {
    const char* label;
    const char* name;
  } cases[] = {
      {"", ""},
      {"اللاعب 1", "A"},
      {"x2", "B"},
      {"2", "B"},
      {"5", "B"},     // (5 - 1) mod 3 = 1
      {"p1q2", "C"},  // the digits join across letters: 12, (12 - 1) mod 3 = 2
      {"no digits", "no digits"},
      {"0", "0"},
      {"00", "00"},
      {"10", "A"},                       // (10 - 1) mod 3 = 0
      {"99999999999999999999993", "C"},  // far beyond 32 bits, still wraps
      {"اللاعب ٢", "B"},                 // Arabic-Indic digits count as digits
      {"\u06F1\u06F2", "C"},             // so do their eastern forms: 12
      {"٠", "٠"},
  };
  for (auto& c : cases) EXPECT_EQ(Team::NameFor(c.label), c.name) << c.label;
}

}  // namespace
