// The mission card on the shipped content, laid out and drawn headless at 1600 x 900:
//   BM_MissionCardCalcFrame  a steady frame of the card at a clock-time calculation (story,
//                            stage track, equation with two boxes, number pad, hint)
//   BM_MissionCardMovingFrame  the same card moving every frame, as in its shake
//   BM_MissionCardMovingBuild  the moving card's layout and batch alone, without GL
//   BM_MissionCardOpen       opening the card on a task: Begin and the first frame drawn
// Counters per iteration:
//   mallocs  heap blocks taken in it, counted at malloc, so every operator new (the counting
//            one of UiBench.cpp forwards there) and every C allocation of the libraries and
//            the GL driver are in it
//   shapes   text shapings
//   drawn    share of frames rasterised and presented (a frame like the one shown is kept)
//
//   build/kadiro_bench --benchmark_filter=Mission
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include "BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/ui/UiKit.h"

// ---- Counting heap blocks ----
// The counting operator new of this program lives in UiBench.cpp (there may be one only) and
// keeps its count to itself; it takes its memory from malloc, so counting one level lower sees
// the same allocations and those of C code too. glibc's own entry stays reachable as
// __libc_malloc; free, calloc and realloc are left to it.
extern "C" void* __libc_malloc(std::size_t n);
namespace {
std::atomic<std::uint64_t> g_mallocs{0};
}
extern "C" void* malloc(std::size_t n) {
  g_mallocs.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
std::uint64_t kadiro::bench::MallocCount() { return g_mallocs.load(std::memory_order_relaxed); }

namespace {

using kadiro::game::missions::MissionScreen;
using kadiro::game::missions::UiKit;
using Stage = MissionScreen::Stage;

using kadiro::bench::Frame;
using kadiro::bench::UiPass;
engine::Renderer& Target() {
  return kadiro::bench::OffscreenTarget();
}

// A station's canvas with the mission screen on it, from a clean start.
void BuildStation() {
  engine::StartHooks::RunAll();
  engine::SceneManager::UnloadAll();
  engine::SceneManager::LoadEmpty("Bench");
  auto* canvasObject = engine::GameObject::Create("UI");
  canvasObject->AddComponent<engine::RectTransform>();
  canvasObject->AddComponent<engine::Canvas>();
  auto* node = engine::GameObject::Create("MissionScreen", canvasObject);
  node->AddComponent<engine::RectTransform>();
  auto* screen = node->AddComponent<MissionScreen>();
  screen->roundSprite = engine::Sprite::Load("Art/ui/round");
  UiKit::Round = screen->roundSprite;
}

bool Press(const std::string& name) {
  auto* content = MissionScreen::Instance()->ContentArea();
  auto* b = content ? kadiro::game::missions::FindButton(content->gameObject(), name) : nullptr;
  if (b) b->Press();
  return b != nullptr;
}

// Right answers up to the first calculation of task `id` (a full-path task).
bool PlayToCalc(const std::string& id) {
  MissionScreen::Begin(id, nullptr);
  MissionScreen* s = MissionScreen::Instance();
  if (!MissionScreen::IsOpen()) return false;
  for (int guard = 0; guard < 20 && s->Current() != Stage::Calc; ++guard) {
    if (!MissionScreen::DebugAnswerRight()) return false;
    MissionScreen::DebugFlush();
  }
  return s->Current() == Stage::Calc;
}

void Report(benchmark::State& state, std::uint64_t mallocs, std::uint64_t shapes) {
  state.counters["mallocs"] =
      benchmark::Counter(static_cast<double>(mallocs), benchmark::Counter::kAvgIterations);
  state.counters["shapes"] =
      benchmark::Counter(static_cast<double>(shapes), benchmark::Counter::kAvgIterations);
}

// The card at the first step of Tamanrasset's climb (4:50 + 2:25) with the hint bought and a
// digit typed: what the child looks at while thinking. False when it could not be reached.
bool AtClockCalculation(engine::Renderer& r) {
  BuildStation();
  Frame(r);
  if (!PlayToCalc("10")) return false;
  engine::Prefs::SetInt("zt_coins", 100);
  if (auto* hint = MissionScreen::Instance()->HintButton())
    hint->GetComponent<engine::Button>()->Press();
  Press("K7");
  // Fifteen seconds: the stage is laid out and shaped, the stages before are destroyed, the
  // buttons' tints have settled and the guide has said its queued lines (a line that starts
  // takes a few strings), so what follows is the card alone.
  for (int i = 0; i < 900; ++i) Frame(r);
  return true;
}

struct Before {
  std::uint64_t mallocs = g_mallocs.load(), shapes = engine::Font::ShapeCount(), presented;
  explicit Before(const engine::Renderer& r) : presented(r.FramesPresented()) {}
};

void Finish(benchmark::State& state, const engine::Renderer& r, const Before& b) {
  Report(state, g_mallocs.load() - b.mallocs, engine::Font::ShapeCount() - b.shapes);
  state.counters["drawn"] = benchmark::Counter(
      static_cast<double>(r.FramesPresented() - b.presented), benchmark::Counter::kAvgIterations);
  state.counters["draws"] = r.DrawCallsLastFrame();
}

// The card pushed 4 px to the other side at each Step, as its shake does; put back at the end.
class CardShake {
 public:
  CardShake() : _card(MissionScreen::Instance()->Card()), _home(_card->anchoredPosition) {}
  ~CardShake() { _card->anchoredPosition = _home; }
  void Step() {
    _dx = -_dx;
    _card->anchoredPosition = {_home.x + 4 * _dx, _home.y};
  }

 private:
  engine::RectTransform* _card;
  engine::Vector2 _home;
  float _dx = 1;
};

// Nothing changes: the renderer keeps the frame it showed (drawn = 0).
void BM_MissionCardCalcFrame(benchmark::State& state) {
  engine::Renderer& r = Target();
  UiPass pass;
  if (!AtClockCalculation(r))
    return state.SkipWithError("could not reach the calculation of task 10");
  Before before(r);
  for (auto _ : state) Frame(r);
  Finish(state, r, before);
}
BENCHMARK(BM_MissionCardCalcFrame)->Unit(benchmark::kMicrosecond);

// The card moving every frame, as it does while it shakes after a wrong answer: every frame
// is laid out again, rasterised and presented. Its heap blocks, about a hundred a frame, are
// the GL driver's rasteriser's: the layout pass and the batch take none (the next benchmark).
void BM_MissionCardMovingFrame(benchmark::State& state) {
  engine::Renderer& r = Target();
  UiPass pass;
  if (!AtClockCalculation(r))
    return state.SkipWithError("could not reach the calculation of task 10");
  CardShake shake;
  Before before(r);
  for (auto _ : state) {
    shake.Step();
    Frame(r);
  }
  Finish(state, r, before);
}
BENCHMARK(BM_MissionCardMovingFrame)->Unit(benchmark::kMicrosecond);

// The moving card again, the UI's CPU work alone (the layout pass and the batch, no GL): what
// the heap is asked for here is the engine's, not the driver's.
void BM_MissionCardMovingBuild(benchmark::State& state) {
  engine::Renderer& r = Target();
  UiPass pass;
  if (!AtClockCalculation(r))
    return state.SkipWithError("could not reach the calculation of task 10");
  CardShake shake;
  engine::UiBatch batch;
  engine::UiSystem::Build(batch);
  Before before(r);
  for (auto _ : state) {
    shake.Step();
    batch.Clear();
    engine::UiSystem::Build(batch);
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  Report(state, g_mallocs.load() - before.mallocs, engine::Font::ShapeCount() - before.shapes);
}
BENCHMARK(BM_MissionCardMovingBuild)->Unit(benchmark::kMicrosecond);

// Begin on a task and draw the first frame (the Read stage, the track and the texts laid out);
// closing again is left out of the time.
void BM_MissionCardOpen(benchmark::State& state) {
  engine::Renderer& r = Target();
  UiPass pass;
  BuildStation();
  Frame(r);
  std::uint64_t mallocs = 0, shapes = 0;
  for (auto _ : state) {
    const std::uint64_t m0 = g_mallocs.load(), s0 = engine::Font::ShapeCount();
    MissionScreen::Begin("10", nullptr);
    Frame(r);
    mallocs += g_mallocs.load() - m0;
    shapes += engine::Font::ShapeCount() - s0;
    state.PauseTiming();
    MissionScreen::CloseIfOpen();
    Frame(r);
    state.ResumeTiming();
  }
  Report(state, mallocs, shapes);
}
BENCHMARK(BM_MissionCardOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
