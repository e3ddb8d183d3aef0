#include "engine/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioMixer;

constexpr double kPi = 3.14159265358979323846;

std::shared_ptr<AudioClip> Sine(float seconds, float hz, float amp, int rate) {
  std::vector<float> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = amp * static_cast<float>(std::sin(2 * kPi * hz * i / rate));
  return AudioClip::FromSamples(std::move(s), 1, rate, "sine");
}

std::shared_ptr<AudioClip> Constant(float seconds, float value, int rate) {
  return AudioClip::FromSamples(std::vector<float>(static_cast<size_t>(seconds * rate), value), 1,
                                rate, "dc");
}

// Renders until the voice stops (or `maxFrames`), keeping the left channel.
std::vector<float> RenderLeft(AudioMixer& m, AudioMixer::VoiceId id, size_t maxFrames) {
  std::vector<float> left, block(2 * 512);
  while (left.size() < maxFrames) {
    m.Render(block.data(), 512);
    for (int i = 0; i < 512; ++i) left.push_back(block[2 * i]);
    if (!m.IsPlaying(id)) break;
  }
  return left;
}

size_t LastNonZero(const std::vector<float>& s) {
  for (size_t i = s.size(); i-- > 0;)
    if (s[i] != 0.f) return i + 1;
  return 0;
}

TEST(AudioMixer, PitchShortensTheClipAndKeepsItsLevel) {
  AudioMixer m(48000, 2);
  auto id = m.CreateVoice();
  m.Play(id, Sine(1.0f, 440, 0.5f, 48000), {0.8f, 1.25f, false});
  std::vector<float> out = RenderLeft(m, id, 48000 * 3);

  // One second of clip at 1.25 times the speed lasts 0.8 s.
  EXPECT_NEAR(static_cast<double>(LastNonZero(out)), 38400.0, 2.0);
  EXPECT_FALSE(m.IsPlaying(id));

  // Level: volume times the sine's RMS, over the steady middle; pitch: 440 Hz becomes 550 Hz.
  double sum = 0;
  int crossings = 0;
  const size_t a = 4800, b = 33600;
  for (size_t i = a; i < b; ++i) {
    sum += double(out[i]) * out[i];
    if (out[i - 1] < 0 && out[i] >= 0) ++crossings;
  }
  double rms = std::sqrt(sum / (b - a));
  EXPECT_NEAR(rms, 0.8 * 0.5 / std::sqrt(2.0), 0.003);
  double hz = crossings / ((b - a) / 48000.0);
  EXPECT_NEAR(hz, 550.0, 3.0);
}

TEST(AudioMixer, ResamplesAClipOfAnotherRate) {
  AudioMixer m(48000, 2);
  auto id = m.CreateVoice();
  m.Play(id, Constant(0.5f, 0.25f, 22050), {1, 1, false});
  std::vector<float> out = RenderLeft(m, id, 48000 * 2);
  EXPECT_NEAR(static_cast<double>(LastNonZero(out)), 24000.0, 2.0);
  EXPECT_FLOAT_EQ(out[1000], 0.25f);
}

TEST(AudioMixer, LoudSumsStayBelowFullScaleAndQuietOnesAreUntouched) {
  AudioMixer m(48000, 2);
  std::vector<AudioMixer::VoiceId> ids;
  for (int i = 0; i < 4; ++i) {
    ids.push_back(m.CreateVoice());
    m.Play(ids.back(), Constant(0.2f, 0.9f, 48000), {1, 1, false});
  }
  std::vector<float> block(2 * 512);
  m.Render(block.data(), 512);
  for (float s : block) {
    EXPECT_LE(s, 1.0f);
    EXPECT_GT(s, 0.97f);
  }
  for (auto id : ids) m.Stop(id);
  auto quiet = m.CreateVoice();
  m.Play(quiet, Constant(0.2f, 0.3f, 48000), {0.5f, 1, false});
  for (int k = 0; k < 3; ++k) m.Render(block.data(), 512);  // let the stopped ones fade out
  EXPECT_NEAR(block[100], 0.15f, 1.f / 32768);  // a 16-bit step of the clip, no more
}

