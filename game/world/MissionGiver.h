#pragma once
// A figure in a station that offers one mission. So far it knows its task and whether it has
// been done; its offer panel and marker come with the station world.
#include <string>

#include "engine/core/GameObject.h"
#include "game/world/Interactable.h"

namespace kadiro::game {

class MissionGiver : public Interactable {
 public:
  std::string taskId;
  // Shown over the giver once its mission is done; may be absent.
  engine::Ref<engine::GameObject> doneMarker;
  // Hidden once the mission is done; may be absent.
  engine::Ref<engine::GameObject> openMarker;

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;

  // The marker shows the done state from now on. Calling it again changes nothing.
  void MarkDone();
  bool IsDone() const { return _done; }

 private:
  void ShowMarker();
  bool _done = false;
};

}  // namespace kadiro::game
