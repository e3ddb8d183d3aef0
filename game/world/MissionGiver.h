#pragma once
// A figure in a station that offers one mission. Using it opens the offer panel; a marker
// floats and bobs above it and shows its "done" picture once the mission is finished (from the
// start of the scene when it was finished on an earlier visit). A finished mission can be
// offered and played again.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/Interactable.h"

namespace kadiro::game {

class MissionGiver : public Interactable {
 public:
  std::string taskId = "01";
  engine::Ref<engine::SpriteRenderer> marker;  // floats above the giver; may be absent
  std::shared_ptr<engine::Sprite> markerDone;  // the marker once the task is finished

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  // The marker shows its done picture from now on. Calling it again changes nothing.
  void MarkDone();
  // Whether the marker shows the done picture.
  bool ShowsDone() const;

 protected:
  void OnInteract() override;

 private:
  float _markerT = 0;
};

}  // namespace kadiro::game
