#include "game/effects/CinematicParallax.h"

#include "engine/core/GameObject.h"

namespace kadiro::cinematic {

void CinematicParallax::VisitFields(engine::FieldVisitor& v) {
  v.Field("targetCamera", targetCamera);
  v.Field("factor", factor);
}

void CinematicParallax::LateUpdate() {
  engine::Camera* cam = targetCamera.Get();
  if (!cam) return;
  const engine::Vector3 camPos = cam->transform().Position();
  if (!_init) {
    // Measured from the first frame the camera is there, which may be later than the start.
    _startPos = transform().Position();
    _camStart = camPos;
    _init = true;
  }
  transform().SetPosition({_startPos.x + (camPos.x - _camStart.x) * factor,
                           _startPos.y + (camPos.y - _camStart.y) * factor, _startPos.z});
}

}  // namespace kadiro::cinematic
