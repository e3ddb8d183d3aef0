#pragma once
// A background layer that follows a camera by a share of its movement, so distant layers
// drift less across the screen than near ones: 0 keeps the layer fixed in the world, 1 carries
// it with the camera so it stands still on screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"

namespace kadiro::cinematic {

class CinematicParallax : public engine::Behaviour {
 public:
  engine::Ref<engine::Camera> targetCamera;
  float factor = 0.5f;

  void VisitFields(engine::FieldVisitor& v) override;
  // After every frame, so the camera has already moved.
  void LateUpdate() override;

 private:
  engine::Vector3 _startPos;
  engine::Vector3 _camStart;
  bool _init = false;
};

}  // namespace kadiro::cinematic
