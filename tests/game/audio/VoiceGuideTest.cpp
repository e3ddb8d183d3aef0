#include "game/audio/VoiceGuide.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/audio/AudioTestAssets.h"

namespace kadiro::test {
namespace {

using engine::AudioClip;
using engine::AudioSource;
using game::VoiceGuide;

class VoiceGuideTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    Sound("Voice/VO_long", 5.0f);
    Sound("Voice/VO_mission_offer", 1.0f);
    Sound("Voice/VO_station_done", 2.0f);
    Sound("Voice/VO_badge", 1.0f);
    for (const char* k : {"a", "b", "c", "d", "e"}) Sound(std::string("Voice/VO_") + k, 0.5f);
  }
  static AudioSource* Src() {
    engine::GameObject* g = engine::GameObject::Find("VoiceGuide");
    return g ? g->GetComponent<AudioSource>() : nullptr;
  }
  // The key of the line playing now, or "" when silent.
  static std::string Playing() {
    AudioSource* s = Src();
    if (!s || !s->IsPlaying() || !s->clip) return "";
    std::string name = s->clip->Name();  // "Voice/VO_<key>"
    return name.substr(9);
  }
  // Steps frames for `seconds` and lists the lines heard, in order, each once per hearing.
  static std::vector<std::string> Listen(float seconds) {
    std::vector<std::string> heard;
    std::string last;
    int n = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < n; ++i) {
      Frames(1);
      std::string now = Playing();
      if (!now.empty() && now != last) heard.push_back(now);
      last = now;
    }
    return heard;
  }
};

TEST_F(VoiceGuideTest, LivesOnOneObjectThatSurvivesSceneLoads) {
  EXPECT_EQ(Src(), nullptr);
  VoiceGuide::Say("a");
  AudioSource* src = Src();
  ASSERT_NE(src, nullptr);
  EXPECT_EQ(Playing(), "a");
  engine::SceneManager::LoadEmpty("Next");
  Frames(1);
  EXPECT_EQ(Src(), src);
}

TEST_F(VoiceGuideTest, CooldownHoldsAKeyBack) {
  VoiceGuide::Say("mission_offer", false, 0, 25);
  EXPECT_EQ(Playing(), "mission_offer");
  Seconds(10);
  VoiceGuide::Say("mission_offer", false, 0, 25);
  EXPECT_EQ(Playing(), "");
  Seconds(15);
  VoiceGuide::Say("mission_offer", false, 0, 25);
  EXPECT_EQ(Playing(), "mission_offer");
}

TEST_F(VoiceGuideTest, AKeyWithoutRecordingsSaysNothingAndCutsNothing) {
  VoiceGuide::Say("long");
  Seconds(1);
  VoiceGuide::Say("ghost", false, 0, 30);
  EXPECT_EQ(Playing(), "long");
}

TEST_F(VoiceGuideTest, VariantsNeverRepeatBackToBack) {
  // Variants are the plain path and "_1" to "_6", whichever exist. Two takes alternate; with
  // three or four every take is heard, never one twice in a row; a gap in the numbers is fine.
  const std::vector<std::vector<std::string>> cases = {
      {"pair", "pair_1"},
      {"trio", "trio_1", "trio_2"},
      {"three", "three_1", "three_2", "three_5"},
  };
  for (const auto& takes : cases) {
    for (const auto& t : takes) Sound("Voice/VO_" + t, 0.5f);
    std::vector<std::string> said;
    for (int i = 0; i < 200; ++i) {
      VoiceGuide::Say(takes[0]);
      said.push_back(Src()->clip->Name().substr(9));
      Frames(1);
    }
    EXPECT_EQ(std::set<std::string>(said.begin(), said.end()),
              std::set<std::string>(takes.begin(), takes.end()));
    for (size_t i = 1; i < said.size(); ++i)
      EXPECT_NE(said[i], said[i - 1]) << takes[0] << " at " << i;
  }
}

TEST_F(VoiceGuideTest, QueuedLinesPlayOneAfterTheOther) {
  VoiceGuide::Say("station_done", true);
  VoiceGuide::Say("badge", true);
  EXPECT_EQ(Playing(), "station_done");  // nothing was playing and the queue was empty
  Seconds(1.9f);
  EXPECT_EQ(Playing(), "station_done");
  Seconds(0.15f);
  EXPECT_EQ(Playing(), "badge");
  Seconds(1.0f);
  EXPECT_EQ(Playing(), "");
}

TEST_F(VoiceGuideTest, TheQueueHoldsFourAndNoKeyTwice) {
  VoiceGuide::Say("long");
  for (const char* k : {"a", "b", "a", "c", "d", "e"}) VoiceGuide::Say(k, true);
  EXPECT_EQ(Listen(8), (std::vector<std::string>{"long", "a", "b", "c", "d"}));
}

TEST_F(VoiceGuideTest, DelayedLinesWaitForTheirTimeAndForSilence) {
  VoiceGuide::Say("a", false, 1.2f);
  Seconds(1.15f);
  EXPECT_EQ(Playing(), "");
  Seconds(0.1f);
  EXPECT_EQ(Playing(), "a");
  Seconds(1);
  // Only the first entry is looked at: "c", due earlier, waits behind "b".
  VoiceGuide::Say("long");
  VoiceGuide::Say("b", false, 6);
  VoiceGuide::Say("c", true);
  EXPECT_EQ(Listen(7.5f), (std::vector<std::string>{"long", "b", "c"}));
}

TEST_F(VoiceGuideTest, ALineAskedForAtOnceCutsTheOnePlaying) {
  VoiceGuide::Say("long");
  Seconds(1);
  VoiceGuide::Say("a");
  EXPECT_EQ(Playing(), "a");
  Seconds(0.6f);
  EXPECT_EQ(Playing(), "");
}

TEST_F(VoiceGuideTest, ASceneLoadCutsTheLineAndEmptiesTheQueue) {
  VoiceGuide::Say("long");
  VoiceGuide::Say("a", true);
  VoiceGuide::Say("b", false, 2);
  Seconds(1);
  engine::SceneManager::LoadEmpty("Elsewhere");
  EXPECT_EQ(Playing(), "");
  EXPECT_TRUE(Listen(8).empty());
  // Said-times survive the load, so cooldowns still hold.
  VoiceGuide::Say("long", false, 0, 60);
  EXPECT_EQ(Playing(), "");
}

TEST_F(VoiceGuideTest, MutingStopsTheLineAndIgnoresRequests) {
  VoiceGuide::Say("long");
  VoiceGuide::Say("a", true);
  VoiceGuide::SetMuted(true);
  EXPECT_TRUE(VoiceGuide::Muted());
  EXPECT_EQ(engine::Prefs::GetInt("zt_voice_muted"), 1);
  EXPECT_EQ(Playing(), "");
  VoiceGuide::Say("b");
  EXPECT_TRUE(Listen(2).empty());  // the queued "a" stays queued but is not spoken
  VoiceGuide::SetMuted(false);
  EXPECT_EQ(engine::Prefs::GetInt("zt_voice_muted"), 0);
  EXPECT_EQ(Listen(1), (std::vector<std::string>{"a"}));
}

TEST_F(VoiceGuideTest, AMutedGuideIsNotEvenCreated) {
  engine::Prefs::SetInt("zt_voice_muted", 1);
  VoiceGuide::Say("a");
  VoiceGuide::Say("");
  EXPECT_EQ(Src(), nullptr);
  VoiceGuide::Stop();  // without an instance: nothing
}

}  // namespace
}  // namespace kadiro::test
