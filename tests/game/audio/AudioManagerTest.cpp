/*
 * Checks how the game's audio manager shares out effect players, mixes its music and ambience
 * loops, and follows the voice guide and the station. The tests call its static functions and then
 * read clip, volume and pitch from the audio sources on its child objects, which are found by
 * name. Time moves only through Frames and Seconds, so fades and ducking can be checked at exact
 * moments. Preferences, stations and test sounds are set up before the manager's first frame,
 * because that is when it starts its loops.
 */
#include "game/audio/AudioManager.h"

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/audio/AudioTestAssets.h"
#include "game/audio/VoiceGuide.h"
#include "game/state/StationInfo.h"

namespace kadiro::test {
namespace {

using engine::AudioSource;
using game::AudioManager;
using game::Sfx;

class AudioManagerTest : public AudioTest {
 protected:
  // A scene with a manager whose every clip is its own; the guide is muted so that only the
  // test decides when the loops duck.
  AudioManager* MakeManager(bool muteGuide = true) {
    // Written before the component is added, so it is in place when the manager starts. Tests that
    // want the guide to speak pass false and allow for its welcome line.
    if (muteGuide) engine::Prefs::SetInt("zt_voice_muted", 1);
    auto* go = engine::GameObject::Create("Audio");
    auto* m = go->AddComponent<AudioManager>();
    m->music = Clip(4, "music");
    m->ambience = Clip(4, "ambience");
    // Addresses of the fields, so that one loop can fill them. The steps list is not among them
    // and stays empty until a test sets it.
    engine::AudioClipPtr* fields[] = {&m->coin,     &m->key,        &m->boxOpen,
                                      &m->gateOpen, &m->gateLocked, &m->water,
                                      &m->uiClick,  &m->panelOpen,  &m->missionStart};
    for (int i = 0; i < 9; ++i) *fields[i] = Clip(0.5f, "sfx" + std::to_string(i));
    return m;
  }
  // Gives null when the manager has no child of that name. The tests use the result directly, so
  // they run at least one frame before asking.
  static AudioSource* Player(AudioManager* m, const std::string& name) {
    engine::GameObject* g = m->gameObject().FindChild(name);
    return g ? g->GetComponent<AudioSource>() : nullptr;
  }
};

TEST_F(AudioManagerTest, NinthEffectRestartsTheFirstPlayer) {
  AudioManager* m = MakeManager();
  Frames(1);
  // Eight players are used in turn, Sfx0 to Sfx7, so value 8 comes back round to Sfx0 and replaces
  // the coin clip there. No frame passes in between, so the earlier sounds have not ended.
  for (int s = 0; s <= 8; ++s) AudioManager::Play(static_cast<Sfx>(s), s == 4 ? 0.7f : 1.0f);
  EXPECT_EQ(Player(m, "Sfx0")->clip, m->missionStart);
  EXPECT_TRUE(Player(m, "Sfx0")->IsPlaying());
  EXPECT_EQ(Player(m, "Sfx1")->clip, m->key);
  EXPECT_EQ(Player(m, "Sfx7")->clip, m->panelOpen);
  EXPECT_FLOAT_EQ(Player(m, "Sfx4")->volume, 0.9f * 0.7f);  // sfxVolume × the caller's factor
  EXPECT_FLOAT_EQ(Player(m, "Sfx2")->pitch, 1.0f);
  // Only coins vary their pitch.
  for (int i = 0; i < 20; ++i) {
    AudioManager::Play(Sfx::Coin);
    // Nine effects have been played already, so the first coin lands on 9 % 8 = 1 and the eighth
    // on 16 % 8 = 0. Pitch varies from play to play, hence a range and twenty tries.
    AudioSource* p = Player(m, "Sfx" + std::to_string((9 + i) % 8));
    EXPECT_EQ(p->clip, m->coin);
    EXPECT_GE(p->pitch, 0.96f);
    EXPECT_LE(p->pitch, 1.04f);
  }
}

TEST_F(AudioManagerTest, MissingClipsAndUnknownValuesAreSkipped) {
  AudioManager* m = MakeManager();
  // The effect value stays valid but has no clip behind it; 42 below is the opposite case, a value
  // that matches no effect.
  m->water = nullptr;
  Frames(1);
  AudioManager::Play(Sfx::Water);
  AudioManager::Play(static_cast<Sfx>(42));
  AudioManager::Play(Sfx::Key);
  // The turn moves on only when something is really played, otherwise the key would be on Sfx1 or
  // Sfx2.
  EXPECT_EQ(Player(m, "Sfx0")->clip, m->key);  // the skipped ones used no player
}

TEST_F(AudioManagerTest, FootstepsNeverRepeatWhenThereAreSeveral) {
  AudioManager* m = MakeManager();
  Frames(1);
  AudioManager::Step();  // no footsteps: nothing, and no player used
  EXPECT_EQ(Player(m, "Sfx0")->clip, nullptr);

  // A single footstep has to be allowed to repeat, or there would be nothing to play. The empty
  // call used no player, so these five steps take Sfx0 to Sfx4.
  m->steps = {Clip(0.2f, "stepA")};
  for (int i = 0; i < 5; ++i) {
    AudioManager::Step();
    AudioSource* p = Player(m, "Sfx" + std::to_string(i));
    EXPECT_EQ(p->clip, m->steps[0]);
    EXPECT_FLOAT_EQ(p->volume, 0.28f);
    EXPECT_GE(p->pitch, 0.93f);
    EXPECT_LE(p->pitch, 1.07f);
  }

  m->steps = {Clip(0.2f, "stepA"), Clip(0.2f, "stepB")};
  // Starts as null, so the first comparison passes. After that two clips have to alternate
  // strictly.
  engine::AudioClipPtr last;
  for (int i = 0; i < 30; ++i) {
    AudioManager::Step();
    // Five steps went before, so the count goes on from Sfx5.
    AudioSource* p = Player(m, "Sfx" + std::to_string((5 + i) % 8));
    EXPECT_NE(p->clip, last) << "step " << i;
    last = p->clip;
  }
}

// The two factors are relative to the full loop volumes, 0.42 for music and 0.55 for ambience. The
// level is ignored when the key is absent.
struct LevelCase {
  bool set;  // false: the key is absent
  int level;
  float music, ambience;
};

class MusicLevel : public AudioManagerTest, public testing::WithParamInterface<LevelCase> {};

// Ambience keeps a floor of 0.3 and follows the music for the rest: at level 1 that is 0.3 + 0.7 *
// 0.45 = 0.615, so the volumes are 0.189 and about 0.338. Both loops go on playing even when the
// music is at zero.
TEST_P(MusicLevel, ScalesMusicAndLeavesSomeAmbience) {
  const LevelCase& c = GetParam();
  if (c.set) engine::Prefs::SetInt("zt_music_level", c.level);
  AudioManager* m = MakeManager();
  Seconds(3);  // past the fade-in
  EXPECT_NEAR(Player(m, "Music")->volume, 0.42f * c.music, 1e-5f);
  EXPECT_NEAR(Player(m, "Ambience")->volume, 0.55f * c.ambience, 1e-5f);
  EXPECT_TRUE(Player(m, "Music")->IsPlaying());
  EXPECT_TRUE(Player(m, "Ambience")->IsPlaying());
}

// An absent key counts as level 2, the full volume. Values out of range are clamped: -3 acts as 0
// and 7 as 2.
INSTANTIATE_TEST_SUITE_P(Levels, MusicLevel,
                         testing::Values(LevelCase{false, 0, 1, 1}, LevelCase{true, 2, 1, 1},
                                         LevelCase{true, 1, 0.45f, 0.615f},
                                         LevelCase{true, 0, 0, 0.3f}, LevelCase{true, -3, 0, 0.3f},
                                         LevelCase{true, 7, 1, 1}));

TEST_F(AudioManagerTest, LevelChangesAreHeardAtOnce) {
  AudioManager* m = MakeManager();
  Seconds(3);
  engine::Prefs::SetInt("zt_music_level", 0);
  // One frame is enough because the level is read again while the loops run, and a change is
  // applied without a fade.
  Frames(1);
  EXPECT_FLOAT_EQ(Player(m, "Music")->volume, 0);
}

TEST_F(AudioManagerTest, LoopsFadeInFromSilence) {
  AudioManager* m = MakeManager();
  Frames(1);  // Start: the loops begin silent
  EXPECT_LT(Player(m, "Music")->volume, 0.42f * 0.01f);
  Seconds(1.25f);
  // Half the full volume after about 1.25 s, so the whole fade takes about 2.5 s; the tolerance
  // covers the extra first frame.
  EXPECT_NEAR(Player(m, "Music")->volume, 0.21f, 0.01f);
  EXPECT_NEAR(Player(m, "Ambience")->volume, 0.275f, 0.01f);
  Seconds(1.3f);
  EXPECT_FLOAT_EQ(Player(m, "Music")->volume, 0.42f);
}

TEST_F(AudioManagerTest, StopMusicFadesOnlyTheMusic) {
  AudioManager* m = MakeManager();
  Seconds(3);
  AudioManager::StopMusic(0);  // taken as 0.05 s
  Frames(2);                   // 0.033 s
  // Two of the three frames have passed, so a third of the volume is left: 0.14.
  EXPECT_NEAR(Player(m, "Music")->volume, 0.42f / 3, 0.005f);
  Frames(1);  // 0.05 s
  EXPECT_FLOAT_EQ(Player(m, "Music")->volume, 0);
  EXPECT_FLOAT_EQ(Player(m, "Ambience")->volume, 0.55f);
  Seconds(2);
  // The volume is worked out anew as frames pass, so the stop has to be remembered or the music
  // would come back.
  EXPECT_FLOAT_EQ(Player(m, "Music")->volume, 0);  // and it stays down
}

// Music drops to 0.35 of its volume and is down between 0.15 s and 0.167 s. The way back ends
// between 0.533 s and 0.55 s, more than three times as long. Checking the frame on each side pins
// down both speeds.
TEST_F(AudioManagerTest, DuckingDipsQuicklyAndRecoversSlowly) {
  AudioManager* m = MakeManager();
  Seconds(3);
  AudioManager::Duck(true);
  Frames(9);  // 0.15 s: not there yet
  EXPECT_GT(Player(m, "Music")->volume, 0.42f * 0.35f + 0.001f);
  Frames(1);  // 0.167 s
  EXPECT_FLOAT_EQ(Player(m, "Music")->volume, 0.42f * 0.35f);
  // Ambience takes 0.6 of the dip: 1 + 0.6 * (0.35 - 1) = 0.61, so about 0.336, while the music is
  // at 0.147.
  EXPECT_FLOAT_EQ(Player(m, "Ambience")->volume, 0.55f * (1 + 0.6f * (0.35f - 1)));
  AudioManager::Duck(false);
  Frames(32);  // 0.533 s
  EXPECT_LT(Player(m, "Music")->volume, 0.42f - 0.001f);
  Frames(1);  // 0.55 s
  EXPECT_FLOAT_EQ(Player(m, "Music")->volume, 0.42f);
}

TEST_F(AudioManagerTest, TheGuideDucksTheLoopsWhileItSpeaks) {
  Sound("Voice/VO_welcome", 1.0f);
  AudioManager* m = MakeManager(false);
  // The line runs from 1.2 s to 2.2 s and the recovery needs up to 0.55 s more, so by 3.5 s
  // nothing is ducked.
  Seconds(3.5f);  // the welcome line (from 1.2 s) is over, the fade-in done
  EXPECT_FLOAT_EQ(Player(m, "Music")->volume, 0.42f);
  game::VoiceGuide::Say("welcome");
  // Nobody calls Duck here; the manager notices the speech itself. The dip needs at most 0.167 s,
  // well inside this wait.
  Seconds(0.25f);
  EXPECT_FLOAT_EQ(Player(m, "Music")->volume, 0.42f * 0.35f);
  Seconds(1.6f);  // the line ended 0.85 s ago
  EXPECT_FLOAT_EQ(Player(m, "Music")->volume, 0.42f);
}

TEST_F(AudioManagerTest, AStationPicksItsOwnTrackAndWelcomeLine) {
  Sound("Music/MUS_Station_testland", 2.0f);
  Sound("Voice/VO_welcome_testland", 1.0f);
  // The station must exist before the manager's first frame, when the track is chosen from its id.
  auto* st = engine::GameObject::Create("Station")->AddComponent<game::StationInfo>();
  st->stationId = "testland";
  st->welcomeLine = "welcome_testland";
  AudioManager* m = MakeManager(false);
  engine::AudioClipPtr sceneMusic = m->music;
  Frames(1);
  // Compares the clips themselves, which relies on a second Load of the same path giving the same
  // clip.
  EXPECT_EQ(m->music, engine::AudioClip::Load("Music/MUS_Station_testland"));
  EXPECT_EQ(Player(m, "Music")->clip, m->music);
  auto guide = [] { return engine::GameObject::Find("VoiceGuide")->GetComponent<AudioSource>(); };
  // With the first frame this makes about 1.117 s, just short of the 1.2 s at which the welcome
  // line starts; the next 0.2 s goes past it.
  Seconds(1.1f);
  EXPECT_FALSE(guide()->IsPlaying());
  Seconds(0.2f);
  EXPECT_TRUE(guide()->IsPlaying());
  EXPECT_EQ(guide()->clip, engine::AudioClip::Load("Voice/VO_welcome_testland"));
}

TEST_F(AudioManagerTest, AStationWithoutATrackKeepsTheScenesMusic) {
  game::StationInfo* st = engine::GameObject::Create("Station")->AddComponent<game::StationInfo>();
  st->stationId = "nowhere";
  AudioManager* m = MakeManager();
  // Kept before the first frame, since a station with a track of its own would replace the field
  // then.
  engine::AudioClipPtr sceneMusic = m->music;
  Frames(1);
  EXPECT_EQ(m->music, sceneMusic);
  EXPECT_TRUE(Player(m, "Music")->IsPlaying());
}

TEST_F(AudioManagerTest, CallsWithoutAManagerDoNothing) {
  AudioManager::Play(Sfx::Coin);
  AudioManager::Step();
  AudioManager::Duck(true);
  AudioManager::StopMusic(1);
  EXPECT_EQ(AudioManager::I(), nullptr);
  AudioManager* m = MakeManager();
  // No frame has run yet: the manager can be reached as soon as the component is added.
  EXPECT_EQ(AudioManager::I(), m);
  engine::GameObject::Destroy(&m->gameObject());
  // Destroying the object must also clear the shared pointer, so that the Play below is ignored
  // like the calls at the top.
  Frames(1);
  EXPECT_EQ(AudioManager::I(), nullptr);
  AudioManager::Play(Sfx::Coin);
  EXPECT_TRUE(engine::Log::Lines().empty());
}

// The shipped sounds under the names scenes use for them.
TEST_F(AudioManagerTest, ASceneFindsEveryShippedSound) {
  // From here clips come from the real assets folder, so a renamed or missing file makes this test
  // fail.
  engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
  engine::SceneManager::LoadFromJson(nlohmann::json::parse(R"({"objects": [
    {"name": "Audio", "components": [{"type": "AudioManager",
      "music": "Music/MUS_Menu", "ambience": "Sfx/AMB_Wind",
      "coin": "Sfx/SFX_Coin", "key": "Sfx/SFX_Key", "boxOpen": "Sfx/SFX_BoxOpen",
      "gateOpen": "Sfx/SFX_GateOpen", "gateLocked": "Sfx/SFX_GateLocked", "water": "Sfx/SFX_Water",
      "uiClick": "Sfx/SFX_UiClick", "panelOpen": "Sfx/SFX_PanelOpen",
      "missionStart": "Sfx/SFX_MissionStart",
      "steps": ["Sfx/SFX_Step_1", "Sfx/SFX_Step_2", "Sfx/SFX_Step_3", "Sfx/SFX_Step_4"]}]}
  ]})"),
                                     "Menu", "Scenes/Menu.json");
  // The message is evaluated only on failure, when there is at least one line, so indexing the
  // first one is fine.
  EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines()[0].text;
  AudioManager* m = AudioManager::I();
  ASSERT_NE(m, nullptr);
  for (const auto* c : {&m->music, &m->ambience, &m->coin, &m->key, &m->boxOpen, &m->gateOpen,
                        &m->gateLocked, &m->water, &m->uiClick, &m->panelOpen, &m->missionStart})
    EXPECT_TRUE(*c);
  ASSERT_EQ(m->steps.size(), 4u);
  for (const auto& s : m->steps) EXPECT_TRUE(s);
  // Each station id needs three files: its music, the line for travelling there and the welcome on
  // arrival.
  for (const char* id : {"biskra", "ouargla", "bechar", "tamanrasset", "djanet"}) {
    EXPECT_TRUE(engine::AudioClip::Load(std::string("Music/MUS_Station_") + id)) << id;
    EXPECT_TRUE(engine::AudioClip::Load(std::string("Voice/VO_travel_") + id)) << id;
    EXPECT_TRUE(engine::AudioClip::Load(std::string("Voice/VO_welcome_") + id)) << id;
  }
  EXPECT_TRUE(engine::AudioClip::Load("Music/MUS_Treasure_Finale"));
  for (const char* key : {"welcome",   "box_locked",   "find_key",      "gate_need_missions",
                          "gate_open", "got_key",      "mission_offer", "read",
                          "asked",     "data",         "operation",     "calc",
                          "verify",    "final",        "hint",          "correct",
                          "correct_1", "retry",        "hearts_out",    "heart_back",
                          "coop_turn", "complete",     "station_done",  "badge",
                          "soon",      "treasure_open"})
    EXPECT_TRUE(engine::AudioClip::Load(std::string("Voice/VO_") + key)) << key;
  // The lines heard most often have more than one take.
  for (const char* key : {"correct", "retry", "hint", "read", "asked", "data", "operation", "calc",
                          "verify", "final"})
    EXPECT_TRUE(engine::AudioClip::Load(std::string("Voice/VO_") + key + "_2")) << key;
}

}  // namespace
}  // namespace kadiro::test
