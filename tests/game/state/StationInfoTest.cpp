#include "game/state/StationInfo.h"

#include <gtest/gtest.h>

#include "../content/ContentTestSupport.h"
#include "engine/core/GameObject.h"
#include "game/state/Progress.h"

namespace {

using engine::GameObject;
using kadiro::game::StationInfo;
using kadiro::game::missions::Progress;

class StationInfoTest : public kadiro::test::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    UseFiles(R"({"stations": [{"id": "biskra"}, {"id": "ouargla"}, {"id": "bare"}],
                 "tasks": [{"id": "b1", "station": "biskra"}, {"id": "b2", "station": "biskra"},
                           {"id": "o1", "station": "ouargla"}]})");
  }
  StationInfo* Make(const std::string& id) {
    auto* s = GameObject::Create("Station")->AddComponent<StationInfo>();
    s->stationId = id;
    return s;
  }
};

TEST_F(StationInfoTest, WithoutAContextTheFirstStationIsAsked) {
  EXPECT_EQ(StationInfo::Current(), nullptr);
  EXPECT_EQ(StationInfo::Id(), "biskra");
  EXPECT_EQ(StationInfo::Remaining(), 2);
  Progress::Complete("b1", 2);
  EXPECT_EQ(StationInfo::Remaining(), 1);
  EXPECT_FALSE(StationInfo::IsComplete());
}

TEST_F(StationInfoTest, DefaultsAreTheFirstStations) {
  StationInfo s;
  EXPECT_EQ(s.stationId, "biskra");
  EXPECT_EQ(s.nextStationId, "ouargla");
  EXPECT_EQ(s.nextScene, "Ouargla");
  EXPECT_EQ(s.welcomeLine, "welcome");
  EXPECT_FALSE(s.coop);
}

TEST_F(StationInfoTest, TheLatestCreatedIsCurrentUntilDestroyed) {
  auto* first = Make("ouargla");
  EXPECT_EQ(StationInfo::Current(), first);
  auto* second = Make("bare");
  EXPECT_EQ(StationInfo::Current(), second);
  EXPECT_EQ(StationInfo::Id(), "bare");
  EXPECT_EQ(StationInfo::Remaining(), 0);  // a station without tasks is finished from the start
  EXPECT_TRUE(StationInfo::IsComplete());

  // Destroying one that is no longer current leaves the current one alone.
  GameObject::Destroy(&first->gameObject());
  Frames(1);
  EXPECT_EQ(StationInfo::Current(), second);
  GameObject::Destroy(&second->gameObject());
  Frames(1);
  EXPECT_EQ(StationInfo::Current(), nullptr);
  EXPECT_EQ(StationInfo::Id(), "biskra");
}

TEST_F(StationInfoTest, RemainingIsCountedAfreshEachTime) {
  Make("ouargla");
  EXPECT_EQ(StationInfo::Remaining(), 1);
  Progress::Complete("o1", 1);
  EXPECT_EQ(StationInfo::Remaining(), 0);
  EXPECT_TRUE(StationInfo::IsComplete());
}

TEST_F(StationInfoTest, CompletionIsAnnouncedForTheLastOpenTaskOfTheCurrentStation) {
  Make("biskra");
  int raised = 0;
  StationInfo::Completed().Subscribe([&] { ++raised; });

  Progress::Complete("b1", 3);
  StationInfo::OnMissionCompleted("b1");  // b2 still open
  EXPECT_EQ(raised, 0);

  Progress::Complete("o1", 3);
  StationInfo::OnMissionCompleted("o1");  // another station, finished or not
  EXPECT_EQ(raised, 0);
  StationInfo::OnMissionCompleted("nope");
  EXPECT_EQ(raised, 0);

  Progress::Complete("b2", 1);
  StationInfo::OnMissionCompleted("b2");
  EXPECT_EQ(raised, 1);
}

TEST_F(StationInfoTest, ResetForgetsTheContextAndSubscribers) {
  Make("ouargla");
  StationInfo::Completed().Subscribe([] {});
  StationInfo::ResetStatics();
  EXPECT_EQ(StationInfo::Current(), nullptr);
  EXPECT_EQ(StationInfo::Completed().Count(), 0u);
}

}  // namespace
