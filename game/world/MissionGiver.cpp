/*
 * Adds a bobbing marker to the base interactable and passes its task to MissionPanel when used.
 */
#include "game/world/MissionGiver.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/audio/VoiceGuide.h"
#include "game/state/Progress.h"
#include "game/world/MissionPanel.h"

namespace kadiro::game {

void MissionGiver::VisitFields(engine::FieldVisitor& v) {
  Interactable::VisitFields(v);
  v.Field("taskId", taskId);
  v.Field("marker", marker);
  v.Field("markerDone", markerDone);
}

void MissionGiver::Start() {
  // Runs first because it clamps promptOffset, which sets the marker's height in Update.
  Interactable::Start();
  VoiceGuide::Prepare({"mission_offer"});
  // A mission finished in an earlier visit shows as done from the start.
  if (missions::Progress::IsDone(taskId)) MarkDone();
}

void MissionGiver::Update() {
  Interactable::Update();
  if (auto* m = marker.Get()) {
    // This clock runs even when the giver is not ready, unlike the base's _t. With promptOffset.y
    // at 1.6 the marker moves between 2.25 and 2.45.
    _markerT += engine::Time::DeltaTime();
    m->transform().localPosition = {0, promptOffset.y + 0.75f + 0.1f * std::sin(2.5f * _markerT),
                                    0};
  }
}

void MissionGiver::MarkDone() {
  auto* m = marker.Get();
  if (m && markerDone) m->sprite = markerDone;
}

bool MissionGiver::ShowsDone() const {
  auto* m = marker.Get();
  // Compares sprite pointers, so without a markerDone picture the answer is false even for a
  // finished mission.
  return m && markerDone && m->sprite == markerDone;
}

void MissionGiver::OnInteract() {
  MissionPanel::Open(taskId, this);
}

}  // namespace kadiro::game
