// The desert's air at its fullest, and the film's busiest moment:
//   BM_BiskraSandFullOurPart   Biskra standing still with its sand stream held at its 600 live
//                              particles: the game's frame and its drawing recorded (thread
//                              clock; the GL driver's threads are not ours)
//   BM_ParticlesOnly600        one system of 600 live particles alone: its step and its batch
//   BM_FilmRunOurPart          the opening film where the most moves at once: the hero running
//                              along the crest on the run strip, the camera gliding, the sand
//                              blowing, the title fading in (90 frames from 38.6 s, reloaded
//                              for each repetition)
// Counters per frame: mallocs (heap blocks in the timed part), particles, draws.
//
//   build/kadiro_bench --benchmark_filter='Sand|Particles|Film'
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/cinematic/OpeningCinematic.h"

namespace {

using kadiro::bench::ClearWorld;
using kadiro::bench::GameFrame;
using kadiro::bench::OpenBenchPrefs;
using kadiro::bench::ThreadSeconds;

bool Load(const char* scene) {
  OpenBenchPrefs("kadiro-bench-air");
  engine::Prefs::DeleteAll();
  ClearWorld();
  engine::Random::Seed(1);
  engine::StartHooks::RunAll();
  return engine::SceneManager::LoadNow(scene);
}

// Frames timed on the thread's clock, with heap blocks and what was drawn.
template <class Before>
void Measure(benchmark::State& state, engine::Renderer& r, Before before,
             engine::ParticleSystem* ps) {
  kadiro::bench::TimeRecordedFrames(state, r, before);
  if (ps) state.counters["particles"] = ps->ParticleCount();
}

void BM_BiskraSandFullOurPart(benchmark::State& state) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  kadiro::bench::UiPass pass;
  if (!Load("Biskra_Prototype")) return state.SkipWithError("Biskra did not load");
  auto* sand = engine::GameObject::Find("SandStream");
  auto* ps = sand ? sand->GetComponent<engine::ParticleSystem>() : nullptr;
  if (!ps) return state.SkipWithError("Biskra has no sand stream");
  ps->rateOverTime = 400;  // born faster than they die: the pool stays full
  for (int i = 0; i < 600; ++i) {
    GameFrame();
    r.RenderFrame();
    r.FinishFrame();
  }
  if (ps->ParticleCount() != 600) return state.SkipWithError("the sand stream is not full");
  Measure(
      state, r, [] {}, ps);
  engine::SceneManager::UnloadAll();
  engine::Physics2D::Reset();
}
BENCHMARK(BM_BiskraSandFullOurPart)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_ParticlesOnly600(benchmark::State& state) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  if (!Load("Empty")) return state.SkipWithError("no empty scene");
  auto* cam = engine::GameObject::Create("Camera");
  cam->transform().SetPosition({0, 0, -10});
  cam->AddComponent<engine::Camera>();
  auto* ps = engine::GameObject::Create("Air")->AddComponent<engine::ParticleSystem>();
  ps->maxParticles = 600;
  ps->rateOverTime = 400;
  ps->startLifetime = {4, 7};
  ps->boxScale = {16, 9, 0.1f};
  ps->noise = true;
  ps->colorOverLifetime = true;
  ps->colorGradient.alphaKeys = {{0, 0}, {0.2f, 1}, {0.75f, 1}, {1, 0}};
  ps->Stop(true);
  ps->Play();
  for (int i = 0; i < 300; ++i) {
    GameFrame();
    r.RenderFrame();
    r.FinishFrame();
  }
  Measure(
      state, r, [] {}, ps);
  engine::SceneManager::UnloadAll();
}
BENCHMARK(BM_ParticlesOnly600)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

void BM_FilmRunOurPart(benchmark::State& state) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  kadiro::bench::UiPass pass;
  if (!Load("OpeningCinematic")) return state.SkipWithError("the film did not load");
  for (int i = 0; i < static_cast<int>(38.6f * 60); ++i) {
    GameFrame();
    r.RenderFrame();
    r.FinishFrame();
  }
  auto* film = kadiro::cinematic::OpeningCinematic::Current();
  if (!film || film->Shot() != 18) return state.SkipWithError("the film is not at the run");
  auto* sand = engine::GameObject::Find("World/Sand");
  Measure(
      state, r, [] {}, sand ? sand->GetComponent<engine::ParticleSystem>() : nullptr);
  state.counters["shot"] = film->Shot();
  engine::SceneManager::UnloadAll();
}
BENCHMARK(BM_FilmRunOurPart)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(90)
    ->Repetitions(5);

}  // namespace
