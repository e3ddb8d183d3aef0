/*
 * Tracks which station scene is live and announces the station once its tasks are finished. Awake
 * publishes the instance through a static reference, OnDestroy withdraws it, and the static
 * queries read it. Open tasks are recounted from Progress each time, so a task's stars must be
 * stored before OnMissionCompleted runs.
 */
#include "game/state/StationInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/StartHooks.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/MissionData.h"
#include "game/content/UiText.h"
#include "game/state/Progress.h"
#include "game/state/Team.h"
#include "game/ui/Toast.h"

namespace kadiro::game {

using missions::MissionData;
using missions::Progress;

engine::Ref<StationInfo> StationInfo::_current;
engine::Event<> StationInfo::_completed;

ENGINE_START_HOOK(StationInfo::ResetStatics);

void StationInfo::ResetStatics() {
  _current = nullptr;
  _completed.Clear();
}

void StationInfo::VisitFields(engine::FieldVisitor& v) {
  v.Field("stationId", stationId);
  v.Field("nextStationId", nextStationId);
  v.Field("nextScene", nextScene);
  v.Field("welcomeLine", welcomeLine);
  v.Field("coop", coop);
}

void StationInfo::Awake() {
  _current = this;
}

void StationInfo::Start() {
  // A team station asks who plays together while there is something left to play.
  if (coop && Remaining() > 0) Team::ShowSetup();
}

void StationInfo::OnDestroy() {
  // If another context's Awake has already replaced this one, its registration must survive this
  // destruction.
  if (_current.Get() == this) _current = nullptr;
}

std::string StationInfo::Id() {
  StationInfo* c = Current();
  return c ? c->stationId : std::string("biskra");
}

std::int32_t StationInfo::Remaining() {
  std::int32_t open = 0;
  // An id without tasks gives 0, so IsComplete() is true there although Progress::StationDone
  // returns false.
  for (const auto& t : MissionData::OfStation(Id()))
    if (!Progress::IsDone(t->id)) ++open;
  return open;
}

void StationInfo::OnMissionCompleted(std::string_view taskId) {
  auto task = MissionData::Get(taskId);
  if (!task) return;
  // With two tasks open before this one was stored, Remaining() is now 1 and nothing is announced.
  if (task->station != Id() || Remaining() > 0) return;
  missions::Toast::Show(missions::UiText::Get("station_done"), 3.5f);
  VoiceGuide::Say("station_done", true);
  VoiceGuide::Say("badge", true);
  if (_completed.Count() > 0) _completed.Invoke();
}

}  // namespace kadiro::game
