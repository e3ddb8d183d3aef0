// Component lookups on a UI node that carries what a button in a list does (a rectangle, an
// image, a button, a layout hint), as the layout, raycast and drawing walks ask for them every
// frame, once per node and type:
//   Hit      the first component (RectTransform)
//   Last     the last component (LayoutElement)
//   Miss     a type the node does not carry (Text)
//   Base     a base class found through a derived component (Graphic from Image)
//   Mixin    an interface that is not a component (PointerHandler from Button)
//   Walk     all of the above and CanvasGroup by ForEachComponent, as a frame's walks do
//
//   build/kadiro_bench --benchmark_filter=Component
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

engine::GameObject* ButtonNode() {
  engine::Log::SetEcho(false);
  engine::SceneManager::UnloadAll();
  engine::SceneManager::LoadEmpty("Bench");
  auto* g = engine::GameObject::Create("Option");
  g->AddComponent<engine::RectTransform>();
  g->AddComponent<engine::Image>();
  g->AddComponent<engine::Button>();
  g->AddComponent<engine::LayoutElement>();
  return g;
}

template <class T>
void BM_GetComponent(benchmark::State& state) {
  engine::GameObject* g = ButtonNode();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g);
    benchmark::DoNotOptimize(g->GetComponent<T>());
  }
}
BENCHMARK(BM_GetComponent<engine::RectTransform>)->Name("BM_GetComponentHit");
BENCHMARK(BM_GetComponent<engine::LayoutElement>)->Name("BM_GetComponentLast");
BENCHMARK(BM_GetComponent<engine::Text>)->Name("BM_GetComponentMiss");
BENCHMARK(BM_GetComponent<engine::Graphic>)->Name("BM_GetComponentBase");
BENCHMARK(BM_GetComponent<engine::PointerHandler>)->Name("BM_GetComponentMixin");

void BM_GetComponentWalk(benchmark::State& state) {
  engine::GameObject* g = ButtonNode();
  for (auto _ : state) {
    benchmark::DoNotOptimize(g);
    float alpha = 1;
    g->ForEachComponent<engine::CanvasGroup>([&](engine::CanvasGroup* cg) { alpha *= cg->alpha; });
    benchmark::DoNotOptimize(alpha);
    benchmark::DoNotOptimize(g->GetComponent<engine::RectTransform>());
    benchmark::DoNotOptimize(g->GetComponent<engine::LayoutElement>());
    benchmark::DoNotOptimize(g->GetComponent<engine::Text>());
    benchmark::DoNotOptimize(g->GetComponent<engine::Canvas>());
    int n = 0;
    g->ForEachComponent<engine::Graphic>([&](engine::Graphic*) { ++n; });
    benchmark::DoNotOptimize(n);
  }
}
BENCHMARK(BM_GetComponentWalk);

}  // namespace
