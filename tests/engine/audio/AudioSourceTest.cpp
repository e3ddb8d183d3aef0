/*
 * Checks an audio source both as the scene loader builds it and as code sets it up. Playback is
 * judged against simulated time: Seconds and Frames advance the engine, and each expectation about
 * IsPlaying or PlaybackTime depends on how far it was advanced just before.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "support/Fixtures.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

class AudioSourceTest : public kadiro::test::EngineTest {};

// Speaker sets its fields explicitly, while Broken names a path that finds no clip, so one load
// covers both outcomes.
const char* kScene = R"({
  "objects": [
    {"name": "Speaker", "components": [
       {"type": "AudioSource", "clip": "Sfx/SFX_Coin", "volume": 0.5, "pitch": 1,
        "loop": true, "playOnAwake": true}]},
    {"name": "Broken", "components": [{"type": "AudioSource", "clip": "Sfx/Nothing"}]}
  ]
})";

TEST_F(AudioSourceTest, ComesFromSceneFieldsAndWritesThemBack) {
  engine::SceneManager::LoadFromJson(nlohmann::json::parse(kScene), "T", "Scenes/T.json");
  auto* speaker = GameObject::Find("Speaker")->GetComponent<AudioSource>();
  ASSERT_TRUE(speaker->clip);
  EXPECT_EQ(speaker->clip, AudioClip::Load("Sfx/SFX_Coin"));
  EXPECT_FLOAT_EQ(speaker->volume, 0.5f);
  EXPECT_TRUE(speaker->IsPlaying());  // playOnAwake
  Seconds(2);
  EXPECT_TRUE(speaker->IsPlaying());  // it loops
  EXPECT_LT(speaker->PlaybackTime(), speaker->clip->Length());

  // A path that finds no sound is said once and leaves the player empty and silent.
  auto* broken = GameObject::Find("Broken")->GetComponent<AudioSource>();
  EXPECT_FALSE(broken->clip);
  EXPECT_TRUE(engine::Log::Contains("Sfx/Nothing"));
  broken->Play();
  EXPECT_FALSE(broken->IsPlaying());

  // The second dump is compared with the first, not with kScene, so the dump is free to differ
  // from the hand-written text.
  nlohmann::json dump = engine::SceneManager::Dump();
  EXPECT_EQ(dump["objects"][0]["components"][0]["clip"], "Sfx/SFX_Coin");
  engine::SceneManager::LoadFromJson(dump, "T", "Scenes/T.json");
  EXPECT_EQ(engine::SceneManager::Dump(), dump);
}

TEST_F(AudioSourceTest, AOneShotLastsExactlyItsLengthOnTheFrameClock) {
  auto* src = GameObject::Create("S")->AddComponent<AudioSource>();
  src->clip = AudioClip::Load("Sfx/SFX_GateOpen");
  ASSERT_TRUE(src->clip);
  float length = src->clip->Length();
  src->Play();
  // The two checks sit 0.05 s either side of the end, so frame rounding cannot decide them: a 1 s
  // clip would be checked at 0.95 s and 1.05 s.
  Seconds(length - 0.05f);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_NEAR(src->PlaybackTime(), length - 0.05f, 0.02f);
  Seconds(0.1f);
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_FLOAT_EQ(src->PlaybackTime(), 0);
}

TEST_F(AudioSourceTest, DeactivatingTheObjectStopsItsSound) {
  GameObject* g = GameObject::Create("S");
  auto* src = g->AddComponent<AudioSource>();
  src->clip = AudioClip::Load("Sfx/AMB_Wind");
  // Looping rules out the sound ending by itself, so only the deactivation can explain the
  // silence.
  src->SetLoop(true);
  src->Play();
  Frames(2);
  g->SetActive(false);
  EXPECT_FALSE(src->IsPlaying());
  GameObject::Destroy(g);
  Frames(1);  // the player's voice goes with it
}

}  // namespace
