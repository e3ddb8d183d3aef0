// Biskra with everything usable live: the explorer walking to and fro past the date box and the
// merchant (prompts coming and going, colours warming), every giver, the gate and the date box
// glowing (a key held, the missions done), twelve coins bobbing and spinning:
//   BM_BiskraPlayOurPart  the game's frame and its drawing recorded, as BM_BiskraWalkingOurPart
//                         times it (on the thread's CPU clock; the GL driver's threads are not
//                         ours)
//   BM_OfferOpen          a giver's offer filled and shown, and the frame after recorded
//   BM_OfferStart         its start button: the panel hides and the mission card opens on the
//                         task, and the frame after recorded (both on the thread's clock)
// Counters per iteration: mallocs (heap blocks, counted at malloc: MissionBench.cpp), draws.
//
//   build/kadiro_bench --benchmark_filter='BiskraPlay|Offer'
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Physics2D.h"
#include "game/missions/MissionScreen.h"
#include "game/state/PlayerState.h"
#include "game/state/Progress.h"
#include "game/world/Interactable.h"
#include "game/world/MissionGiver.h"
#include "game/world/MissionPanel.h"
#include "game/world/PlayerController2D.h"
#include "game/world/WorldCommands.h"

namespace {

using kadiro::game::MissionPanel;
using kadiro::game::PlayerController2D;
using kadiro::game::WorldCommands;
using kadiro::game::missions::MissionScreen;

using kadiro::bench::ClearWorld;
using kadiro::bench::GameFrame;
using kadiro::bench::OpenBenchPrefs;
using kadiro::bench::ThreadSeconds;

// The game's frame and its drawing recorded, not yet rasterised (that is the GL driver's).
void RecordedFrame(engine::Renderer& r) {
  GameFrame();
  r.RenderFrame();
}

void DrawnFrame(engine::Renderer& r) {
  GameFrame();
  r.RenderFrame();
  r.FinishFrame();
}

// Between the date box and the merchant, along the plaza's front.
void Steer(const PlayerController2D& pc) {
  const float x = pc.BodyPosition().x;
  if (x > 3.2f) {
    engine::Input::SetKey(engine::Key::Right, false);
    engine::Input::SetKey(engine::Key::Left, true);
  } else if (x < -3.2f) {
    engine::Input::SetKey(engine::Key::Left, false);
    engine::Input::SetKey(engine::Key::Right, true);
  }
}

PlayerController2D* LoadBiskra(engine::Renderer& r, bool stationDone) {
  OpenBenchPrefs("kadiro-bench-world-play", true);
  ClearWorld();
  engine::StartHooks::RunAll();
  if (stationDone)
    for (const char* id : {"01", "02", "03"}) kadiro::game::missions::Progress::Complete(id, 3);
  if (!engine::SceneManager::LoadNow("Biskra_Prototype")) return nullptr;
  auto* pc = engine::FindObjectOfType<PlayerController2D>();
  if (!pc) return nullptr;
  kadiro::game::PlayerState::AddKey();
  // Two seconds: every flipbook, list and cache has grown to what the play needs.
  for (int i = 0; i < 120; ++i) DrawnFrame(r);
  return pc;
}

void Unload() {
  engine::Input::Reset();
  engine::SceneManager::UnloadAll();
  engine::Physics2D::Reset();
}

void BM_BiskraPlayOurPart(benchmark::State& state) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  kadiro::bench::UiPass pass;
  PlayerController2D* pc = LoadBiskra(r, true);
  if (!pc) return state.SkipWithError("Biskra did not load with its explorer");
  // A lane clear of the coins: picking one up is an event (its sound, the saved total, its
  // rise), not the steady frame measured here.
  WorldCommands::PlaceExplorer({-3, 1.3f});
  engine::Input::SetKey(engine::Key::Right, true);
  for (int i = 0; i < 600; ++i) {  // ten seconds of the walk before measuring
    Steer(*pc);
    DrawnFrame(r);
  }
  kadiro::bench::TimeRecordedFrames(state, r, [pc] { Steer(*pc); });
  state.counters["interactables"] = static_cast<double>(kadiro::game::Interactable::All().size());
  Unload();
}
BENCHMARK(BM_BiskraPlayOurPart)->UseManualTime()->Unit(benchmark::kMicrosecond)->Repetitions(5);

// The first giver and its offer, with the explorer beside it.
kadiro::game::MissionGiver* AtFirstGiver(engine::Renderer& r) {
  if (!LoadBiskra(r, false)) return nullptr;
  auto* g = engine::GameObject::Find("Giver01");
  if (!g) return nullptr;
  WorldCommands::PlaceExplorer({-6.4f, -8.4f});
  for (int i = 0; i < 60; ++i) DrawnFrame(r);
  return g->GetComponent<kadiro::game::MissionGiver>();
}

void Report(benchmark::State& state, std::uint64_t mallocs) {
  state.counters["mallocs"] =
      benchmark::Counter(static_cast<double>(mallocs), benchmark::Counter::kAvgIterations);
}

// `act` and the frame after it recorded, timed on the thread's clock; the frame is rasterised
// untimed after. Returns the heap blocks the timed part took.
template <class Act>
std::uint64_t TimedAndRecorded(benchmark::State& state, engine::Renderer& r, Act act) {
  const double t0 = ThreadSeconds();
  const std::uint64_t m0 = kadiro::bench::MallocCount();
  act();
  RecordedFrame(r);
  const std::uint64_t mallocs = kadiro::bench::MallocCount() - m0;
  state.SetIterationTime(ThreadSeconds() - t0);
  r.FinishFrame();
  return mallocs;
}

void BM_OfferOpen(benchmark::State& state) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  kadiro::bench::UiPass pass;
  auto* giver = AtFirstGiver(r);
  if (!giver) return state.SkipWithError("Biskra did not load with its first giver");
  std::uint64_t mallocs = 0;
  for (auto _ : state) {
    mallocs += TimedAndRecorded(state, r, [giver] { MissionPanel::Open(giver->taskId, giver); });
    MissionPanel::CloseIfOpen();
    DrawnFrame(r);
  }
  Report(state, mallocs);
  Unload();
}
BENCHMARK(BM_OfferOpen)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_OfferStart(benchmark::State& state) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  kadiro::bench::UiPass pass;
  auto* giver = AtFirstGiver(r);
  if (!giver) return state.SkipWithError("Biskra did not load with its first giver");
  std::uint64_t mallocs = 0;
  for (auto _ : state) {
    MissionPanel::Open(giver->taskId, giver);
    DrawnFrame(r);
    mallocs += TimedAndRecorded(state, r, [] { MissionPanel::PressStart(); });
    if (!MissionScreen::IsOpen()) return state.SkipWithError("the card did not open");
    MissionScreen::CloseIfOpen();
    DrawnFrame(r);
  }
  Report(state, mallocs);
  Unload();
}
BENCHMARK(BM_OfferStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
