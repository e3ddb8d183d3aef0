// Biskra in steady state, the explorer walking to and fro along the town's cross path (every
// palm, shrub and giver swaying, the givers breathing and blinking, the camera gliding):
//   BM_BiskraWalkingOurPart    the game's frame (moments, the physics steps, depth sorting,
//                              the wind-swayed figures' vertices) and its drawing recorded: the
//                              world pass culled, sorted and batched, the HUD (timed on the
//                              thread's CPU clock: the GL driver's threads are not ours)
//   BM_BiskraWalkingWholeFrame the same frame rasterised at 1600 x 900 by the GL driver and
//                              presented (timed on the wall clock)
// Counters per frame:
//   mallocs      heap blocks taken in the timed part, counted at malloc (MissionBench.cpp);
//                in the whole frame most are the GL driver's
//   gameMallocs  those of the game's frame alone, before anything reaches the renderer
//   draws        draw calls
//
//   build/kadiro_bench --benchmark_filter=Biskra
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Physics2D.h"
#include "game/world/PlayerController2D.h"
#include "game/world/WorldCommands.h"

namespace {

using kadiro::game::PlayerController2D;

using kadiro::bench::ClearWorld;
using kadiro::bench::GameFrame;
using kadiro::bench::OpenBenchPrefs;
using kadiro::bench::ThreadSeconds;
using kadiro::bench::WallSeconds;

// Turns the explorer round at either end of the cross path, as a child walking up and down.
void Steer(const PlayerController2D& pc) {
  const float x = pc.BodyPosition().x;
  if (x > 12) {
    engine::Input::SetKey(engine::Key::Right, false);
    engine::Input::SetKey(engine::Key::Left, true);
  } else if (x < -12) {
    engine::Input::SetKey(engine::Key::Left, false);
    engine::Input::SetKey(engine::Key::Right, true);
  }
}

PlayerController2D* LoadBiskra(engine::Renderer& r) {
  OpenBenchPrefs("kadiro-bench-world");
  ClearWorld();
  engine::StartHooks::RunAll();
  if (!engine::SceneManager::LoadNow("Biskra_Prototype")) return nullptr;
  auto* pc = engine::FindObjectOfType<PlayerController2D>();
  if (!pc) return nullptr;
  kadiro::game::WorldCommands::PlaceExplorer({-11, -1.5f});
  engine::Input::SetKey(engine::Key::Right, true);
  // Ten seconds: every flipbook, list and cache has grown to what the walk needs, and the
  // welcome line has been said.
  for (int i = 0; i < 600; ++i) {
    Steer(*pc);
    GameFrame();
    r.RenderFrame();
    r.FinishFrame();
  }
  return pc;
}

void Walk(benchmark::State& state, bool rasterise) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  kadiro::bench::UiPass pass;
  PlayerController2D* pc = LoadBiskra(r);
  if (!pc) return state.SkipWithError("Biskra did not load with its explorer");
  std::uint64_t mallocs = 0, gameMallocs = 0;
  for (auto _ : state) {
    Steer(*pc);
    const double t0 = rasterise ? WallSeconds() : ThreadSeconds();
    const std::uint64_t m0 = kadiro::bench::MallocCount();
    GameFrame();
    gameMallocs += kadiro::bench::MallocCount() - m0;
    r.RenderFrame();
    if (rasterise) r.FinishFrame();
    mallocs += kadiro::bench::MallocCount() - m0;
    state.SetIterationTime((rasterise ? WallSeconds() : ThreadSeconds()) - t0);
    if (!rasterise) r.FinishFrame();
  }
  using benchmark::Counter;
  state.counters["mallocs"] = Counter(static_cast<double>(mallocs), Counter::kAvgIterations);
  state.counters["gameMallocs"] =
      Counter(static_cast<double>(gameMallocs), Counter::kAvgIterations);
  state.counters["draws"] = r.DrawCallsLastFrame();
  engine::Input::Reset();
  engine::SceneManager::UnloadAll();
  engine::Physics2D::Reset();
}

void BM_BiskraWalkingOurPart(benchmark::State& state) {
  Walk(state, false);
}
void BM_BiskraWalkingWholeFrame(benchmark::State& state) {
  Walk(state, true);
}
BENCHMARK(BM_BiskraWalkingOurPart)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_BiskraWalkingWholeFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5);

}  // namespace
