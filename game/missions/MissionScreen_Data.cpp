// Picking the useful data, and the operator of each calculation step.
#include <algorithm>

#include "game/audio/AudioManager.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"

namespace kadiro::game::missions {

using engine::Color;
using A = UiKit::Align;

namespace {
// "The step" in Arabic: a caption that already says which step it is gets no numbering.
const std::string StepWord = "\u0627\u0644\u062E\u0637\u0648\u0629";

// Null comes back for a null button and also for a target graphic that is not an Image, because
// the cast then fails.
engine::Image* Background(engine::Button* b) {
  return b ? dynamic_cast<engine::Image*>(b->targetGraphic.Get()) : nullptr;
}
}  // namespace

// The index counts from 0 and the caption from 1, so index 1 of 3 steps is numbered 2. A lone step
// keeps its label as it is. So does a label that begins with StepWord: rfind with position 0 can
// match at the very start only, so the word further along does not count.
std::string MissionScreen::StepLabel(std::int32_t index, std::int32_t count, const std::string& label) {
  if (count < 2 || label.rfind(StepWord, 0) == 0) return label;
  return UiText::Format("ms_step", index + 1, label);
}

void MissionScreen::BuildData() {
  // Picks are positions in this shuffle, so any left from an earlier question would point at other
  // cards.
  _picked.clear();
  const Question& q = Q();
  std::vector<std::string> cards = q.useful;
  cards.insert(cards.end(), q.extra.begin(), q.extra.end());
  Shuffle(cards);

  auto* content = _content.Get();
  auto* instr = UiKit::Ar(content, "Instruction", UiText::Get("ms_data_instruction"), 28,
                          UiKit::BrownSoft, false, A::Center);
  instr->reading = true;  // what to do here is read as closely as the story
  UiKit::Place(RectOf(instr), {0.5f, 1}, {0, 0}, {1200, _phone ? 56.0f : 40.0f});

  auto* row = UiKit::Rect(content, "Cards");
  // The row starts 60 units down, clear of the instruction even at its phone height of 56, and
  // ends at 190. On a phone the area is 280 high, so the 80-unit confirm button begins at 200,
  // just below.
  UiKit::Place(row, {0.5f, 1}, {0, -60}, {1500, 130});
  UiKit::HList(row, 22, true, engine::TextAnchor::MiddleCenter);

  // The cards are kept by their shuffled position; what is judged is their texts.
  auto texts = std::make_shared<std::vector<std::string>>(cards);
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(cards.size()); ++i) {
    const std::string& text = cards[static_cast<size_t>(i)];
    auto* b = UiKit::Btn(row, "Card" + std::to_string(i), text, UiKit::Option, UiKit::Brown, 44, nullptr);
    // Width is guessed from the text length: 6 characters give 196, raised to 200, and 10 give
    // 300.
    UiKit::Size(b, static_cast<float>(std::max(200, 26 * Utf16Length(text) + 40)), 120);
    engine::Ref<engine::Button> ref(b);
    b->onClick.Subscribe([this, ref, i] {
      if (_busy) return;
      AudioManager::Play(Sfx::UiClick, 0.6f);
      // The erase is also the test: it returns 1 if the card was picked, which unpicks it, and 0
      // if not, which leads to the insert.
      if (_picked.erase(i)) {
        SetImageColor(Background(ref.Get()), UiKit::Option);
      } else {
        _picked.insert(i);
        SetImageColor(Background(ref.Get()), UiKit::Selected);
      }
    });
  }

  // The handler runs long after this method has returned, so it shares ownership of the texts; a
  // reference to the local list would dangle.
  auto* confirm = UiKit::Btn(content, "Confirm", UiText::Get("ms_confirm"), UiKit::Orange, White, 36,
                             [this, texts] {
                               if (_busy) return;
                               std::vector<std::string> chosen;
                               // Two cards with the same text have different positions, so both
                               // reach the check.
                               for (auto i : _picked) chosen.push_back((*texts)[static_cast<size_t>(i)]);
                               if (MissionRules::DataPicksRight(chosen, Q().useful)) {
                                 Right([this] { NextStage(); }, 0.7f);
                                 return;
                               }
                               // The same cards confirmed again, in whatever order they were picked.
                               std::sort(chosen.begin(), chosen.end());
                               // The newline after each text keeps different picks apart: "1" with
                               // "23" and "12" with "3" would both join to "123" without it.
                               std::string cards;
                               for (const auto& c : chosen) cards += c + '\n';
                               WrongChoice(cards);
                             });
  UiKit::Place(RectOf(confirm), {0.5f, 0}, {0, 0}, {320, 80});
}

// Draws the step at _stepIdx from nothing, so another call replaces the earlier buttons instead of
// adding to them.
void MissionScreen::BuildOperation() {
  ClearContent();
  auto* content = _content.Get();
  const Question& q = Q();
  const auto count = static_cast<std::int32_t>(q.steps.size());

  // One entry for each finished step: at _stepIdx 2 the line shows steps 1 and 2 with a single
  // bullet between them.
  if (_stepIdx > 0) {
    std::string line;
    for (std::int32_t i = 0; i < _stepIdx; ++i) {
      if (i) line += "   \u2022   ";
      line += UiText::Format("ms_step_done", i + 1, q.steps[static_cast<size_t>(i)].op);
    }
    auto* done = UiKit::Ar(content, "Done", line, 28, UiKit::Good, true, A::Center);
    UiKit::Place(RectOf(done), {0.5f, 1}, {0, 0}, {1500, 40});
  }

  const Step& step = CurStep();
  auto* cap = UiKit::Ar(content, "Step", StepLabel(_stepIdx, count, step.label), 34, UiKit::Brown, true,
                        A::Center);
  // The line of finished steps is 40 high, so the caption moves down to 46 when that line is
  // there.
  UiKit::Place(RectOf(cap), {0.5f, 1}, {0, _stepIdx > 0 ? -46.0f : -6.0f}, {1400, 50});

  auto* ops = UiKit::Rect(content, "Ops");
  // On a phone this row's top is 100 units below the area's top (280 - 170 - 10), and a lowered
  // caption ends at 96. Little height is left to add to either.
  UiKit::Place(ops, {0.5f, 0}, {0, 10}, {900, 170});
  UiKit::HList(ops, 36, false, engine::TextAnchor::MiddleCenter);
  for (const auto& sym : Ops) {
    auto* b = UiKit::Btn(ops, "Op" + sym, sym, UiKit::Option, UiKit::Brown, 90, nullptr, false);
    // Four buttons this wide with three gaps of 36 take 788 of the row's 900 units.
    UiKit::Size(b, 170, 160);
    engine::Ref<engine::Button> ref(b);
    b->onClick.Subscribe([this, ref, sym] {
      if (_busy) return;
      // The step is looked up at the tap, while the symbol is the handler's own copy.
      if (!MissionRules::IsRightChoice(sym, CurStep().op)) {
        SetImageColor(Background(ref.Get()), WrongTint);
        WrongChoice(sym);
        return;
      }
      SetImageColor(Background(ref.Get()), UiKit::Good);
      SetTextColor(ref ? UiKit::LabelOf(ref.Get()) : nullptr, White);
      Right([this] { AdvanceStep(false); }, 0.6f);
    });
  }
}

}  // namespace kadiro::game::missions
