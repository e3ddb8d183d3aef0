/*
 * Moves a camera after its target with a damped glide. Each LateUpdate asks Lead for an offset in
 * the walking direction, Goal turns it into a clamped position, and SmoothDamp carries the camera
 * there, keeping its speed in _vel between frames. SnapToTarget takes the same Goal with a zero
 * lead.
 */
#include "game/world/CameraFollow2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game {

using engine::Vector2;
using engine::Vector3;

void CameraFollow2D::VisitFields(engine::FieldVisitor& v) {
  v.Field("target", target);
  v.Field("smoothTime", smoothTime);
  v.Field("lookAhead", lookAhead);
  v.Field("bounds", bounds);
}

void CameraFollow2D::Awake() {
  _cam = GetComponent<engine::Camera>();
}

Vector3 CameraFollow2D::Goal(Vector2 ahead) const {
  const engine::Camera* cam = _cam.Get();
  const float h = cam ? cam->orthographicSize : 6.0f;
  const float w = h * (cam ? cam->Aspect() : 16.0f / 9.0f);
  const Vector3 t = target ? target->transform().Position() : Vector3{};
  float x = t.x + ahead.x;
  float y = t.y + 0.8f + ahead.y;
  const float xLo = bounds.xMin() + w, yLo = bounds.yMin() + h;
  // The upper limit is never below the lower one, which std::clamp requires. With the default
  // bounds and the fallback view (h = 6, w = 10.67) x stays within -9.33..9.33 and y within -6..6.
  x = std::clamp(x, xLo, std::max(xLo, bounds.xMax() - w));
  y = std::clamp(y, yLo, std::max(yLo, bounds.yMax() - h));
  return {x, y, transform().Position().z};
}

Vector2 CameraFollow2D::Lead() {
  if (!target) return {};
  // Looked up once per target: a scene that gives the camera another one follows its walk.
  if (_lookedUpOn != target) {
    _player = target->GetComponent<PlayerController2D>();
    _lookedUpOn = target;
  }
  auto* p = _player.Get();
  if (!p) return {};
  Vector2 v = p->Velocity().Normalized();
  return {v.x * lookAhead.x, v.y * lookAhead.y};
}

void CameraFollow2D::LateUpdate() {
  if (!target) return;
  const Vector2 lead = Lead();
  Vector3 pos = transform().Position();
  const float dt = engine::Time::DeltaTime();
  if (dt <= 0) return;
  pos = engine::math::SmoothDamp(pos, Goal(lead), _vel, std::max(smoothTime, 1e-4f), dt);
  transform().SetPosition(pos);
}

void CameraFollow2D::SnapToTarget() {
  if (!target) return;
  transform().SetPosition(Goal({}));
  // A leftover speed would carry the next LateUpdate away from the snapped position.
  _vel = {0, 0, 0};
}

}  // namespace kadiro::game
