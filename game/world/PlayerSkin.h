#pragma once
// Dresses the explorer as the boy or the girl the child chose ("zt_character"), when the
// scene starts. It sits beside the controller and hands it the chosen character's strips.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Texture.h"

namespace kadiro::game {

class PlayerSkin : public engine::Behaviour {
 public:
  using Tex = std::shared_ptr<engine::Texture>;
  Tex boyIdle, boyIdleMask, boyRun, boyRunMask;
  Tex girlIdle, girlIdleMask, girlRun, girlRunMask;
  Tex boyWalkFront, boyWalkFrontMask, boyWalkBack, boyWalkBackMask;
  Tex girlWalkFront, girlWalkFrontMask, girlWalkBack, girlWalkBackMask;
  int boyRunFrames = 5;
  int girlRunFrames = 4;

  static constexpr const char* CharacterKey = "zt_character";

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;

  // Copies the chosen character's art into the controller and shows it standing. May be
  // called again (after the choice changed); a walking explorer then stands until it walks on.
  void Apply();
  static bool IsGirl();
};

}  // namespace kadiro::game
