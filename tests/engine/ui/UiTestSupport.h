#pragma once
// A headless canvas of 1600 x 900 window pixels (1920 x 1080 canvas units) and frames that run
// the UI's pointer step the way the app does: input first, then the UI, then the moments.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "support/Fixtures.h"

namespace kadiro::test {

class UiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::UiSystem::Reset();
    engine::UiSystem::SetScreenSize({1600, 900});
    canvasObject = engine::GameObject::Create("Canvas");
    canvas = canvasObject->AddComponent<engine::Canvas>();
    root = canvasObject->AddComponent<engine::RectTransform>();
  }
  void TearDown() override {
    engine::UiSystem::Reset();
    EngineTest::TearDown();
  }

  // A node under `parent` placed by its anchors, pivot, position and size.
  engine::RectTransform* Node(const char* name, engine::RectTransform* parent,
                              engine::Vector2 aMin, engine::Vector2 aMax, engine::Vector2 pivot,
                              engine::Vector2 pos, engine::Vector2 size) {
    auto* g = engine::GameObject::Create(name, &parent->gameObject());
    auto* rt = g->AddComponent<engine::RectTransform>();
    rt->anchorMin = aMin;
    rt->anchorMax = aMax;
    rt->pivot = pivot;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return rt;
  }

  static void UiFrame(float dt = 1.0f / 60.0f) {
    engine::UiSystem::BeginFrame();
    engine::Runtime::StepFrame(dt);
    engine::Input::BeginFrame();
  }
  static void UiFrames(int n) {
    for (int i = 0; i < n; ++i) UiFrame();
  }
  // Pointer down for one frame at a window pixel, up the next.
  static void Tap(engine::Vector2 px) {
    engine::Input::SetMousePosition(px);
    engine::Input::SetMouseButton(0, true);
    UiFrame();
    engine::Input::SetMouseButton(0, false);
    UiFrame();
  }

  engine::GameObject* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::RectTransform* root = nullptr;
};

}  // namespace kadiro::test
