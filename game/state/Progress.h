#pragma once
// What the game remembers of the child's learning across runs: the best stars of each task, the
// badge of each station and how often each kind of mistake was made. It all lives in the
// settings store under "zt_" keys; this class holds nothing itself.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kadiro::game::missions {

class Progress {
 public:
  enum class ErrorType : std::int32_t {
    Asked = 0,
    Data = 1,
    Operation = 2,
    Calc = 3,
    Verify = 4,
    Unit = 5
  };

  static constexpr std::array<ErrorType, 6> AllErrorTypes = {ErrorType::Asked,     ErrorType::Data,
                                                             ErrorType::Operation, ErrorType::Calc,
                                                             ErrorType::Verify,    ErrorType::Unit};

  // "Asked", "Data", ... as the settings keys spell them.
  static std::string_view Name(ErrorType t);

  static std::int32_t Stars(std::string_view taskId);
  static bool IsDone(std::string_view taskId) { return Stars(taskId) > 0; }
  // Keeps the better rating and saves the store. True on the task's first completion.
  static bool Complete(std::string_view taskId, std::int32_t stars);
  // Writes the badge once (and saves); later calls change nothing.
  static void AwardBadge(std::string_view stationId);
  static bool HasBadge(std::string_view stationId);
  // Every task of the station has stars; false for a station without tasks.
  static bool StationDone(std::string_view stationId);
  // Stars earned over the station's tasks, and the most there are (3 a task).
  struct StarTally {
    std::int32_t got = 0, total = 0;
  };
  static StarTally StationStars(std::string_view stationId);
  // Counts a wrong answer of that kind; not saved at once.
  static void RecordError(ErrorType t);
  static std::int32_t Errors(ErrorType t);
  // Stars for a mission with that many wrong answers: 3, 2 (one or two), else 1.
  static std::int32_t StarsFor(std::int32_t mistakes);

  static std::string StarsKey(std::string_view taskId);
  static std::string BadgeKey(std::string_view stationId);
  static std::string ErrorKey(ErrorType t);
};

}  // namespace kadiro::game::missions
