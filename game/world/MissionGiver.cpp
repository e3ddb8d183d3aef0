#include "game/world/MissionGiver.h"

#include "game/state/Progress.h"

namespace kadiro::game {

ENGINE_COMPONENT(MissionGiver);

void MissionGiver::VisitFields(engine::FieldVisitor& v) {
  v.Field("taskId", taskId);
  v.Field("doneMarker", doneMarker);
  v.Field("openMarker", openMarker);
}

void MissionGiver::Start() {
  // A mission finished in an earlier visit shows as done from the start.
  if (!taskId.empty() && missions::Progress::IsDone(taskId)) _done = true;
  ShowMarker();
}

void MissionGiver::MarkDone() {
  _done = true;
  ShowMarker();
}

void MissionGiver::ShowMarker() {
  if (auto* d = doneMarker.Get()) d->SetActive(_done);
  if (auto* o = openMarker.Get()) o->SetActive(!_done);
}

}  // namespace kadiro::game
