// The drill that wins hearts back: three generated exercises with the operator of the failed
// step, each solved one giving a heart, then back to that step.
#include <algorithm>

#include "engine/core/Random.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/MissionData.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/state/PlayerState.h"

namespace kadiro::game::missions {

using A = UiKit::Align;

// The operands are chosen so that the answer is a whole number of a suitable size, each operator
// in its own way. An operator that matches none of the three tests is treated as addition.
MissionScreen::Exercise MissionScreen::DrawExercise(const std::string& op,
                                                    std::pair<std::int32_t, std::int32_t> range) {
  // Held to the drill's ends whoever asks, and worked out in 64 bits: `hi + 1` and the products
  // then neither overflow nor ask for an answer the pad cannot take.
  const std::int64_t lo =
      std::clamp(range.first, MissionData::DrillLowest, MissionData::DrillHighest);
  const std::int64_t hi =
      std::clamp(range.second, MissionData::DrillLowest, MissionData::DrillHighest);
  // The upper bound is left out of the draw, so callers that want hi itself pass hi + 1.
  auto draw = [](std::int64_t from, std::int64_t below) {
    return static_cast<std::int64_t>(
        engine::Random::Range(static_cast<int>(from), static_cast<int>(below)));
  };
  std::int64_t a, b, result;
  if (op == Ops[1]) {
    // With lo 10 and hi 50, a is 20 to 50 and b is 10 to a - 1, so the difference is at least 1
    // and b has ten or more values to come from.
    a = draw(lo + 10, hi + 1);
    b = draw(lo, a);
    result = a - b;
  } else if (op == Ops[2]) {
    a = draw(lo, hi + 1);
    b = draw(lo, hi + 1);
    result = a * b;
  } else if (op == Ops[3]) {
    // Division is built backwards: a divisor of 6 and a quotient of 7 make the dividend 42, so
    // nothing is left over. The dividend may therefore be larger than hi.
    b = draw(lo, hi + 1);
    result = draw(lo, hi + 1);
    a = b * result;
  } else {
    // Both terms stay below half of hi, which keeps the sum below hi: for 50 each is at most 24
    // and the sum at most 48.
    const std::int64_t h = hi / 2;
    a = draw(lo, h);
    b = draw(lo, h);
    result = a + b;
  }
  return {static_cast<std::int32_t>(a), static_cast<std::int32_t>(b),
          static_cast<std::int32_t>(result)};
}

// Draws again while the exercise repeats one already given. After 64 tries the last draw is
// returned even if it is a repeat, so a range with few pairs cannot hang the game.
MissionScreen::Exercise MissionScreen::DrawFreshExercise(
    const std::string& op, std::pair<std::int32_t, std::int32_t> range,
    const std::vector<Exercise>& drawn) {
  // Swapped operands count as a repeat: 3 and 7 is the same exercise as 7 and 3.
  auto same = [](const Exercise& x, const Exercise& y) {
    return (x.a == y.a && x.b == y.b) || (x.a == y.b && x.b == y.a);
  };
  Exercise e;
  for (int attempt = 0; attempt < 64; ++attempt) {
    e = DrawExercise(op, range);
    if (std::none_of(drawn.begin(), drawn.end(), [&](const Exercise& d) { return same(d, e); }))
      break;
  }
  return e;
}

void MissionScreen::StartRemediation(const std::string& op) {
  // Settled once here, so the range, the draw and the equation shown all use the same operator.
  _remedOp = std::find(Ops.begin(), Ops.end(), op) != Ops.end() ? op : Ops[0];
  _busy = false;
  _remedLeft = 3;
  _remedDrawn.clear();
  HideHint();
  if (auto* b = _hintBtn.Get()) b->gameObject().SetActive(false);
  SetText(_stageTitle.Get(), UiText::Get("ms_remed_title"));
  NextRemedExercise();
}

void MissionScreen::NextRemedExercise() {
  ClearContent();
  // Releases the lock that OnRemedSubmit set for the previous right answer.
  _busy = false;
  const Exercise e = DrawFreshExercise(_remedOp, MissionData::Range(_remedOp), _remedDrawn);
  _remedDrawn.push_back(e);
  _remedA = e.a;
  _remedB = e.b;
  _remedResult = e.result;

  auto* work = UiKit::Rect(_content.Get(), "Work");
  UiKit::Place(work, {1, 1}, {0, 0}, {1040, 330});
  // _remedLeft runs 3, 2, 1, so the number shown runs 1, 2, 3.
  auto* label = UiKit::Ar(work, "Label", UiText::Format("ms_remed_progress", 4 - _remedLeft), 32,
                          UiKit::Orange, true, A::Center);
  UiKit::Place(RectOf(label), {0.5f, 1}, {0, -10}, {1000, 48});
  BuildEquation(work, std::to_string(_remedA), _remedOp, std::to_string(_remedB), false, {0, -80});
  BuildPad([this] { OnRemedSubmit(); });
}

void MissionScreen::OnRemedSubmit() {
  // An empty entry is not judged and costs nothing.
  if (_entry.empty() || _entry[0].empty()) return;
  if (MissionRules::JudgeEntry(_entry, std::to_string(_remedResult)) != MissionRules::Verdict::Right) {
    SetFeedback(UiText::Get("ms_retry"), false);
    VoiceGuide::Say("retry", false);
    AudioManager::Play(Sfx::GateLocked, 0.6f);
    Shake();
    // The boxes stay and only their contents go. The same exercise waits for another try, with no
    // heart taken here and _remedLeft unchanged.
    for (auto& e : _entry) e.clear();
    _focus = 0;
    RefreshBoxes();
    return;
  }
  PlayerState::GainHeart();
  _busy = true;
  // Counted before the delayed step below, which reads it: the third right answer leaves 0 and
  // ends the drill.
  _remedLeft -= 1;
  SetFeedback(UiText::Get("ms_heart_back"), true);
  VoiceGuide::Say("heart_back", false);
  AudioManager::Play(Sfx::Key, 0.7f);
  Later(0.9f, [this] {
    ClearFeedback();
    if (_remedLeft > 0) {
      NextRemedExercise();
      return;
    }
    // Undoes what StartRemediation changed on the card. The drill leaves _stepIdx alone, so the
    // calculation resumes at the step that was failed, with its error count back at 0.
    SetText(_stageTitle.Get(), UiText::Get("ms_title_calc"));
    if (auto* b = _hintBtn.Get()) b->gameObject().SetActive(HintButtonRule());
    _busy = false;
    _stageErrors = 0;
    BuildCalc();
  });
}

}  // namespace kadiro::game::missions
