// What sound costs: one device block with a scene's worth of sounds, one frame of the silent
// clock (headless runs and machines without a sound card mix into nothing every frame), and
// decoding, which happens on the main thread the first time a line or a track is asked for
// unless it was preloaded.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/io/Resources.h"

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

// The longest guide line (8.2 s) and a station's music (25 s), from file, without the cache.
void BM_DecodeClip(benchmark::State& state, const char* file) {
  auto path = std::filesystem::path(KADIRO_ASSETS_DIR) / file;
  for (auto _ : state) benchmark::DoNotOptimize(AudioClip::FromFile(path, file));
}
BENCHMARK_CAPTURE(BM_DecodeClip, longest_line, "Voice/VO_welcome_ouargla.ogg")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DecodeClip, station_music, "Music/MUS_Station_ouargla.ogg")
    ->Unit(benchmark::kMillisecond);

// What the frame that first says the longest guide line pays, when the line was asked for
// unprepared and when it was preloaded a moment before (the decode done on the worker).
void BM_FirstSayOfALine(benchmark::State& state) {
  const bool prepared = state.range(0) != 0;
  const char* line = "Voice/VO_welcome_ouargla";
  engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
  for (auto _ : state) {
    state.PauseTiming();
    engine::Resources::ClearCache();
    if (prepared) {
      AudioClip::Preload(line);
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    state.ResumeTiming();
    benchmark::DoNotOptimize(AudioClip::Load(line));
  }
  state.SetLabel(prepared ? "preloaded" : "decoded in the frame");
}
BENCHMARK(BM_FirstSayOfALine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(40);

}  // namespace
