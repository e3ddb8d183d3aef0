#include "game/state/Progress.h"

#include <algorithm>
#include <limits>

#include "engine/io/Prefs.h"
#include "game/content/MissionData.h"

namespace kadiro::game::missions {

std::string_view Progress::Name(ErrorType t) {
  switch (t) {
    case ErrorType::Asked:
      return "Asked";
    case ErrorType::Data:
      return "Data";
    case ErrorType::Operation:
      return "Operation";
    case ErrorType::Calc:
      return "Calc";
    case ErrorType::Verify:
      return "Verify";
    case ErrorType::Unit:
      return "Unit";
  }
  return "Unit";
}

std::string Progress::StarsKey(std::string_view taskId) {
  return "zt_stars_" + std::string(taskId);
}

std::string Progress::BadgeKey(std::string_view stationId) {
  return "zt_badge_" + std::string(stationId);
}

std::string Progress::ErrorKey(ErrorType t) {
  return "zt_err_" + std::string(Name(t));
}

std::int32_t Progress::Stars(std::string_view taskId) {
  // Only 1 to 3 are ratings the game writes. Anything else is a damaged record and reads as
  // "not done", so the next completion stores a real rating over it.
  std::int32_t stars = engine::Prefs::GetInt(StarsKey(taskId), 0);
  return stars >= 1 && stars <= 3 ? stars : 0;
}

bool Progress::Complete(std::string_view taskId, std::int32_t stars) {
  // A rating outside 1..3 would either leave the task "not done" (and pay its reward again on
  // every replay) or outrank every real rating; keep it a real one.
  stars = std::clamp<std::int32_t>(stars, 1, 3);
  std::int32_t previous = Stars(taskId);
  if (previous < stars) engine::Prefs::SetInt(StarsKey(taskId), stars);
  engine::Prefs::Save();
  return previous <= 0;
}

void Progress::AwardBadge(std::string_view stationId) {
  // A damaged record (anything but 1) would otherwise keep the badge away for ever, since
  // HasBadge asks for exactly 1.
  if (HasBadge(stationId)) return;
  engine::Prefs::SetInt(BadgeKey(stationId), 1);
  engine::Prefs::Save();
}

bool Progress::HasBadge(std::string_view stationId) {
  return engine::Prefs::GetInt(BadgeKey(stationId), 0) == 1;
}

bool Progress::StationDone(std::string_view stationId) {
  auto tasks = MissionData::OfStation(stationId);
  if (tasks.empty()) return false;
  for (const auto& t : tasks)
    if (!IsDone(t->id)) return false;
  return true;
}

Progress::StarTally Progress::StationStars(std::string_view stationId) {
  StarTally c;
  for (const auto& t : MissionData::OfStation(stationId)) {
    c.got += Stars(t->id);
    c.total += 3;
  }
  return c;
}

void Progress::RecordError(ErrorType t) {
  std::int32_t n = Errors(t);
  if (n < std::numeric_limits<std::int32_t>::max()) engine::Prefs::SetInt(ErrorKey(t), n + 1);
}

std::int32_t Progress::Errors(ErrorType t) {
  // A count below zero can only be damage; it reads as no mistakes yet.
  return std::max(engine::Prefs::GetInt(ErrorKey(t), 0), 0);
}

std::int32_t Progress::StarsFor(std::int32_t mistakes) {
  if (mistakes <= 0) return 3;
  if (mistakes < 3) return 2;
  return 1;
}

}  // namespace kadiro::game::missions
