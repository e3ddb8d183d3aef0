#pragma once
// A small headless station for world cases: a camera over the origin, an explorer, and helpers
// to press keys and tap world points the way a child would.
#include <string>

#include "../../engine/ui/UiTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Interactable.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::test {

// An interactable that counts its uses and may lock the explorer like a panel would.
class ProbeInteractable : public game::Interactable {
 public:
  int uses = 0;
  bool locksExplorer = false;

 protected:
  void OnInteract() override {
    ++uses;
    if (locksExplorer)
      if (auto* p = Player()) p->InputLocked = true;
  }
};

class WorldTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // The interface and the camera must see one screen (an earlier case may have left a
    // renderer of another size open).
    engine::UiSystem::SetScreenSize(engine::Camera::ScreenSize());
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->orthographicSize = 5;
    camera = cam;
    explorerObject = engine::GameObject::Create("Explorer");
    explorer = explorerObject->AddComponent<game::PlayerController2D>();
  }

  // A usable thing at `at` with a 1 × 1 unit picture centred on it.
  template <class T = ProbeInteractable>
  T* Thing(const char* name, engine::Vector2 at) {
    auto* g = engine::GameObject::Create(name);
    g->transform().localPosition = at;
    auto* sr = g->AddComponent<engine::SpriteRenderer>();
    sr->sprite = Square();
    sr->color = {0.5f, 0.4f, 0.3f, 1};
    return g->AddComponent<T>();
  }
  static std::shared_ptr<engine::Sprite> Square() {
    static auto tex = engine::Texture::Create(100, 100, {255, 255, 255, 255});
    return engine::Sprite::Create(tex, {0, 0, 100, 100});
  }

  // The scene's interface root, "UI", as the world's screens look it up.
  static engine::GameObject* UiRoot() {
    auto* ui = engine::GameObject::Create("UI");
    ui->AddComponent<engine::Canvas>();
    ui->AddComponent<engine::RectTransform>();
    return ui;
  }

  void PlaceExplorer(engine::Vector2 at) { explorerObject->transform().localPosition = at; }

  // Down for one frame, up the next.
  static void Press(engine::Key k) {
    engine::Input::SetKey(k, true);
    UiFrame();
    engine::Input::SetKey(k, false);
    UiFrame();
  }
  // A tap on the window pixel where a world point is drawn.
  void TapWorld(engine::Vector2 world) { Tap(ScreenOf(world)); }
  engine::Vector2 ScreenOf(engine::Vector2 world) const {
    return camera->WorldToScreenPoint(world);
  }

  engine::Camera* camera = nullptr;
  engine::GameObject* explorerObject = nullptr;
  game::PlayerController2D* explorer = nullptr;
};

}  // namespace kadiro::test
