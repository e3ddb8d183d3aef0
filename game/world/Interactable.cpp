/*
 * Runs a small ready/not-ready cycle for each object and keeps a static registry of the enabled
 * ones. Start finds the explorer, picks the figure to warm and test taps against, and builds the
 * prompt. Update compares Ready with _promptShown, so the prompt is switched only on a change,
 * then animates and reads input while ready. Use reaches the same OnInteract from a button, after
 * its own Ready check. Subclasses that override Start, Update, OnEnable or OnDisable need to call
 * the base versions, or this cycle breaks.
 */
#include "game/world/Interactable.h"

#include <algorithm>
#include <cmath>

#include "engine/core/StartHooks.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiSystem.h"
#include "game/effects/WindSway2D.h"
#include "game/missions/MissionScreen.h"
#include "game/world/GeneratedSprite.h"
#include "game/world/PlayerController2D.h"
#include "game/world/SceneNumbers.h"

namespace kadiro::game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

float Interactable::_suppressUntil = 0;
std::vector<engine::Ref<Interactable>> Interactable::_all;
std::shared_ptr<engine::Sprite> Interactable::_tapSprite;

ENGINE_START_HOOK(Interactable::ResetStatics);

// The generated _tapSprite is left alone, so a reset does not cause it to be drawn again.
void Interactable::ResetStatics() {
  _suppressUntil = 0;
  _all.clear();
  // Room for a station's worth, so enabling one mid-play does not take the heap.
  _all.reserve(32);
}

void Interactable::Suppress(float seconds) {
  // Unscaled time lets the window run out even while game time is slowed or stopped. Called at
  // 10.0 with 0.35, it lasts until the clock reaches 10.35.
  _suppressUntil = engine::Time::UnscaledTime() + seconds;
}

bool Interactable::Suppressed() {
  return engine::Time::UnscaledTime() < _suppressUntil;
}

void Interactable::VisitFields(engine::FieldVisitor& v) {
  v.Field("range", range);
  v.Field("highlightTarget", highlightTarget);
  v.Field("promptOffset", promptOffset);
  v.Field("oneShot", oneShot);
}

void Interactable::OnEnable() {
  _all.emplace_back(this);
}

void Interactable::OnDisable() {
  // Entries whose object has died are swept out along with this one.
  std::erase_if(_all, [this](const engine::Ref<Interactable>& r) {
    Interactable* p = r.Get();
    return p == this || p == nullptr;
  });
  ShowPrompt(false);
}

std::shared_ptr<engine::Sprite> Interactable::TapSprite() {
  if (_tapSprite) return _tapSprite;
  _tapSprite = GenerateSprite("TapPrompt", 96, 96, {0.5f, 0.5f}, 100, [](int x, int y) {
    float dx = static_cast<float>(x) + 0.5f - 48, dy = static_cast<float>(y) + 0.5f - 48;
    float r = std::sqrt(dx * dx + dy * dy) / 48;
    // The ring peaks at r = 0.78 and fades out at 0.66 and 0.90. The dot is solid up to r = 0.36
    // and gone at 0.42. Taking the largest of the layers, not their sum, keeps alpha within 255.
    float ring = std::clamp(1 - std::abs(r - 0.78f) / 0.12f, 0.0f, 1.0f);
    float dot = std::clamp((0.42f - r) / 0.06f, 0.0f, 1.0f);
    float soft = 0.35f * std::clamp(1 - r, 0.0f, 1.0f);
    return engine::Color32{255, static_cast<std::uint8_t>(225 + 30 * dot),
                           static_cast<std::uint8_t>(150 + 80 * dot),
                           static_cast<std::uint8_t>(255 * std::max({ring, dot, soft}))};
  });
  return _tapSprite;
}

void Interactable::Start() {
  range = scene_numbers::Clamp(range, 0, 50, 1.6f);
  promptOffset = scene_numbers::Clamp(promptOffset, 50, {0, 1.6f, 0});

  if (auto* pc = engine::FindObjectOfType<PlayerController2D>()) _player = &pc->gameObject();
  // Must come before the prompt is created: the last fallback searches the children for a sprite
  // renderer and could otherwise pick the prompt itself.
  FindFigure();

  auto* prompt = engine::GameObject::Create("Prompt", &gameObject());
  prompt->transform().localPosition = promptOffset;
  prompt->transform().localScale = {0.55f, 0.55f, 1};
  auto* sr = prompt->AddComponent<engine::SpriteRenderer>();
  sr->sprite = TapSprite();
  sr->sortingOrder = 30000;
  sr->SetEnabled(false);
  _prompt = prompt;
  _promptPicture = sr;
  _promptShown = false;
}

void Interactable::FindFigure() {
  // A picture on the object itself, then a character's swaying figure, then any picture below:
  // a giver drawn as a mesh must be tapped and warmed on its body, not on the marker over its
  // head.
  if (!highlightTarget) highlightTarget = GetComponent<engine::SpriteRenderer>();
  if (!highlightTarget) {
    if (auto* sway = gameObject().GetComponentInChildren<cinematic::WindSway2D>(true)) {
      _sway = sway;
      _figure = sway->gameObject().GetComponent<engine::MeshRenderer>();
      _baseColor = sway->tint;
      if (_figure) return;
      // Tint prefers _sway, so it is dropped when there is no mesh; otherwise the colour would go
      // there and not to the sprite chosen below.
      _sway = nullptr;
    }
    highlightTarget = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  }
  _figure = highlightTarget.Get();
  if (auto* t = highlightTarget.Get()) _baseColor = t->color;
}

