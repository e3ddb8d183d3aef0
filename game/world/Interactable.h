#pragma once
// Things in a station that the explorer uses by walking up to them: mission givers, gates, date
// boxes, water tanks. The base decides when an object is usable (ready), bobs a tap prompt above
// it and warms its colour while it is, and turns E, Space, a tap on the object or the use button
// into one call of OnInteract.
//
// Every enabled interactable is in `All`; the use button takes the nearest ready one, and the
// explorer's pointer steering asks whether a tap is meant for an object rather than for walking.
// A global suppression window keeps the tap that closes a screen from also using what stands
// behind it.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/SpriteRenderer.h"

namespace kadiro::cinematic {
class WindSway2D;
}

namespace kadiro::game {

class PlayerController2D;

class Interactable : public engine::Behaviour {
 public:
  // Scene fields.
  float range = 1.6f;                                   // world units, inclusive
  engine::Ref<engine::SpriteRenderer> highlightTarget;  // found on the object when not set
  engine::Vector3 promptOffset{0, 1.6f, 0};
  bool oneShot = false;

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void Update() override;

  // Whether the object itself accepts a use now.
  virtual bool CanInteract() const { return !(oneShot && used); }
  // CanInteract, the explorer in range, and nothing blocking: no lock on the explorer, no
  // mission card open, no suppression window.
  bool Ready() const;
  // For a button wired in a scene: uses the object when it is ready.
  void Use();
  bool Used() const { return used; }
  bool PromptShown() const;
  // What taps are tested against and what warms: `highlightTarget`, or the swaying figure of a
  // character drawn as a mesh.
  engine::RenderComponent* Figure() const { return _figure.Get(); }
  engine::GameObject* Prompt() const { return _prompt.Get(); }

  // Interactables ignore input until `seconds` of real time from now, replacing any earlier
  // window (a shorter one cuts a longer one short).
  static void Suppress(float seconds = 0.35f);
  // Whether the window is still open.
  static bool Suppressed();
  static float SuppressUntil() { return _suppressUntil; }

  // The ready interactable nearest the explorer (the first enabled among equals), or null.
  static Interactable* NearestReady();
  // Whether a tap at this window point lands on an object the explorer could use now, locks
  // and windows aside: the steering leaves such taps to the object.
  static bool AnyUnderPointer(engine::Vector3 screen);
  // Every enabled interactable, in the order they were enabled (entries may have died).
  static const std::vector<engine::Ref<Interactable>>& All() { return _all; }
  // The prompt picture shared by every interactable.
  static std::shared_ptr<engine::Sprite> TapSprite();

  // Clears the window and the registry. A start hook.
  static void ResetStatics();

 protected:
  bool PlayerInRange() const;
  // Whether a tap at this window point hits the object: its picture grown by 0.15 units on
  // every side, or within 0.6 units of its prompt.
  bool HitBy(engine::Vector3 screen) const;
  PlayerController2D* Player() const;
  virtual void OnInteract() = 0;

  bool used = false;

 private:
  bool TappedMe() const;
  bool Blocked() const;
  void ShowPrompt(bool on);
  void FindFigure();
  void Tint(engine::Color c);

  engine::Ref<engine::GameObject> _player;
  engine::Ref<engine::GameObject> _prompt;
  engine::Ref<engine::SpriteRenderer> _promptPicture;
  engine::Ref<engine::RenderComponent> _figure;
  engine::Ref<cinematic::WindSway2D> _sway;
  mutable engine::Ref<PlayerController2D> _pc;
  float _t = 0;
  engine::Color _baseColor = engine::Color::White();
  bool _promptShown = false;

  static std::vector<engine::Ref<Interactable>> _all;
  static std::shared_ptr<engine::Sprite> _tapSprite;
  static float _suppressUntil;  // unscaled seconds since the game started
};

}  // namespace kadiro::game
