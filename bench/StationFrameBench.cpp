// The station frame in each of the five towns, everything that can move moving: the explorer
// walking to and fro through the middle of the town, every giver done and glowing, a key held
// (the gate and the date box glowing too), the coins bobbing, the palms swaying, the sand
// blowing:
//   BM_StationFrameOurPart/N   the game's frame (moments, physics, sorting, swaying vertices,
//                              the UI's layout) and its drawing recorded: world pass culled,
//                              sorted and batched, the HUD built (thread CPU clock)
//   BM_StationWholeFrame/N     the same frame rasterised at 1600 x 900 by the GL driver and
//                              presented (wall clock); cpuMs is the process's CPU per frame,
//                              the GL driver's threads included
//   BM_SceneLoad/N             loading the station (scene, prefabs, content, pictures) and its
//                              first frame drawn, from the start page (wall clock)
// N: 0 Biskra, 1 Ouargla, 2 Bechar, 3 Tamanrasset, 4 Djanet (the largest, by world objects
// drawn, is Biskra). Counters per frame: mallocs (heap blocks in the timed part, counted at
// malloc: MissionBench.cpp), draws and uiDraws (draw calls of the whole frame and of the UI
// pass), renderers (world pictures).
//
//   build/kadiro_bench --benchmark_filter='Station|SceneLoad'
#include <benchmark/benchmark.h>

#include <ctime>

#include "BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/input/Input.h"
#include "engine/render/RenderRegistry.h"
#include "game/state/PlayerState.h"
#include "game/state/Progress.h"
#include "game/world/PlayerController2D.h"
#include "game/world/WorldCommands.h"

namespace {

using kadiro::game::PlayerController2D;

constexpr const char* kStations[] = {"Biskra_Prototype", "Ouargla", "Bechar", "Tamanrasset",
                                     "Djanet"};

double ProcessSeconds() {
  timespec t;
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void DrawnFrame(engine::Renderer& r) {
  kadiro::bench::GameFrame();
  r.RenderFrame();
  r.FinishFrame();
}

// Three units either side of where the explorer came in, turning at each end.
struct Walker {
  PlayerController2D* pc = nullptr;
  float home = 0;
  void Steer() const {
    const float x = pc->BodyPosition().x;
    if (x > home + 3) {
      engine::Input::SetKey(engine::Key::Right, false);
      engine::Input::SetKey(engine::Key::Left, true);
    } else if (x < home - 3) {
      engine::Input::SetKey(engine::Key::Left, false);
      engine::Input::SetKey(engine::Key::Right, true);
    }
  }
};

bool LoadStation(const char* scene) {
  kadiro::bench::OpenBenchPrefs("kadiro-bench-station", true);
  kadiro::bench::ClearWorld();
  engine::StartHooks::RunAll();
  return engine::SceneManager::LoadNow(scene);
}

// Loaded with its missions done and a key held, then ten seconds walked so that every
// flipbook, list and cache has grown to what the walk needs.
bool Prepare(engine::Renderer& r, const char* scene, Walker& w) {
  kadiro::bench::OpenBenchPrefs("kadiro-bench-station", true);
  kadiro::bench::ClearWorld();
  engine::StartHooks::RunAll();
  for (int i = 1; i <= 15; ++i) {
    char id[3] = {static_cast<char>('0' + i / 10), static_cast<char>('0' + i % 10), 0};
    kadiro::game::missions::Progress::Complete(id, 3);
  }
  if (!engine::SceneManager::LoadNow(scene)) return false;
  w.pc = engine::FindObjectOfType<PlayerController2D>();
  if (!w.pc) return false;
  kadiro::game::PlayerState::AddKey();
  w.home = w.pc->BodyPosition().x;
  engine::Input::SetKey(engine::Key::Right, true);
  for (int i = 0; i < 600; ++i) {
    w.Steer();
    DrawnFrame(r);
  }
  return true;
}

void Finish(benchmark::State& state, engine::Renderer& r, std::uint64_t mallocs) {
  using benchmark::Counter;
  state.counters["mallocs"] = Counter(static_cast<double>(mallocs), Counter::kAvgIterations);
  state.counters["draws"] = r.DrawCallsLastFrame();
  state.counters["uiDraws"] = r.PassDrawCallsLastFrame(engine::Renderer::kUiPass);
  state.counters["renderers"] = static_cast<double>(engine::RenderRegistry::All().size());
  engine::Input::Reset();
  kadiro::bench::ClearWorld();
}

// Each station, timed by the benchmark itself (its own part of the frame, or the wall clock),
// three times over.
void EveryStationTimedByHand(benchmark::internal::Benchmark* b) {
  b->DenseRange(0, 4)
      ->UseManualTime()
      ->Unit(benchmark::kMicrosecond)
      ->Repetitions(3)
      ->ReportAggregatesOnly();
}

void BM_StationFrameOurPart(benchmark::State& state) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  kadiro::bench::UiPass pass;
  Walker w;
  if (!Prepare(r, kStations[state.range(0)], w))
    return state.SkipWithError("the station did not load with its explorer");
  std::uint64_t mallocs = 0;
  for (auto _ : state) {
    w.Steer();
    const double t0 = kadiro::bench::ThreadSeconds();
    const std::uint64_t m0 = kadiro::bench::MallocCount();
    kadiro::bench::GameFrame();
    r.RenderFrame();
    mallocs += kadiro::bench::MallocCount() - m0;
    state.SetIterationTime(kadiro::bench::ThreadSeconds() - t0);
    r.FinishFrame();
  }
  Finish(state, r, mallocs);
}
BENCHMARK(BM_StationFrameOurPart)->Apply(EveryStationTimedByHand);

void BM_StationWholeFrame(benchmark::State& state) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  kadiro::bench::UiPass pass;
  Walker w;
  if (!Prepare(r, kStations[state.range(0)], w))
    return state.SkipWithError("the station did not load with its explorer");
  std::uint64_t mallocs = 0;
  double cpu = 0;
  for (auto _ : state) {
    w.Steer();
    const double t0 = kadiro::bench::WallSeconds(), c0 = ProcessSeconds();
    const std::uint64_t m0 = kadiro::bench::MallocCount();
    DrawnFrame(r);
    mallocs += kadiro::bench::MallocCount() - m0;
    cpu += ProcessSeconds() - c0;
    state.SetIterationTime(kadiro::bench::WallSeconds() - t0);
  }
  state.counters["cpuMs"] = benchmark::Counter(cpu * 1000, benchmark::Counter::kAvgIterations);
  Finish(state, r, mallocs);
}
BENCHMARK(BM_StationWholeFrame)->Apply(EveryStationTimedByHand);

void BM_SceneLoad(benchmark::State& state) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  kadiro::bench::UiPass pass;
  for (auto _ : state) {
    state.PauseTiming();
    if (!LoadStation("MainMenu")) return state.SkipWithError("the start page did not load");
    DrawnFrame(r);
    state.ResumeTiming();
    if (!engine::SceneManager::LoadNow(kStations[state.range(0)]))
      return state.SkipWithError("the station did not load");
    DrawnFrame(r);
  }
  kadiro::bench::ClearWorld();
}
BENCHMARK(BM_SceneLoad)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