void Interactable::Tint(engine::Color c) {
  if (auto* s = _sway.Get())
    s->tint = c;
  else if (auto* t = highlightTarget.Get())
    t->color = c;
}

PlayerController2D* Interactable::Player() const {
  // Looked up on first need and cached, which is why _pc is mutable; a dead reference is looked up
  // again.
  if (!_pc) {
    if (auto* p = _player.Get()) _pc = p->GetComponent<PlayerController2D>();
  }
  return _pc.Get();
}

bool Interactable::PlayerInRange() const {
  auto* p = _player.Get();
  if (!p) return false;
  Vector2 d = p->transform().Position().XY() - transform().Position().XY();
  // Compares squares to avoid a root. With range 1.6 the limit is 2.56, so an explorer at (1, 1.2)
  // from the object, 2.44, is in range.
  return d.SqrLength() <= range * range;
}

bool Interactable::Blocked() const {
  if (auto* pc = Player(); pc && pc->InputLocked) return true;
  if (missions::MissionScreen::IsOpen()) return true;
  return Suppressed();
}

bool Interactable::Ready() const {
  return CanInteract() && PlayerInRange() && !Blocked();
}

bool Interactable::PromptShown() const {
  return _promptShown;
}

void Interactable::ShowPrompt(bool on) {
  _promptShown = on;
  // The picture is switched, not its object: activating an object walks its subtree, which
  // costs the heap every time the explorer comes and goes.
  if (auto* p = _promptPicture.Get()) p->SetEnabled(on);
}

void Interactable::Use() {
  if (!Ready()) return;
  // Set before OnInteract, so a one-shot object already refuses a second use while the first is
  // being handled.
  used = true;
  OnInteract();
}

void Interactable::Update() {
  bool ready = Ready();
  // On becoming ready the code falls through, so a key pressed in that same frame counts. On
  // ceasing to be ready the original colour is restored once, and later frames leave at the second
  // return.
  if (ready != _promptShown) {
    ShowPrompt(ready);
    if (!ready) {
      Tint(_baseColor);
      return;
    }
  } else if (!ready) {
    return;
  }

  _t += engine::Time::DeltaTime();
  if (auto* p = _prompt.Get())
    p->transform().localPosition = promptOffset + Vector3{0, 0.08f * std::sin(3 * _t), 0};
  if (_figure) {
    // The blend towards the warm colour swings between 0.10 and 0.60.
    float k = std::clamp(0.25f * std::sin(4 * _t) + 0.35f, 0.0f, 1.0f);
    const Color warm{1, 0.95f, 0.75f, 1};
    Tint(Color::Lerp(_baseColor, warm, k));
  }

  using engine::Input;
  using engine::Key;
  if (Input::GetKeyDown(Key::E) || Input::GetKeyDown(Key::Space) || TappedMe()) {
    used = true;
    OnInteract();
  }
}

bool Interactable::TappedMe() const {
  using engine::Input;
  Vector2 at;
  // A quick tap (down and up within one frame) is still a tap.
  if (const engine::Touch* t = Input::FirstTouch(); t && t->pressedThisFrame)
    at = t->position;
  else if (Input::GetMouseButtonDown(0))
    at = Input::MousePosition();
  else
    return false;
  if (engine::UiSystem::Raycast(at)) return false;  // meant for the UI, not the world
  return HitBy(at);
}

bool Interactable::HitBy(Vector3 screen) const {
  auto* cam = engine::Camera::Main();
  auto* target = _figure.Get();
  if (!cam || !target) return false;
  Vector2 w = cam->ScreenToWorldPoint(screen.XY());
  engine::Rect b = target->WorldBounds();
  // Moving the corner by 0.15 and adding 0.3 to the size grows every side equally: x from 2 to 3
  // becomes 1.85 to 3.15.
  engine::Rect grown{b.x - 0.15f, b.y - 0.15f, b.width + 0.3f, b.height + 0.3f};
  if (w.x >= grown.xMin() && w.x <= grown.xMax() && w.y >= grown.yMin() && w.y <= grown.yMax())
    return true;
  auto* p = _prompt.Get();
  Vector2 promptAt =
      p ? p->transform().Position().XY() : transform().TransformPoint(promptOffset).XY();
  return Vector2::Distance(w, promptAt) < 0.6f;
}

Interactable* Interactable::NearestReady() {
  Interactable* best = nullptr;
  float bestD = 0;
  for (const auto& r : _all) {
    Interactable* it = r.Get();
    if (!it || it->gameObject().IsDestroying() || !it->Ready()) continue;
    // Not null here: Ready has just passed, and PlayerInRange fails without a player.
    auto* p = it->_player.Get();
    float d = Vector2::Distance(p->transform().Position().XY(), it->transform().Position().XY());
    if (!best || d < bestD) {
      best = it;
      bestD = d;
    }
  }
  return best;
}

bool Interactable::AnyUnderPointer(Vector3 screen) {
  for (const auto& r : _all) {
    Interactable* it = r.Get();
    if (!it || it->gameObject().IsDestroying()) continue;
    // Ready is not used because it includes Blocked. During a suppression window this still
    // returns true, so the tap is not taken as a walking order either.
    if (it->CanInteract() && it->PlayerInRange() && it->HitBy(screen)) return true;
  }
  return false;
}

}  // namespace kadiro::game
