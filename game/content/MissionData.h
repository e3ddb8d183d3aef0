#pragma once
// The mission catalogue: every task of the content file, station ranks, hint prices, drill
// ranges and the answer units. It loads on the first lookup, never fails one, and keeps its
// tables for the rest of the run.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/content/MissionTask.h"

namespace kadiro::game::missions {

class MissionData {
 public:
  using TaskPtr = std::shared_ptr<const MissionTask>;

  // The asset path of the content file, and the name its error line gives it.
  static constexpr std::string_view ContentPath = "Content/kadiro_content";
  static constexpr std::string_view MissingLine =
      "[Kadiro] Missing Resources/Content/kadiro_content.json";

  // The task with that id (the last one in the file when ids repeat), or null.
  static TaskPtr Get(std::string_view id);
  // The station's tasks in file order; empty when none.
  static std::vector<TaskPtr> OfStation(std::string_view station);
  // Zero-based place of the station in the journey; 0 for a station that is not listed.
  static std::int32_t RankOf(std::string_view station);
  static std::int32_t HintCost(std::int32_t stars);
  // (min, max) operands of the remediation drill for an operator symbol.
  static std::pair<std::int32_t, std::int32_t> Range(std::string_view op);
  // The ends a drill range is held to when read: no zero divisor, and a product of the two
  // largest operands that the number pad can still take.
  static constexpr std::int32_t DrillLowest = 1, DrillHighest = 999;
  // Why a written range cannot be drilled as it stands, or empty: the content checker's words.
  static std::string DrillRangeFault(std::int64_t lo, std::int64_t hi);
  // Every distinct answer unit, in order of first use. Copy it before changing it.
  static const std::vector<std::string>& Units();

  // Forgets the catalogue so the next lookup reads the file again. A start hook.
  static void ResetStatics();

 private:
  static void Load();

  static std::unique_ptr<std::map<std::string, TaskPtr, std::less<>>> _tasks;
  static std::vector<TaskPtr> _order;
  static std::map<std::string, std::int32_t, std::less<>> _stationRank;
  static std::map<std::int32_t, std::int32_t> _hintCost;
  static std::map<std::string, std::pair<std::int32_t, std::int32_t>, std::less<>> _ranges;
  static std::vector<std::string> _units;
};

}  // namespace kadiro::game::missions
