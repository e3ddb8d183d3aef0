#pragma once
// The station camera keeps the explorer in view: it aims a little above the explorer's feet,
// leads the way it walks, never shows anything outside the station's rectangle, and glides
// toward its aim instead of jumping.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace kadiro::game {

class PlayerController2D;

class CameraFollow2D : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  float smoothTime = 0.25f;
  engine::Vector2 lookAhead{0.6f, 0.4f};
  // The world area the view stays inside (x, y of the lower left corner, width, height).
  engine::Rect bounds{-20, -12, 40, 24};

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  // After every frame, once the explorer has moved.
  void LateUpdate() override;

  // Puts the camera on its aim at once, without lead, and forgets the glide.
  void SnapToTarget();

  // The aim for a lead vector: above the target, clamped into the bounds. A rectangle
  // narrower (or lower) than the view aligns the view to its left (or bottom) edge.
  engine::Vector3 Goal(engine::Vector2 ahead) const;
  // The lead for the way the target walks: its direction (not its speed) times lookAhead,
  // per axis; zero standing still or without a controller.
  engine::Vector2 Lead();

 private:
  engine::Vector3 _vel{0, 0, 0};
  engine::Ref<engine::Camera> _cam;
  engine::Ref<PlayerController2D> _player;
  engine::Ref<engine::GameObject> _lookedUpOn;  // the target _player was taken from
};

}  // namespace kadiro::game
