// Computing each step on the number pad: the equation row with its answer boxes (hours and
// minutes for a clock time), the pad, and the judging of what was typed.
#include <algorithm>

#include "engine/core/Log.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/state/PlayerState.h"

namespace kadiro::game::missions {

using engine::Color;
using A = UiKit::Align;

namespace {
const Color RightBoxes{0.8f, 0.93f, 0.75f, 1};
const Color FocusedBox{1, 0.95f, 0.78f, 1};

}  // namespace

void MissionScreen::BuildCalc() {
  // AdvanceStep does not clear the stage area, so the previous step's equation and pad are removed
  // here.
  ClearContent();
  const Question& q = Q();
  const Step& step = CurStep();
  const auto count = static_cast<std::int32_t>(q.steps.size());

  auto* work = UiKit::Rect(_content.Get(), "Work");
  UiKit::Place(work, {1, 1}, {0, 0}, {1040, 330});

  std::int32_t k = 0;
  // At most the last two finished steps are listed, one 40-unit line each. At _stepIdx 3 the loop
  // shows steps 1 and 2 and k ends at 2, so y is 80, the label sits at -84 and the equation at
  // -150. At the first step nothing is listed and y is 0.
  for (std::int32_t i = std::max(0, _stepIdx - 2); i < _stepIdx; ++i, ++k) {
    const Step& s = q.steps[static_cast<size_t>(i)];
    auto* done = UiKit::Num(work, "Done" + std::to_string(i),
                            s.a + "  " + s.op + "  " + s.b + "  =  " + s.result, 30, UiKit::Good, true);
    UiKit::Place(RectOf(done), {0.5f, 1}, {0, -40.0f * static_cast<float>(k)}, {1000, 40});
  }
  const float y = 40.0f * static_cast<float>(k);

  auto* cap = UiKit::Ar(work, "Label", StepLabel(_stepIdx, count, step.label), 32, UiKit::Brown, true,
                        A::Center);
  UiKit::Place(RectOf(cap), {0.5f, 1}, {0, -4 - y}, {1000, 48});

  BuildEquation(work, step.a, step.op, step.b, step.IsTime(), {0, -70 - y});
  // The pad takes its submit action as a parameter, so it is not tied to the judging of steps.
  BuildPad([this] { OnCalcSubmit(); });
}

void MissionScreen::BuildEquation(engine::RectTransform* parent, const std::string& a,
                                  const std::string& op, const std::string& b, bool time,
                                  engine::Vector2 pos) {
  auto* row = UiKit::Rect(parent, "Equation");
  UiKit::Place(row, {0.5f, 1}, pos, {1000, 120});
  UiKit::HList(row, 18, false, engine::TextAnchor::MiddleCenter);
  for (const std::string& part : {a, op, b, std::string("=")}) {
    auto* p = UiKit::Num(row, "P", part, 64, UiKit::Brown, true);
    // Width grows by 38 units per UTF-16 unit with a floor of 48: "7" gets 48, "125" gets 114.
    UiKit::Size(p, static_cast<float>(std::max(48, 38 * Utf16Length(part))), 110);
  }

  const size_t n = time ? 2 : 1;
  // _boxes, _boxBgs and _entry must keep the same length, since RefreshBoxes reads all three with
  // one index. A new equation starts with empty entries and the focus on the first box.
  _boxes.assign(n, {});
  _boxBgs.assign(n, {});
  _entry.assign(n, "");
  _focus = 0;
  for (size_t i = 0; i < n; ++i) {
    auto* box = UiKit::Img(row, "Box" + std::to_string(i), White);
    box->raycastTarget = true;
    UiKit::Size(box, time ? 120.0f : 230.0f, 104);
    auto* button = box->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = box;
    const auto index = static_cast<std::int32_t>(i);
    button->onClick.Subscribe([this, index] {
      // Keeps _focus inside _entry should it have become shorter since this box was built;
      // OnPadKey indexes with _focus unchecked.
      if (index >= static_cast<std::int32_t>(_entry.size())) return;
      _focus = index;
      RefreshBoxes();
    });
    auto* v = UiKit::Num(RectOf(box), "V", "", 60, UiKit::Brown, true);
    UiKit::Stretch(RectOf(v), 0, 0, 0, 0);
    _boxBgs[i] = box;
    _boxes[i] = v;
    if (time) {
      // The words themselves ("hours", "minutes") under their boxes: beside them in a row read
      // left to right, a right-to-left reader would take each word for the next box's.
      auto* unit = UiKit::Ar(RectOf(box), "Unit", UiText::Get(i == 0 ? "ms_hours" : "ms_minutes"),
                             28, UiKit::BrownSoft, true, A::Center);
      unit->wrap = false;
      UiKit::Place(RectOf(unit), {0.5f, 0}, {0, -40}, {170, 36});
    }
  }
  RefreshBoxes();
}

void MissionScreen::RefreshBoxes() {
  for (size_t i = 0; i < _boxes.size(); ++i) {
    const bool empty = _entry[i].empty();
    auto* t = _boxes[i].Get();
    // The question mark is display only; the entry itself stays empty, which is what OnCalcSubmit
    // tests.
    SetText(t, empty ? "?" : _entry[i]);
    SetTextColor(t, empty ? UiKit::Muted : UiKit::Brown);
    SetImageColor(_boxBgs[i].Get(), static_cast<std::int32_t>(i) == _focus ? FocusedBox : White);
  }
}

void MissionScreen::BuildPad(std::function<void()> submit) {
  auto* pad = UiKit::Rect(_content.Get(), "Pad");
  auto* grid = pad->gameObject().AddComponent<engine::GridLayoutGroup>();
  grid->childAlignment = engine::TextAnchor::UpperCenter;
  grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  // Four rows of three keep the pad a calculator's; on a phone a key a finger wide takes two
  // rows of six, digits in counting order, that fit the stage area beside the equation.
  static const char* const tall[] = {"7", "8", "9", "4",      "5", "6",
                                     "1", "2", "3", "\u232B", "0", "OK"};
  static const char* const wide[] = {"1", "2", "3", "4", "5", "\u232B",
                                     "6", "7", "8", "9", "0", "OK"};
  // Cells and gaps must fit the width or the grid overflows the pad: six columns take 6*138 + 5*10
  // = 878 of 890, three take 3*128 + 2*10 = 404 of 420. The four rows take 4*74 + 3*10 = 326 of
  // 330.
  if (_phone) {
    UiKit::Place(pad, {0, 1}, {10, 0}, {890, ContentSize().y});
    grid->cellSize = {138, 110};
    grid->spacing = {10, 12};
    grid->constraintCount = 6;
  } else {
    UiKit::Place(pad, {0, 1}, {10, 0}, {420, 330});
    grid->cellSize = {128, 74};
    grid->spacing = {10, 10};
    grid->constraintCount = 3;
  }
  // Both tables must have the same number of keys: with different lengths the conditional would
  // yield a pointer, which a range loop cannot walk. The "K" names given below are what
  // DebugAnswerRight looks for.
  for (const char* key : _phone ? wide : tall) {
    const std::string k = key;
    engine::Button* b;
    if (k == "OK") {
      b = UiKit::Btn(pad, "K" + k, UiText::Get("ms_confirm"), UiKit::Orange, White, 30, nullptr);
      // submit is captured by value because the button outlives this call. The _busy test keeps a
      // second tap during the delay from being judged again.
      b->onClick.Subscribe([this, submit] {
        if (_busy) return;
        submit();
      });
    } else {
      const bool erase = k == "\u232B";
      b = erase ? UiKit::Btn(pad, "K" + k, UiText::Get("ms_erase"), UiKit::Muted, UiKit::Brown, 30, nullptr)
                : UiKit::Btn(pad, "K" + k, k, UiKit::Option, UiKit::Brown, 44, nullptr, false);
      b->onClick.Subscribe([this, k] { OnPadKey(k); });
    }
  }
}

void MissionScreen::OnPadKey(const std::string& key) {
  if (_busy || _entry.empty()) return;
  AudioManager::Play(Sfx::UiClick, 0.5f);
  const bool erase = key == "\u232B";
  std::string& e = _entry[static_cast<size_t>(_focus)];
  if (erase) {
    // Entries hold only ASCII digits, so dropping one byte drops one whole character.
    if (!e.empty()) e.pop_back();
  } else {
    const size_t limit = _entry.size() == 2 ? Step::PadTimeDigits : Step::PadDigits;
    if (e.size() < limit) e += key;
  }
  // Once the hours are full, typing moves on to the minutes. A digit typed into hours that are
  // already full is dropped but still moves the focus. Erasing never moves it, so hours can be
  // corrected.
  if (_entry.size() == 2 && _focus == 0 && !erase && _entry[0].size() == Step::PadTimeDigits) _focus = 1;
  RefreshBoxes();
}

void MissionScreen::OnCalcSubmit() {
  // Confirming with an empty first box is ignored and costs nothing. For a clock time, an empty
  // minutes box still goes to JudgeEntry.
  if (_entry.empty() || _entry[0].empty()) return;
  const std::string& expected = CurStep().result;
  const auto verdict = MissionRules::JudgeEntry(_entry, expected);
  // A fault in the content is not charged to the child: no mistake, no lost heart, and the typed
  // digits stay.
  if (verdict == MissionRules::Verdict::Unjudged) {
    engine::Log::Error("[Kadiro] Step result is not a clock time: " + expected);
    return;
  }
  if (verdict == MissionRules::Verdict::Right) {
    // RefreshBoxes is not called after this, as it would paint the boxes back to their usual
    // colours.
    for (auto& bg : _boxBgs) SetImageColor(bg.Get(), RightBoxes);
    Right([this] { AdvanceStep(true); }, 0.7f);
    return;
  }
  // Wrong is called directly, not through WrongChoice, so the same wrong number typed twice counts
  // as two mistakes and takes a heart each time.
  Wrong();
  PlayerState::LoseHeart();
  for (auto& e : _entry) e.clear();
  _focus = 0;
  RefreshBoxes();
  if (PlayerState::Hearts() > 0) return;
  // With no hearts left the pad is blocked until the drill starts, and the message below replaces
  // the retry text that Wrong has just set.
  _busy = true;
  SetFeedback(UiText::Get("ms_hearts_out"), false);
  VoiceGuide::Say("hearts_out", false);
  const std::string op = CurStep().op;
  // The drill uses the operator of the step that failed. _stepIdx is not moved here, so that step
  // remains the current one.
  Later(1.4f, [this, op] {
    ClearFeedback();
    StartRemediation(op);
  });
}

}  // namespace kadiro::game::missions
