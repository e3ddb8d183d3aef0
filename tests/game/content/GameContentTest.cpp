/*
 * Covers what the game reads from the content file through GameContent: stations, tasks, hearts
 * and credits, plus the answers given when the file is absent, malformed or holds values of
 * another kind. Each case sets its assets folder first, which also unloads the catalogues, so the
 * next lookup reads the new file. MissionData reads the same file and is asked where its answers
 * differ or where it logs an error of its own.
 */
#include "game/content/GameContent.h"

#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/core/Log.h"
#include "game/content/MissionData.h"

namespace {

using kadiro::game::missions::GameContent;
using kadiro::game::missions::MissionData;

constexpr const char* kMissing = "[Kadiro] Missing Resources/Content/kadiro_content.json";

class GameContentTest : public kadiro::test::ContentTest {};

TEST_F(GameContentTest, StationsAndTasksFromTheFile) {
  UseFixture("missions");
  const auto& stations = GameContent::Stations();
  ASSERT_EQ(stations.size(), 4u);
  EXPECT_EQ(stations[0].name, "First");
  EXPECT_EQ(stations[0].rank, "R0");
  // Duplicated ids: the first in file order (the mission catalogue takes the last).
  ASSERT_TRUE(GameContent::GetStation("s1"));
  EXPECT_EQ(GameContent::GetStation("s1")->name, "Second");
  EXPECT_EQ(GameContent::GetStation("nope"), nullptr);
  EXPECT_EQ(GameContent::NameOf("s0"), "First");
  EXPECT_EQ(GameContent::NameOf("s2"), "");  // listed without a name
  // An unlisted id comes back as its own name, while a listed station without a name gives empty
  // text.
  EXPECT_EQ(GameContent::NameOf("nope"), "nope");

  const auto* t1 = GameContent::GetTask("t1");
  ASSERT_TRUE(t1);
  EXPECT_EQ(t1->title, "First t1");
  EXPECT_EQ(t1->domain, "add+sub");
  EXPECT_EQ(t1->source, "fixture");
  EXPECT_TRUE(t1->review);
  // This view keeps absent stars and reward at 0, where the mission catalogue says 1 and 50.
  EXPECT_EQ(t1->stars, 0);
  EXPECT_EQ(t1->reward_coins, 0);
  EXPECT_EQ(MissionData::OfStation("s0").at(0)->stars, 1);
  EXPECT_EQ(GameContent::GetTask("t2")->reward_coins, 80);

  // The default is 3, so a 5 can only come from the fixture.
  EXPECT_EQ(GameContent::HeartsPerStation(), 5);
  EXPECT_EQ(GameContent::Credits(), "Made by the fixture");
}

// Zero and negative counts fall back to 3 like an absent one, and a number written as text still
// counts.
TEST_F(GameContentTest, HeartsPerStation) {
  struct Case {
    const char* content;
    int hearts;
  } cases[] = {{"{}", 3},
               {R"({"hearts_per_station": 0})", 3},
               {R"({"hearts_per_station": -2})", 3},
               {R"({"hearts_per_station": 5})", 5},
               {R"({"hearts_per_station": "4"})", 4}};
  for (const auto& c : cases) {
    UseFiles(c.content);
    EXPECT_EQ(GameContent::HeartsPerStation(), c.hearts) << c.content;
  }
}

TEST_F(GameContentTest, NoStationsIsAnEmptyList) {
  // A value of the wrong kind empties the station list without spoiling the tasks, and the numeric
  // id 7 is found as "7".
  UseFiles(R"({"stations": "none", "tasks": [{"id": 7}]})");
  EXPECT_TRUE(GameContent::Stations().empty());
  ASSERT_TRUE(GameContent::GetTask("7"));
}

TEST_F(GameContentTest, MissingFileGivesOneLinePerCatalogueOncePerRun) {
  UseFiles("");
  // Repeated rounds show that a failed load is remembered: 15 lookups log two errors, one from
  // each catalogue.
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(GameContent::Stations().empty());
    EXPECT_EQ(GameContent::GetTask("01"), nullptr);
    EXPECT_EQ(GameContent::HeartsPerStation(), 3);
    EXPECT_EQ(GameContent::Credits(), "");
    EXPECT_EQ(MissionData::Get("01"), nullptr);
  }
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, kMissing), 2);
  EXPECT_EQ(engine::Log::Lines().size(), 2u);
}

TEST_F(GameContentTest, MalformedFileIsReportedOnceAndReadsEmpty) {
  // The second object starts at offset 27, where a comma was due. Station "a" before it is dropped
  // too, as nothing is kept from a file that fails to parse.
  UseFiles(R"({"stations": [ {"id": "a"} {"id": "b"} ]})");
  EXPECT_TRUE(GameContent::Stations().empty());
  EXPECT_EQ(GameContent::HeartsPerStation(), 3);
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error,
                               "[Kadiro] Bad JSON in Resources/Content/kadiro_content.json: "
                               "JSON array at 27"),
            1);
}

}  // namespace
