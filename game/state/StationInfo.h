#pragma once
// The station context: one per station scene. It names this station and the one after it,
// registers itself as the current station while its scene lives, and answers how many of the
// station's tasks are still open.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace kadiro::game {

class StationInfo : public engine::Behaviour {
 public:
  // Scene fields; the defaults are the first station's.
  std::string stationId = "biskra";
  std::string nextStationId = "ouargla";
  std::string nextScene = "Ouargla";
  std::string welcomeLine = "welcome";
  bool coop = false;  // played by a team, asked who plays together when the station opens

  void VisitFields(engine::FieldVisitor& v) override;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // The context of the scene now running, or null.
  static StationInfo* Current() { return _current.Get(); }
  // This station's id; "biskra" where there is no context (the main menu).
  static std::string Id();
  // Tasks of station Id() without stars, counted afresh on every call.
  static std::int32_t Remaining();
  static bool IsComplete() { return Remaining() == 0; }

  // Raised once when the station's last open task is completed for the first time.
  static engine::Event<>& Completed() { return _completed; }

  // Called by the mission flow after a task's first completion; announces the station when
  // that task was its last open one.
  static void OnMissionCompleted(std::string_view taskId);

  // No current context, no subscribers. A start hook.
  static void ResetStatics();

 private:
  static engine::Ref<StationInfo> _current;
  static engine::Event<> _completed;
};

}  // namespace kadiro::game
