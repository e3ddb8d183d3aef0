#pragma once
// The arch with a door that closes each station. A held key opens it: the key is spent, the
// door swings open, the blocker steps aside and the view beyond shows in the doorway; an
// explorer standing in the doorway is drawn inside the arch, behind its front and in front of
// the view. Without a key the gate says why: missions are left (how many), or they are done
// and a key must still be found.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Interactable.h"

namespace kadiro::game {

class Glow;
class SpriteStates;
class YSort;

class GateInteractable : public Interactable {
 public:
  enum State : std::int32_t { Closed = 0, Opening = 1, Open = 2 };

  // Scene fields.
  engine::Ref<SpriteStates> states;            // closed, opening, open
  engine::Ref<engine::Collider2D> blocker;     // blocks the passage until open
  engine::Ref<engine::SpriteRenderer> portal;  // the view through the open doorway
  std::string openLine = "gate_open";
  float sortLift = 2.4f;                       // world units the gate sorts as if further up
  engine::Vector2 doorFraction{0.37f, 0.06f};  // the threshold, as a fraction of the picture

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  bool CanInteract() const override { return Interactable::CanInteract() && State() == Closed; }
  std::int32_t State() const;
  // The threshold in world space: where the station exit walks the explorer to.
  engine::Vector2 DoorPoint() const;
  // Whether the explorer is held inside the arch now.
  bool HoldsExplorer() const { return _holding; }

 protected:
  void OnInteract() override;

 private:
  engine::Task OpenSequence();
  engine::SpriteRenderer* Picture() const;
  engine::Rect PictureBounds() const;
  // The gate's own depth sorter sorts it `sortLift` units further up the screen.
  void LiftSort();
  // The explorer's sorter holds it at `order` while `hold`.
  void HoldExplorer(bool hold, int order);

  mutable engine::Ref<Glow> _glow;
  mutable engine::Ref<engine::SpriteRenderer> _sr;
  mutable bool _looked = false;
  engine::Ref<YSort> _pys;
  std::int32_t _ownState = Closed;  // for a gate built without its pictures
  bool _holding = false;
};

}  // namespace kadiro::game
