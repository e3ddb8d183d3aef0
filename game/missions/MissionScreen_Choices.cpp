// The stages made of choices: reading the story, what the question asks for, and the check
// question, whose prompt may end in a small formula.
#include <algorithm>

#include "game/audio/AudioManager.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"

namespace kadiro::game::missions {

using engine::Color;
using A = UiKit::Align;

namespace {
const Color ReadPanel{1, 0.985f, 0.95f, 1};
const Color ReadInk{0.22f, 0.13f, 0.05f, 1};
}  // namespace

void MissionScreen::BuildRead() {
  auto* content = _content.Get();
  auto* panel = UiKit::Img(content, "Text", ReadPanel);
  UiKit::Place(RectOf(panel), {0.5f, 1}, {0, 0}, {ContentSize().x, _phone ? 190.0f : 220.0f});
  auto* t =
      UiKit::Ar(RectOf(panel), "T", ForReading(_task->text), 38, ReadInk, false, A::RightOnMidline);
  t->reading = true;
  // On a phone the longest story keeps to three lines of the panel at the smallest size a
  // child reads there, a little closer set.
  if (_phone) {
    t->fontSize = 35;
    t->lineSpacing = 0.8f;
  }
  UiKit::Stretch(RectOf(t), 150, 40, _phone ? 6.0f : 16.0f, _phone ? 6.0f : 16.0f);
  AddSpeaker(RectOf(panel), 30);
  // Reading is never judged, so this button works even while a continuation is pending.
  auto* ok = UiKit::Btn(content, "Understood", UiText::Get("ms_understood"), UiKit::Orange, White,
                        40, [this] {
                          AudioManager::Play(Sfx::UiClick, 1);
                          NextStage();
                        });
  UiKit::Place(RectOf(ok), {0.5f, 0}, {0, 0}, {360, 86});
}

void MissionScreen::BuildChoices(const std::string& correct, const std::vector<std::string>& wrong,
                                 const std::string& prompt) {
  std::vector<std::string> choices = wrong;
  choices.push_back(correct);
  Shuffle(choices);

  // On a phone the choices stand two to a row, each a finger tall, rather than one under another.
  const float listW = _phone ? ContentSize().x : 1240;
  auto* list = UiKit::Rect(_content.Get(), "Choices");
  UiKit::Place(list, {0.5f, 1}, {0, 0}, {listW, ContentSize().y});
  UiKit::VList(list, 16, engine::TextAnchor::UpperCenter);
  const float promptH = _phone ? 40 : 56;

  if (!prompt.empty()) {
    std::string words, math;
    if (SplitMath(prompt, words, math)) {
      auto* row = UiKit::Rect(list, "Prompt");
      UiKit::HList(row, 20, true, engine::TextAnchor::MiddleCenter);
      UiKit::Size(row, listW, promptH);
      // Each part as wide as its text measures (a character count is only a guess for it),
      // so the words and their formula read as one line and not as two islands.
      auto width = [](engine::Text* t, float guess) {
        const float measured = t->PreferredSize().x;
        return measured > 0 ? measured + 16 : guess;
      };
      auto* w = UiKit::Ar(row, "Words", words, 34, UiKit::Brown, true, A::Center);
      UiKit::Size(w, width(w, static_cast<float>(18 * Utf16Length(words) + 30)), promptH);
      auto* m = UiKit::Num(row, "Math", math, 38, UiKit::Brown, true);
      UiKit::Size(m, width(m, static_cast<float>(22 * Utf16Length(math) + 40)), promptH);
    } else {
      auto* p = UiKit::Ar(list, "Prompt", ForReading(prompt), 34, UiKit::Brown, true, A::Center);
      UiKit::Size(p, listW, promptH);
    }
  }
  if (_phone) {
    // A row and its gap are 120 units, 48 dp on a 6-inch phone; two rows under a prompt fill
    // the stage area exactly (40 + 2 x (16 + 104)).
    constexpr float H = 104, Gap = 16;
    engine::RectTransform* row = nullptr;
    for (size_t i = 0; i < choices.size(); ++i) {
      if (i % 2 == 0) {
        row = UiKit::Rect(list, "Row" + std::to_string(i / 2));
        UiKit::HList(row, Gap, true, engine::TextAnchor::MiddleCenter);
        UiKit::Size(row, listW, H);
      }
      AddChoice(row, choices[i], correct, (listW - Gap) / 2, H);
    }
    return;
  }

  // Four choices, or three below a prompt, would run past the stage area into the feedback
  // line and the hint button: the buttons give up height, never the area.
  constexpr float Area = 330, Spacing = 16, PromptH = 56;
  const float free = Area - (prompt.empty() ? 0 : PromptH + Spacing);
  const auto n = static_cast<float>(choices.size());
  const float height = std::min(prompt.empty() ? 88.0f : 76.0f, (free - Spacing * (n - 1)) / n);
  for (const auto& choice : choices) AddChoice(list, choice, correct, 1240, height);
}

void MissionScreen::AddChoice(engine::RectTransform* parent, const std::string& choice,
                              const std::string& correct, float w, float h) {
  const bool right = MissionRules::IsRightChoice(choice, correct);
  auto* b = UiKit::Btn(parent, "Opt", choice, UiKit::Option, UiKit::Brown, 34, nullptr);
  UiKit::Size(b, w, h);
  engine::Ref<engine::Button> ref(b);
  b->onClick.Subscribe([this, ref, right, choice] {
    if (_busy) return;
    auto* btn = ref.Get();
    auto* bg = btn ? dynamic_cast<engine::Image*>(btn->targetGraphic.Get()) : nullptr;
    if (right) {
      SetImageColor(bg, UiKit::Good);
      SetTextColor(btn ? UiKit::LabelOf(btn) : nullptr, White);
      Right([this] { NextStage(); }, 0.7f);
    } else {
      SetImageColor(bg, WrongTint);
      WrongChoice(choice);
    }
  });
}

void MissionScreen::BuildVerify() {
  const Verify& v = Q().verify;
  const MissionRules::Choices c = MissionRules::VerifyChoices(v);
  BuildChoices(c.right, c.wrong, v.question);
}

}  // namespace kadiro::game::missions
