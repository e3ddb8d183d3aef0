// The pointer's step on a phone, where every frame builds the hit map (each control's art
// grown to 48 dp and shared with its neighbours) before the raycast: a mission card's worth of
// 30 buttons in a grid on a 6-inch 2340 x 1080 screen, the pointer resting over one of them.
//   ns/frame  the UI's pointer step with its layout check
//   mallocs   heap blocks it takes per frame (0: the map's lists are kept between frames)
//
//   build/kadiro_bench --benchmark_filter=HitArea
#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "engine/app/Display.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UiKit.h"

namespace {

using engine::RectTransform;
using kadiro::game::missions::UiKit;

void BuildButtons() {
  engine::SceneManager::UnloadAll();
  engine::SceneManager::LoadEmpty("Bench");
  auto* canvasObject = engine::GameObject::Create("UI");
  auto* root = canvasObject->AddComponent<RectTransform>();
  canvasObject->AddComponent<engine::Canvas>();
  auto* dim = UiKit::Img(root, "Dim", UiKit::Muted, false);
  dim->raycastTarget = true;
  UiKit::Stretch(dim->rectTransform());
  RectTransform* grid = UiKit::Place(UiKit::Rect(root, "Keys"), {0.5f, 0.5f}, {0, 0}, {1500, 700});
  auto* g = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
  g->cellSize = {120, 74};  // under a finger's size: every key is grown and shares its gaps
  g->spacing = {10, 10};
  g->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 10;
  for (int i = 0; i < 30; ++i)
    UiKit::Btn(grid, "K" + std::to_string(i), std::to_string(i), UiKit::Option, UiKit::Brown, 40,
               nullptr, false);
}

void BM_HitAreaPointerStepOnAPhone(benchmark::State& state) {
  kadiro::bench::OffscreenTarget();
  engine::UiSystem::SetScreenSize({2340, 1080});
  engine::Display::SetPixelsPerInch(engine::Display::PixelsPerInchFor({2340, 1080}, 6));
  BuildButtons();
  engine::Input::SetMousePosition({1170, 540});
  engine::UiSystem::ForceLayout();
  engine::UiSystem::BeginFrame();
  std::uint64_t mallocs = 0;
  for (auto _ : state) {
    const std::uint64_t m0 = kadiro::bench::MallocCount();
    engine::UiSystem::BeginFrame();
    mallocs += kadiro::bench::MallocCount() - m0;
  }
  state.counters["controls"] = static_cast<double>(engine::UiSystem::HitAreas().size());
  state.counters["mallocs"] =
      benchmark::Counter(static_cast<double>(mallocs), benchmark::Counter::kAvgIterations);
  engine::Display::SetPixelsPerInch(0);
  engine::UiSystem::SetScreenSize({0, 0});
  engine::SceneManager::UnloadAll();
}
BENCHMARK(BM_HitAreaPointerStepOnAPhone)->Unit(benchmark::kMicrosecond);

}  // namespace
