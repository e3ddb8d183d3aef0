#pragma once
// The rules a mission is judged by, apart from the card that shows it: what counts as the right
// answer at each stage, when a hint shows by itself or is for sale, the stars a run earns and
// the kind of mistake a wrong answer is recorded as. Pure functions of their arguments.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/content/MissionTask.h"
#include "game/state/Progress.h"

namespace kadiro::game::missions {

class MissionRules {
 public:
  // In the order a question passes through them.
  enum class Stage : std::int32_t { Read, Asked, Data, Operation, Calc, Verify, Final };

  // The stages of a question at a station of that rank: the first station leaves out picking the
  // data and the check question.
  static const std::vector<Stage>& PathFor(std::int32_t rank);
  // The kind of mistake a wrong answer in that stage is counted as.
  static Progress::ErrorType ErrorKind(Stage s);

  enum class Verdict {
    Right,
    Wrong,
    Unjudged  // the step's own result is broken: the child is not told anything
  };
  // The number pad's boxes (one, or hours and minutes) against a step's result. A number is
  // right when its value is the result as written ("007" is 7, but a result written "07" is
  // never met). A clock time "h:mm" compares hours, then minutes, as numbers; its parts are read
  // only once the typed ones stand, hours first, so broken minutes stay unnoticed behind wrong
  // hours.
  static Verdict JudgeEntry(const std::vector<std::string>& entry, std::string_view expected);

  // A choice (the asked text, an operator, a check option, a unit) is right when it is the
  // right one's text.
  static bool IsRightChoice(std::string_view chosen, std::string_view right) {
    return chosen == right;
  }
  // The check question's options: the right one (its index held inside the list; "" without
  // options) and every option at another index than the one written.
  struct Choices {
    std::string right;
    std::vector<std::string> wrong;
  };
  static Choices VerifyChoices(const Verify& v);
  // The data cards picked are right when they hold every useful one and as many as there are.
  static bool DataPicksRight(const std::vector<std::string>& picked,
                             const std::vector<std::string>& useful);

  // Wrong answers in one stage after which its hint shows by itself: one at the first station,
  // two at the second, never (0) from the third on, where hints are bought instead.
  static std::int32_t AutoHintAfter(std::int32_t rank);
  static bool SellsHints(std::int32_t rank) { return rank > 1; }
  // Stars for a run with that many wrong answers.
  static std::int32_t Stars(std::int32_t mistakes) { return Progress::StarsFor(mistakes); }
};

}  // namespace kadiro::game::missions
