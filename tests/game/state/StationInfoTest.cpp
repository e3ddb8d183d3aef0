/*
 * Checks which station the running scene stands for and when that station counts as finished. The
 * latest StationInfo created is the current one; without one, the first station answers. The
 * number of open tasks is worked out from the Progress records, so a task must be recorded as
 * complete before OnMissionCompleted is told about it. When the last one closes, an event is
 * raised, a message is shown and the guide speaks two lines.
 */
#include "game/state/StationInfo.h"

#include <gtest/gtest.h>

#include "../audio/AudioTestAssets.h"
#include "../content/ContentTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/state/Progress.h"

namespace {

using engine::GameObject;
using kadiro::game::StationInfo;
using kadiro::game::missions::Progress;

// The stations hold two tasks, one task and none, which covers a partly finished, a finished and
// an empty station.
class StationInfoTest : public kadiro::test::ContentTest {
 protected:
  void SetUp() override {
    ContentTest::SetUp();
    UseFiles(R"({"stations": [{"id": "biskra"}, {"id": "ouargla"}, {"id": "bare"}],
                 "tasks": [{"id": "b1", "station": "biskra"}, {"id": "b2", "station": "biskra"},
                           {"id": "o1", "station": "ouargla"}]})",
             R"({"items": [{"key": "station_done", "value": "انتهت المحطة"}]})");
    // The lengths matter to the case that listens: 1.0 s and 0.5 s in turn fit into its window of
    // 2 s.
    kadiro::test::WriteToneWav(assets.path() / "Voice/VO_station_done.wav", 1.0f);
    kadiro::test::WriteToneWav(assets.path() / "Voice/VO_badge.wav", 0.5f);
  }
  // The guide's lines heard over the next `seconds`, in order.
  static std::vector<std::string> Heard(float seconds) {
    std::vector<std::string> heard;
    std::string last;
    // Counts 60 frames to the second, so 2 s means 120 looks at the guide.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frames(1);
      std::string now;
      // Looked up afresh in each frame, because the guide may not exist yet; until it does the
      // frame counts as silent.
      if (GameObject* g = GameObject::Find("VoiceGuide"))
        if (auto* src = g->GetComponent<engine::AudioSource>();
            src && src->IsPlaying() && src->clip)
          now = src->clip->Name();
      if (!now.empty() && now != last) heard.push_back(now);
      // Silence clears this too, so a line repeated after a pause is listed twice, while one line
      // playing over many frames is listed once.
      last = now;
    }
    return heard;
  }
  StationInfo* Make(const std::string& id) {
    auto* s = GameObject::Create("Station")->AddComponent<StationInfo>();
    // Until this line the new station carries the default id, biskra.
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

// Made on the stack without a node, so only the values a scene leaves unset are seen.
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
  // Nothing remaining is enough for IsComplete, whereas Progress::StationDone refuses a station
  // without tasks.
  EXPECT_EQ(StationInfo::Remaining(), 0);  // a station without tasks is finished from the start
  EXPECT_TRUE(StationInfo::IsComplete());

  // Destroying one that is no longer current leaves the current one alone.
  GameObject::Destroy(&first->gameObject());
  // Destruction takes effect when a frame runs, so the checks have to wait for one. The dying
  // station may clear the current one only if that is itself.
  Frames(1);
  EXPECT_EQ(StationInfo::Current(), second);
  GameObject::Destroy(&second->gameObject());
  Frames(1);
  EXPECT_EQ(StationInfo::Current(), nullptr);
  EXPECT_EQ(StationInfo::Id(), "biskra");
}

// The second answer would still be 1 if the count were kept from the first.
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

  // Station ouargla is now finished, yet it is not the current one, so nothing may be announced.
  Progress::Complete("o1", 3);
  StationInfo::OnMissionCompleted("o1");  // another station, finished or not
  EXPECT_EQ(raised, 0);
  StationInfo::OnMissionCompleted("nope");
  EXPECT_EQ(raised, 0);

  // Listened to before the real completion, to show that the three calls above left no line
  // waiting.
  EXPECT_TRUE(Heard(0.5f).empty());
  EXPECT_FALSE(engine::Log::Contains("انتهت المحطة"));

  Progress::Complete("b2", 1);
  StationInfo::OnMissionCompleted("b2");
  EXPECT_EQ(raised, 1);
  // No toast in this scene, so the message goes to the log; the guide says both lines in turn.
  EXPECT_TRUE(engine::Log::Contains("انتهت المحطة"));
  // Two entries in this order show that the second line waits for the first instead of cutting it
  // off. Clips are named by their path without the extension.
  EXPECT_EQ(Heard(2.0f), (std::vector<std::string>{"Voice/VO_station_done", "Voice/VO_badge"}));
}

TEST_F(StationInfoTest, ResetForgetsTheContextAndSubscribers) {
  Make("ouargla");
  StationInfo::Completed().Subscribe([] {});
  // The station object still exists here; only the static reference to it is dropped.
  StationInfo::ResetStatics();
  EXPECT_EQ(StationInfo::Current(), nullptr);
  EXPECT_EQ(StationInfo::Completed().Count(), 0u);
}

}  // namespace
