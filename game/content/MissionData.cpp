/*
 * Reads the mission content file into static tables once and answers lookups from them. The
 * lookups call Load first, which does nothing while `_tasks` is set, so that pointer alone marks
 * all the tables as loaded. ResetStatics clears only this mark, and the next lookup empties and
 * refills the rest. DrillRangeFault needs no tables; Load uses it to judge the drill ranges in the
 * file.
 */
#include "game/content/MissionData.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/StartHooks.h"
#include "engine/io/Resources.h"

namespace kadiro::game::missions {

using J = MiniJson;

std::unique_ptr<std::map<std::string, MissionData::TaskPtr, std::less<>>> MissionData::_tasks;
// Tasks in file order, which the map above, sorted by id, cannot give.
std::vector<MissionData::TaskPtr> MissionData::_order;
std::map<std::string, std::int32_t, std::less<>> MissionData::_stationRank;
std::map<std::int32_t, std::int32_t> MissionData::_hintCost;
std::map<std::string, std::pair<std::int32_t, std::int32_t>, std::less<>> MissionData::_ranges;
std::vector<std::string> MissionData::_units;

ENGINE_START_HOOK(MissionData::ResetStatics);

// The other tables keep their old contents until the next Load, so they must be reached through
// the lookups, not directly.
void MissionData::ResetStatics() {
  _tasks.reset();
}

void MissionData::Load() {
  if (_tasks) return;
  // The tables exist from here on: a file that is missing or broken is not read again.
  _tasks = std::make_unique<std::map<std::string, TaskPtr, std::less<>>>();
  _order.clear();
  _stationRank.clear();
  _hintCost.clear();
  _ranges.clear();
  _units.clear();

  auto text = engine::Resources::LoadText(ContentPath);
  if (!text) {
    engine::Log::Error(MissingLine);
    return;
  }
  J::Value rootValue = J::Parse(*text);  // a format error leaves the lookup; tables stay empty
  const J::Object& root = J::D(rootValue);

  // A station's rank is its position in the file, counted from 0.
  std::int32_t rank = 0;
  for (const auto& s : J::L(J::Field(root, "stations")))
    _stationRank[J::S(J::Field(J::D(s), "id"))] = rank++;

  for (const auto& [name, price] : J::D(J::Field(root, "hint_cost"))) {
    std::int32_t stars;
    // Object keys are text, so "2" becomes the star count 2; a key that is not a whole number is
    // skipped.
    if (J::TryParseInt(name, stars)) _hintCost[stars] = J::I(price, 0);
  }

  const J::Object& remediation = J::D(J::Field(root, "remediation"));
  for (const auto& [op, range] : J::D(J::Field(remediation, "ranges"))) {
    const J::List& pair = J::L(range);
    // Anything but a pair is left out, and Range then answers its default for that operation.
    if (pair.size() != 2) continue;
    const std::int32_t lo = J::I(pair[0], 0), hi = J::I(pair[1], 0);
    if (DrillRangeFault(lo, hi).empty()) {
      _ranges[op] = {lo, hi};
      continue;
    }
    // Held to what a child can be drilled on; ends that cross keep the default.
    const std::int32_t heldLo = std::clamp(lo, DrillLowest, DrillHighest);
    const std::int32_t heldHi = std::clamp(hi, DrillLowest, DrillHighest);
    const std::string written = "[" + J::S(pair[0]) + ", " + J::S(pair[1]) + "]";
    if (heldLo > heldHi) {
      engine::Log::Error("[Kadiro] Drill range for " + op + " " + written +
                         " is backwards: not used");
      continue;
    }
    _ranges[op] = {heldLo, heldHi};
    engine::Log::Error("[Kadiro] Drill range for " + op + " " + written + " held to [" +
                       std::to_string(heldLo) + ", " + std::to_string(heldHi) + "]");
  }

  for (const auto& t : J::L(J::Field(root, "tasks"))) {
    auto task = std::make_shared<const MissionTask>(ReadMissionTask(t));
    // Collects each unit once, in order of first appearance.
    for (const auto& q : task->questions)
      if (!q.unit.empty() && std::find(_units.begin(), _units.end(), q.unit) == _units.end())
        _units.push_back(q.unit);
    (*_tasks)[task->id] = task;
    // Both tables share one task. If an id is repeated, the map keeps the later task while this
    // list keeps both, so OfStation can return a task that Get does not.
    _order.push_back(task);
  }
}

MissionData::TaskPtr MissionData::Get(std::string_view id) {
  Load();
  auto it = _tasks->find(id);
  return it == _tasks->end() ? nullptr : it->second;
}

std::vector<MissionData::TaskPtr> MissionData::OfStation(std::string_view station) {
  Load();
  std::vector<TaskPtr> out;
  for (const auto& t : _order)
    if (t->station == station) out.push_back(t);
  return out;
}

// An unknown station also gets 0, the same as the first one listed, so the result cannot tell
// whether a station exists.
std::int32_t MissionData::RankOf(std::string_view station) {
  Load();
  auto it = _stationRank.find(station);
  return it == _stationRank.end() ? 0 : it->second;
}

std::int32_t MissionData::HintCost(std::int32_t stars) {
  Load();
  auto it = _hintCost.find(stars);
  return it == _hintCost.end() ? 20 : it->second;
}

std::pair<std::int32_t, std::int32_t> MissionData::Range(std::string_view op) {
  Load();
  auto it = _ranges.find(op);
  return it == _ranges.end() ? std::pair<std::int32_t, std::int32_t>{2, 20} : it->second;
}

std::string MissionData::DrillRangeFault(std::int64_t lo, std::int64_t hi) {
  // Ten to the power of PadDigits, the first number that is too long for the pad; three digits
  // would give 1000. Worked out while compiling, so raising DrillHighest too far stops the build.
  constexpr std::int64_t padLimit = [] {
    std::int64_t v = 1;
    for (size_t i = 0; i < Step::PadDigits; ++i) v *= 10;
    return v;
  }();
  static_assert(std::int64_t{DrillHighest} * DrillHighest < padLimit,
                "the product of the largest operands must fit the number pad");
  // Limits are tested before order, so a pair that breaks both rules is reported for its limits.
  // An empty answer means the range is usable.
  if (lo < DrillLowest || hi > DrillHighest)
    return "each end must be a whole number from " + std::to_string(DrillLowest) + " to " +
           std::to_string(DrillHighest);
  if (lo > hi) return "the first end is larger than the second";
  return {};
}

// The reference is to the live table, whose contents are replaced by the first Load after a reset.
const std::vector<std::string>& MissionData::Units() {
  Load();
  return _units;
}

}  // namespace kadiro::game::missions
