#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "support/Fixtures.h"

namespace {

using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioMixer;

// Picks SDL's audio driver for one case and puts the environment back afterwards.
class AudioDeviceTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) _old = old;
  }
  void TearDown() override {
    AudioDevice::Close();
    if (_old)
      setenv("SDL_AUDIODRIVER", _old->c_str(), 1);
    else
      unsetenv("SDL_AUDIODRIVER");
    EngineTest::TearDown();
  }
  static void UseDriver(const char* name) { setenv("SDL_AUDIODRIVER", name, 1); }
  static std::shared_ptr<AudioClip> Tone(float seconds) {
    return AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(seconds * 8000), 0.2f), 1,
                                  8000, "tone");
  }
  static SDL_Event Removed(std::uint32_t which, bool capture = false) {
    SDL_Event e{};
    e.type = SDL_AUDIODEVICEREMOVED;
    e.adevice.which = which;
    e.adevice.iscapture = capture ? 1 : 0;
    return e;
  }

  std::optional<std::string> _old;
};

// What a machine without a sound card gives us (ALSA refusing is the usual case): one line, and
// sounds keep their length on the frame clock, so the guide still finishes its lines.
TEST_F(AudioDeviceTest, WithoutADriverSoundRunsOnTheFrameClock) {
  UseDriver("no-such-driver");
  EXPECT_FALSE(AudioDevice::Open());
  EXPECT_FALSE(AudioDevice::HasDevice());
  EXPECT_TRUE(engine::Log::Contains("[Audio] No sound device"));
  AudioMixer& m = AudioDevice::Mixer();
  EXPECT_TRUE(m.HasClock());
  auto id = m.CreateVoice();
  m.Play(id, Tone(0.5f), {1, 1, false});
  Seconds(0.45f);
  EXPECT_TRUE(m.IsPlaying(id));
  Seconds(0.1f);
  EXPECT_FALSE(m.IsPlaying(id));
  m.ReleaseVoice(id);
}

TEST_F(AudioDeviceTest, ALostDeviceHandsItsSoundsToTheFrameClock) {
  UseDriver("dummy");
  ASSERT_TRUE(AudioDevice::Open()) << SDL_GetError();
  const std::uint32_t dev = AudioDevice::DeviceId();
  EXPECT_NE(dev, 0u);
  AudioMixer& m = AudioDevice::Mixer();
  EXPECT_FALSE(m.HasClock());  // the device's thread renders now
  auto id = m.CreateVoice();
  m.Play(id, Tone(1.0f), {1, 1, false});

  // Another device going, or a microphone, changes nothing.
  AudioDevice::HandleEvent(Removed(dev + 1));
  AudioDevice::HandleEvent(Removed(dev, true));
  EXPECT_EQ(AudioDevice::DeviceId(), dev);

  UseDriver("no-such-driver");  // nothing to reopen
  AudioDevice::HandleEvent(Removed(dev));
  EXPECT_FALSE(AudioDevice::HasDevice());
  EXPECT_TRUE(m.HasClock());
  EXPECT_TRUE(engine::Log::Contains("[Audio] The sound device went away"));
  // The tone carries on from where the device left it and ends within its second.
  EXPECT_TRUE(m.IsPlaying(id));
  Seconds(1.05f);
  EXPECT_FALSE(m.IsPlaying(id));
  m.ReleaseVoice(id);
}

}  // namespace
