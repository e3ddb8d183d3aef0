#pragma once
// What the benchmarks that draw share: one off-screen target for the whole program, the UI's
// drawing pass for the length of one benchmark, and a frame as the program runs it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"

namespace kadiro::bench {

// Heap blocks taken so far by anyone (C++ and C, libraries and the GL driver), counted at
// malloc (MissionBench.cpp holds the counter).
std::uint64_t MallocCount();

// Opened on first use, with the shipped assets and a quiet log, and made current each call.
inline engine::Renderer& OffscreenTarget() {
  static engine::Renderer* r = [] {
    engine::Log::SetEcho(false);
    engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
    auto* x = new engine::Renderer();
    engine::Renderer::Options o;
    o.headless = true;
    o.vsync = false;
    x->Open(o);
    return x;
  }();
  r->MakeCurrent();
  return *r;
}

// Added for one benchmark and removed after it, so each draws only its own screen.
struct UiPass {
  int id = engine::Renderer::AddPass(engine::Renderer::kUiPass,
                                     [](engine::Renderer& rr) { engine::UiSystem::Draw(rr); });
  ~UiPass() { engine::Renderer::RemovePass(id); }
};

// This thread's own CPU clock: the GL driver's threads rasterise on other cores, and on a shared
// machine the wall clock would time them too.
inline double ThreadSeconds() {
  timespec t;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
inline double WallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The game's part of a frame, as the app runs it: input, the UI's pointer, the moments and the
// physics steps.
inline void GameFrame() {
  engine::Input::BeginFrame();
  engine::UiSystem::BeginFrame();
  engine::Physics2D::StepFrame(1.0f / 60.0f);
}

// The saved settings in a folder of the temporary directory of this name (created if missing;
// emptied first when `empty`).
inline void OpenBenchPrefs(const char* folder, bool empty = false) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() / folder;
  if (empty) std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  engine::Prefs::Open(data);
}

// No scene, no bodies, no keys held: what a benchmark that loads a scene starts from.
inline void ClearWorld() {
  engine::SceneManager::UnloadAll();
  engine::Physics2D::Reset();
  engine::Input::Reset();
}

// One frame per iteration: `before()` untimed, then the game's frame and its drawing recorded,
// timed on the thread's clock with the heap blocks they take; the rasterising after is not
// timed. Sets the "mallocs" counter (per iteration) and "draws" (the last frame's).
template <class Before>
void TimeRecordedFrames(benchmark::State& state, engine::Renderer& r, Before before) {
  std::uint64_t mallocs = 0;
  for (auto _ : state) {
    before();
    const double t0 = ThreadSeconds();
    const std::uint64_t m0 = MallocCount();
    GameFrame();
    r.RenderFrame();
    mallocs += MallocCount() - m0;
    state.SetIterationTime(ThreadSeconds() - t0);
    r.FinishFrame();
  }
  using benchmark::Counter;
  state.counters["mallocs"] = Counter(static_cast<double>(mallocs), Counter::kAvgIterations);
  state.counters["draws"] = r.DrawCallsLastFrame();
}

inline void Frame(engine::Renderer& r) {
  engine::UiSystem::BeginFrame();
  engine::Runtime::StepFrame(1.0f / 60.0f);
  r.RenderFrame();
  r.FinishFrame();
}

}  // namespace kadiro::bench
