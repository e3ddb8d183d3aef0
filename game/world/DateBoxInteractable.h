#pragma once
// A crate of dates that opens once. Most are locked until every mission of the station is done
// and then throw their reward (usually the key to the gate) out in a small arc; a box marked as
// decoration opens at any time. A locked box says why and can be tried again.
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/world/Interactable.h"

namespace kadiro::game {

class Glow;
class SpriteStates;

class DateBoxInteractable : public Interactable {
 public:
  // Scene fields.
  engine::Ref<SpriteStates> states;        // 0 closed, 1 open
  engine::Ref<engine::GameObject> reward;  // hidden until the box opens; may be absent
  bool lockedUntilStationDone = true;

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  bool CanInteract() const override { return !_opened; }
  bool Opened() const { return _opened; }
  // Opens at any time, or the station's missions are all done.
  bool Unlocked() const { return !lockedUntilStationDone || _stationDone; }
  // Whether the reward is still in the air.
  bool Throwing() const { return _throw.IsRunning(); }

 protected:
  void OnInteract() override;

 private:
  engine::Task Throw(engine::Ref<engine::GameObject> thrown);

  bool _opened = false;
  engine::Ref<Glow> _glow;
  engine::TaskHandle _throw;
  // The open count is read when the station's records change, not every frame.
  bool _stationDone = false;
  engine::SubscriptionToken _progressWatch = 0;
};

}  // namespace kadiro::game
