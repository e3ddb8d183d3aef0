/*
 * Checks the text side of the world: how numbers are printed, how line sources kept under a key
 * are gathered, and how commands answer. Each case runs in the bare scene of EngineTest, with no
 * explorer or camera, so the "none" lines and the refusals can be reached. Commands go through the
 * Driver as text and are judged by the kind of their result.
 */
#include "game/world/WorldCommands.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/app/Driver.h"
#include "support/Fixtures.h"

namespace {

using kadiro::game::WorldCommands;

class WorldCommandsTest : public kadiro::test::EngineTest {};

TEST_F(WorldCommandsTest, NumbersPrintWithTwoDecimalsAndNeverANegativeZero) {
  // At two decimals -0.001 rounds to zero and must lose its sign, while -0.5 keeps it.
  struct Case {
    float v;
    const char* shown;
  } cases[] = {{1.234f, "1.23"},
               {-0.5f, "-0.50"},
               {-0.001f, "0.00"},
               {0, "0.00"},
               {3.2f, "3.20"},
               {-12.346f, "-12.35"},
               {std::numeric_limits<float>::quiet_NaN(), "nan"},
               {std::numeric_limits<float>::infinity(), "inf"}};
  for (const auto& c : cases) EXPECT_EQ(WorldCommands::Num(c.v), c.shown) << c.v;
}

TEST_F(WorldCommandsTest, OtherPartsAddLinesInOrderAndASecondSourceUnderAKeyReplacesTheFirst) {
  WorldCommands::AddLines("test-gate",
                          [](std::vector<std::string>& out) { out.push_back("gate shut"); });
  WorldCommands::AddLines("test-box",
                          [](std::vector<std::string>& out) { out.push_back("box 1"); });
  WorldCommands::AddLines("test-gate",
                          [](std::vector<std::string>& out) { out.push_back("gate open"); });
  const auto lines = WorldCommands::Lines();
  // Without an explorer, camera or HUD in the scene, their lines say so first.
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "explorer none");
  EXPECT_EQ(lines[1], "camera none");
  std::vector<std::string> added;
  // Only this case's own lines are kept, since other sources may add theirs.
  for (const auto& l : lines)
    if (l.starts_with("gate") || l.starts_with("box")) added.push_back(l);
  // The replacement keeps the first source's place: gate was added before box, so "gate open"
  // still comes first.
  EXPECT_EQ(added, (std::vector<std::string>{"gate open", "box 1"}));
  EXPECT_EQ(engine::Driver::Execute("expect world gate open").kind,
            engine::CommandResult::Kind::Ok);
  EXPECT_EQ(engine::Driver::Execute("expect world gate shut").kind,
            engine::CommandResult::Kind::ExpectFailed);
  // The sources are registered through static calls, not held by the fixture, so both are replaced
  // with null before the case ends.
  WorldCommands::AddLines("test-gate", nullptr);
  WorldCommands::AddLines("test-box", nullptr);
}

TEST_F(WorldCommandsTest, PlacingWithoutAnExplorerOrWithBadWordsIsAnError) {
  for (const char* line : {"place 1 2", "place Nobody", "place", "place 1 2 3", "place 1 nan",
                           "expect explorer 1 2", "expect explorer 1 2 -1"}) {
    // With no explorer in the scene, even the well-formed "place 1 2" must be refused.
    auto r = engine::Driver::Execute(line);
    EXPECT_NE(r.kind, engine::CommandResult::Kind::Ok) << line;
  }
}

}  // namespace
