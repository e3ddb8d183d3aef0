#pragma once
// A standing character breathes: a slow squash and stretch of its scale, each one out of step
// with the others.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace kadiro::game {

class NpcIdle : public engine::Behaviour {
 public:
  float breath = 0.012f;  // relative height change at the top of a breath
  float period = 3.4f;    // seconds per breath; 0 or less (or not a number) breathes not at all

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 private:
  engine::Vector3 _s{1, 1, 1};
  float _seed = 0;
};

}  // namespace kadiro::game
