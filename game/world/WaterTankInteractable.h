#pragma once
// A water tank that, used once, lets water run for a few seconds and then shows its emptied
// look.
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/world/Interactable.h"

namespace kadiro::game {

class SpriteStates;

class WaterTankInteractable : public Interactable {
 public:
  // Scene fields.
  engine::Ref<SpriteStates> states;  // 0 full, 1 running, 2 done
  float flowSeconds = 2.5f;
  engine::Ref<engine::GameObject> drops;  // falling water, shown while it runs; optional

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;

  bool Running() const { return _run.IsRunning(); }

 protected:
  void OnInteract() override;

 private:
  engine::Task Flow();
  engine::TaskHandle _run;
};

}  // namespace kadiro::game
