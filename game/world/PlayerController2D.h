#pragma once
// The explorer's controller. Only the lock that screens use to freeze the explorer lives here
// so far; walking, facing and footsteps come with the station world.
#include "engine/core/Component.h"

namespace kadiro::game {

class PlayerController2D : public engine::Behaviour {
 public:
  // While true the explorer neither walks nor uses anything. Whoever sets it clears it when
  // its screen closes; nothing clears it by itself.
  bool InputLocked = false;

  void VisitFields(engine::FieldVisitor&) override {}
};

}  // namespace kadiro::game
