/*
 * Fills a mission from one JSON value and looks up hints, a missing key yielding one shared empty
 * string by reference.
 */
#include "game/content/MissionTask.h"

namespace kadiro::game::missions {

const std::string& Question::Hint(std::string_view key) const {
  static const std::string none;
  auto it = hints.find(key);
  return it == hints.end() ? none : it->second;
}

MissionTask ReadMissionTask(const MiniJson::Value& taskValue) {
  MissionTask t;
  MapFields(taskValue, t);
  return t;
}

}  // namespace kadiro::game::missions
