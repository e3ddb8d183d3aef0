// What the mixer costs: one device block with a scene's worth of sounds, and one frame of the
// silent clock (headless runs and machines without a sound card mix into nothing every frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioMixer.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;

std::shared_ptr<AudioClip> Noise(float seconds, int rate) {
  std::vector<float> s(static_cast<size_t>(seconds * static_cast<float>(rate)));
  for (size_t i = 0; i < s.size(); ++i) s[i] = 0.2f * std::sin(0.37f * static_cast<float>(i));
  return AudioClip::FromSamples(std::move(s), 1, rate, "bench");
}

// Music, ambience, the guide and up to eight effects, all looping at clip rates that need
// resampling and at slightly off pitches, as coins and footsteps are.
void StartVoices(AudioMixer& m, int voices) {
  auto clip = Noise(2.0f, 24000);
  for (int i = 0; i < voices; ++i)
    m.Play(m.CreateVoice(), clip, {0.5f, 1.0f + 0.01f * static_cast<float>(i % 5), true});
}

void BM_MixerDeviceBlock(benchmark::State& state) {
  AudioMixer m(48000, 2);
  StartVoices(m, static_cast<int>(state.range(0)));
  std::vector<float> block(2 * 1024);
  for (auto _ : state) {
    m.Render(block.data(), 1024);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);  // frames mixed
}
BENCHMARK(BM_MixerDeviceBlock)->Arg(1)->Arg(4)->Arg(11);

void BM_SilentClockFrame(benchmark::State& state) {
  double now = 0;
  AudioMixer m(48000, 2);
  m.SetClock([&] { return now; });
  StartVoices(m, 11);
  auto probe = m.CreateVoice();
  for (auto _ : state) {
    now += 1.0 / 60.0;
    benchmark::DoNotOptimize(m.IsPlaying(probe));
  }
}
BENCHMARK(BM_SilentClockFrame);

}  // namespace
