// A screen of 65 UI nodes (canvas, page, 3 columns, 30 cards, 30 Arabic labels), laid out and
// drawn headless at 1600 x 900 frame after frame, as a mission card would be. Counters per frame:
//   shapes   text shapings (0 once every label has been laid out: layouts are cached)
//   allocs   C++ heap allocations (operator new) in the frame, counted below
//   draws    SDL geometry calls
//   drawn    share of frames rasterised and presented (a frame like the one shown is kept)
//
//   build/kadiro_bench --benchmark_filter=Ui
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

#include "BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/io/Resources.h"
#include "engine/render/Renderer.h"
#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UiKit.h"

// ---- Counting every C++ allocation of the process ----
// (This file also holds the benchmark program's main, below: one of each per program.)
// GCC sees the library's inlined delete reach free() and takes it for a mismatch with the
// new it inlined elsewhere; here both sides are malloc and free.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::uint64_t> g_allocations{0};
}

void* operator new(std::size_t n) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
  return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
  return operator new(n, t);
}
void operator delete(void* p) noexcept {
  std::free(p);
}
void operator delete[](void* p) noexcept {
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

using engine::RectTransform;
using kadiro::game::missions::UiKit;

const char* const kWords[] = {"مرحبا", "بسكرة",   "تمرة",   "صندوق", "الجمع", "الطرح", "سوق", "جده",
                              "حبة",   "برتقالة", "الواحة", "نخلة",  "قافلة", "رمل",   "بئر"};

using kadiro::bench::Frame;
using kadiro::bench::UiPass;
// The program's off-screen target, with the start hooks run once before this file's screens.
engine::Renderer& Target() {
  static const bool hooks = (engine::StartHooks::RunAll(), true);
  (void)hooks;
  return kadiro::bench::OffscreenTarget();
}

// Three columns of ten rows: each row a rounded card with an Arabic label (65 nodes, 30 labels,
// every text different).
std::vector<engine::Text*> BuildScreen() {
  engine::SceneManager::UnloadAll();
  engine::SceneManager::LoadEmpty("Bench");
  auto* canvasObject = engine::GameObject::Create("UI");
  auto* root = canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<engine::Canvas>();
  UiKit::Round = engine::Sprite::Load("Art/ui/round");
  RectTransform* page = UiKit::Stretch(
      UiKit::Img(root, "Page", UiKit::Parchment, false)->rectTransform(), 20, 20, 20, 20);
  std::vector<engine::Text*> labels;
  for (int c = 0; c < 3; ++c) {
    RectTransform* col =
        UiKit::Place(UiKit::Rect(page, "Column"), {1.0f - 0.5f * c, 1}, {0, -20}, {600, 1000});
    col->pivot = {1.0f - 0.5f * c, 1};
    UiKit::VList(col, 8, engine::TextAnchor::UpperRight);
    for (int r = 0; r < 10; ++r) {
      int i = c * 10 + r;
      engine::Image* card = UiKit::Img(col, "Card", i % 3 ? UiKit::Option : UiKit::Selected);
      UiKit::Size(card, 580, 88);
      std::string text = std::string(kWords[i % 15]) + " " + kWords[(i * 7 + 3) % 15] + " " +
                         std::to_string(i + 1) + " " + kWords[(i * 4 + 1) % 15];
      engine::Text* t =
          UiKit::Ar(card->rectTransform(), "Label", text, 34, UiKit::Brown, i % 2 == 0);
      UiKit::Stretch(t->rectTransform(), 20, 20, 4, 4);
      labels.push_back(t);
    }
  }
  return labels;
}

struct Before {
  std::uint64_t shapes = engine::Font::ShapeCount();
  std::uint64_t allocs = g_allocations.load();
  std::uint64_t presented =
      engine::Renderer::Current() ? engine::Renderer::Current()->FramesPresented() : 0;
};

void Report(benchmark::State& state, const Before& b) {
  auto perFrame = [](std::uint64_t n) {
    return benchmark::Counter(static_cast<double>(n), benchmark::Counter::kAvgIterations);
  };
  engine::Renderer* r = engine::Renderer::Current();
  state.counters["shapes"] = perFrame(engine::Font::ShapeCount() - b.shapes);
  state.counters["allocs"] = perFrame(g_allocations.load() - b.allocs);
  state.counters["draws"] = r ? r->DrawCallsLastFrame() : 0;
  state.counters["drawn"] = perFrame(r ? r->FramesPresented() - b.presented : 0);
}

// Unchanged texts: the steady frame of a screen the child is reading.
void BM_UiScreenSteady(benchmark::State& state) {
  engine::Renderer& r = Target();
  UiPass pass;
  BuildScreen();
  Frame(r);  // first frame: shapes every label, fills the atlas, sizes the buffers
  const std::uint64_t firstShapes = engine::Font::ShapeCount();
  Frame(r);
  state.counters["secondFrameShapes"] =
      static_cast<double>(engine::Font::ShapeCount() - firstShapes);
  Before before;
  for (auto _ : state) Frame(r);
  Report(state, before);
}
BENCHMARK(BM_UiScreenSteady)->Unit(benchmark::kMicrosecond);

// Unchanged texts, but a card's colour flickers every frame: each frame is rasterised and
// presented, nothing is shaped (the cost of a screen with a running animation).
void BM_UiScreenRedrawn(benchmark::State& state) {
  engine::Renderer& r = Target();
  UiPass pass;
  std::vector<engine::Text*> labels = BuildScreen();
  auto* card = labels[0]->gameObject().Parent()->GetComponent<engine::Image>();
  Frame(r);
  bool lit = false;
  Before before;
  for (auto _ : state) {
    lit = !lit;
    card->color = lit ? UiKit::Orange : UiKit::Selected;
    Frame(r);
  }
  Report(state, before);
}
BENCHMARK(BM_UiScreenRedrawn)->Unit(benchmark::kMicrosecond);

// Only the UI's part of the CPU work: layout and the batch, no GPU.
void BM_UiScreenBuildBatch(benchmark::State& state) {
  Target();
  BuildScreen();
  engine::UiBatch batch;
  engine::UiSystem::Build(batch);
  Before before;
  for (auto _ : state) {
    batch.Clear();
    engine::UiSystem::Build(batch);
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  Report(state, before);
  state.counters.erase("draws");  // nothing reaches the renderer here
  state.counters.erase("drawn");
  state.counters["triangles"] = batch.TriangleCount();
}
BENCHMARK(BM_UiScreenBuildBatch)->Unit(benchmark::kMicrosecond);

// One label changes every frame (a running counter): one shaping per frame.
void BM_UiScreenOneLabelChanging(benchmark::State& state) {
  engine::Renderer& r = Target();
  UiPass pass;
  std::vector<engine::Text*> labels = BuildScreen();
  Frame(r);
  static int n = 0;  // across the benchmark's repeated runs, so no text comes back cached
  Before before;
  for (auto _ : state) {
    labels[0]->text = "النقاط " + std::to_string(n++);
    Frame(r);
  }
  Report(state, before);
}
BENCHMARK(BM_UiScreenOneLabelChanging)->Unit(benchmark::kMicrosecond);

// The whole page slides by a pixel every frame, as an animated panel does: every frame is laid
// out again and presented, but no label changes width, so nothing is shaped and the layout
// pass asks the heap for nothing.
void BM_UiScreenMoving(benchmark::State& state) {
  engine::Renderer& r = Target();
  UiPass pass;
  std::vector<engine::Text*> labels = BuildScreen();
  RectTransform* page =
      labels[0]->gameObject().Parent()->Parent()->Parent()->GetComponent<RectTransform>();
  const engine::Vector2 home = page->anchoredPosition;
  Frame(r);
  float dx = 1;
  Before before;
  for (auto _ : state) {
    dx = -dx;
    page->anchoredPosition = {home.x + dx, home.y};
    Frame(r);
  }
  Report(state, before);
  page->anchoredPosition = home;
}
BENCHMARK(BM_UiScreenMoving)->Unit(benchmark::kMicrosecond);

// The same moving page, the UI's CPU work alone: the layout pass and the batch.
void BM_UiScreenMovingBuildBatch(benchmark::State& state) {
  Target();
  std::vector<engine::Text*> labels = BuildScreen();
  RectTransform* page =
      labels[0]->gameObject().Parent()->Parent()->Parent()->GetComponent<RectTransform>();
  const engine::Vector2 home = page->anchoredPosition;
  engine::UiBatch batch;
  engine::UiSystem::Build(batch);
  const std::uint64_t passes = engine::UiSystem::LayoutPasses();
  float dx = 1;
  Before before;
  for (auto _ : state) {
    dx = -dx;
    page->anchoredPosition = {home.x + dx, home.y};
    batch.Clear();
    engine::UiSystem::Build(batch);
    benchmark::DoNotOptimize(batch.vertices.data());
  }
  Report(state, before);
  state.counters.erase("draws");
  state.counters.erase("drawn");
  state.counters["layoutPasses"] =
      benchmark::Counter(static_cast<double>(engine::UiSystem::LayoutPasses() - passes),
                         benchmark::Counter::kAvgIterations);
  page->anchoredPosition = home;
}
BENCHMARK(BM_UiScreenMovingBuildBatch)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