TEST(AudioMixer, StopIsSeenAtOnceAndFadesInsteadOfClicking) {
  AudioMixer m(48000, 2);
  auto id = m.CreateVoice();
  m.Play(id, Constant(1.0f, 0.5f, 48000), {1, 1, true});
  std::vector<float> block(2 * 1024);
  m.Render(block.data(), 1024);
  EXPECT_TRUE(m.IsPlaying(id));
  m.Stop(id);
  EXPECT_FALSE(m.IsPlaying(id));
  m.Render(block.data(), 1024);
  EXPECT_GT(block[0], 0.4f);       // the first frame after the cut still sounds
  EXPECT_EQ(block[2 * 400], 0.f);  // and 8 ms later it is silent
  EXPECT_FALSE(m.IsPlaying(id));
}

TEST(AudioMixer, SilentClockPlaysForExactlyTheClipsLength) {
  double now = 0;
  AudioMixer m(48000, 2);
  m.SetClock([&] { return now; });
  auto once = m.CreateVoice(), looped = m.CreateVoice();
  m.Play(once, Constant(0.5f, 0.1f, 22050), {1, 1, false});
  m.Play(looped, Constant(0.5f, 0.1f, 22050), {1, 1, true});
  EXPECT_TRUE(m.IsPlaying(once));  // before anything is rendered
  now = 0.49;
  EXPECT_TRUE(m.IsPlaying(once));
  EXPECT_NEAR(m.Position(once), 0.49, 0.001);
  now = 0.501;
  EXPECT_FALSE(m.IsPlaying(once));
  now = 2.2;
  EXPECT_TRUE(m.IsPlaying(looped));
  EXPECT_NEAR(m.Position(looped), 0.2, 0.001);
  // A clock that restarts (a new run of the frame clock) is not taken as time going backwards.
  now = 0.1;
  EXPECT_TRUE(m.IsPlaying(looped));
  now = 0.3;
  EXPECT_NEAR(m.Position(looped), 0.4, 0.001);
}

TEST(AudioMixer, PlayingAgainRestartsAndMissingClipsPlayNothing) {
  double now = 0;
  AudioMixer m(48000, 2);
  m.SetClock([&] { return now; });
  auto id = m.CreateVoice();
  m.Play(id, Constant(1.0f, 0.1f, 48000), {1, 1, false});
  now = 0.7;
  m.Play(id, Constant(1.0f, 0.1f, 48000), {1, 1, false});
  now = 1.2;
  EXPECT_TRUE(m.IsPlaying(id));
  EXPECT_NEAR(m.Position(id), 0.5, 0.001);
  m.Play(id, nullptr, {1, 1, false});
  EXPECT_FALSE(m.IsPlaying(id));
  m.Play(id, Constant(1.0f, 0.1f, 48000), {1, 1, false}, 5.0);  // starting past the end
  EXPECT_FALSE(m.IsPlaying(id));
}

// The audio thread renders while the main thread keeps starting and stopping sounds: nothing
// deadlocks, and the final state is the one the main thread asked for.
TEST(AudioMixer, CommandsCrossToARenderingThread) {
  AudioMixer m(48000, 2);
  auto clip = Sine(0.05f, 300, 0.3f, 48000);
  std::vector<AudioMixer::VoiceId> ids;
  for (int i = 0; i < 8; ++i) ids.push_back(m.CreateVoice());
  std::atomic<bool> done{false};
  std::thread audio([&] {
    std::vector<float> block(2 * 256);
    while (!done) m.Render(block.data(), 256);
  });
  for (int k = 0; k < 3000; ++k) {
    auto id = ids[k % ids.size()];
    if (k % 3 == 2)
      m.Stop(id);
    else
      m.Play(id, clip, {0.5f, 1.0f + 0.01f * (k % 7), k % 5 == 0});
    m.SetParams(id, {0.4f, 1, false});
    (void)m.IsPlaying(id);
  }
  for (auto id : ids) m.Stop(id);
  done = true;
  audio.join();
  std::vector<float> block(2 * 256);
  m.Render(block.data(), 256);
  for (auto id : ids) EXPECT_FALSE(m.IsPlaying(id));
}

}  // namespace
