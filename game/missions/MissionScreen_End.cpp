// The end of a question and of a mission: the unit of the final answer, the screen that passes
// the device to the next team player, and the completion screen with its stars.
#include <algorithm>

#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/state/Team.h"

namespace kadiro::game::missions {

using engine::Color;
using A = UiKit::Align;

// Offers the right unit with up to two others from the common list. If too few pass the filter,
// the result is shorter than three.
std::vector<std::string> MissionScreen::UnitChoices(const std::string& unit,
                                                    const std::vector<std::string>& allUnits) {
  std::vector<std::string> others = allUnits;
  if (auto it = std::find(others.begin(), others.end(), unit); it != others.end()) others.erase(it);
  Shuffle(others);
  // The right unit goes in first, so the limit of three cannot push it out; the last shuffle then
  // hides its place.
  std::vector<std::string> choices{unit};
  for (const auto& u : others) {
    if (choices.size() >= 3) break;
    // A unit that contains the right one, or is contained in it, is passed over: for "m", "cm" is
    // not offered. This also catches a second copy of the right unit, as find_if it were another,
    // since a text contains itself.
    if (u.find(unit) != std::string::npos || unit.find(u) != std::string::npos) continue;
    choices.push_back(u);
  }
  Shuffle(choices);
  return choices;
}

// Works from the question's own wrong units, so similar ones are kept here; only repeats and the
// right unit itself are dropped.
std::vector<std::string> MissionScreen::StoryUnitChoices(const std::string& unit,
                                                         const std::vector<std::string>& wrong) {
  std::vector<std::string> others;
  for (const auto& u : wrong)
    if (u != unit && std::find(others.begin(), others.end(), u) == others.end())
      others.push_back(u);
  // Shuffled before the cut, so with four wrong units the two that stay can differ from one
  // showing to the next.
  Shuffle(others);
  if (others.size() > 2) others.resize(2);
  // Added after the cut, which could otherwise remove the only right answer.
  others.push_back(unit);
  Shuffle(others);
  return others;
}

void MissionScreen::BuildFinal() {
  const Question& q = Q();
  auto* content = _content.Get();
  // The answer is the last step's result. A question without steps gives an empty text, as back()
  // must not be called on an empty list.
  const std::string result = q.steps.empty() ? std::string() : q.steps.back().result;
  auto* answer = UiKit::Ar(content, "Answer", UiText::Format("ms_final_answer", result), 54, UiKit::Brown,
                           true, A::Center);
  UiKit::Place(RectOf(answer), {0.5f, 1}, {0, 0}, {1200, 80});

  auto* row = UiKit::Rect(content, "Units");
  UiKit::Place(row, {0.5f, 1}, {0, -110}, {1200, 110});
  UiKit::HList(row, 30, true, engine::TextAnchor::MiddleCenter);
  engine::Ref<engine::RectTransform> rowRef(row);
  // The question's own wrong units come first; the common list is used only when there are none.
  const auto choices = q.unitWrong.empty() ? UnitChoices(q.unit, MissionData::Units())
                                           : StoryUnitChoices(q.unit, q.unitWrong);
  for (const auto& u : choices) {
    auto* b = UiKit::Btn(row, "Unit", u, UiKit::Option, UiKit::Brown, 44, nullptr);
    UiKit::Size(b, 260, 100);
    engine::Ref<engine::Button> ref(b);
    const bool right = MissionRules::IsRightChoice(u, q.unit);
    b->onClick.Subscribe([this, ref, rowRef, right, u] {
      if (_busy) return;
      if (!right) {
        if (auto* btn = ref.Get())
          SetImageColor(dynamic_cast<engine::Image*>(btn->targetGraphic.Get()), WrongTint);
        WrongChoice(u);
        return;
      }
      // The lock stays on while the closing sentence is shown. The Continue button made below does
      // not check it, so the child moves on by tapping and no timer is involved.
      _busy = true;
      AudioManager::Play(Sfx::Coin, 0.6f);
      VoiceGuide::Say("correct", false);
      SetFeedback(UiText::Get("ms_correct"), true);
      HideHint();
      // Hidden, not cleared: the button whose handler is running sits in this row. The sentence
      // then takes almost the same place, 115 units down where the row was at 110.
      if (auto* r = rowRef.Get()) r->gameObject().SetActive(false);
      auto* area = _content.Get();
      auto* sentence =
          UiKit::Ar(area, "Sentence", ForReading(Q().finalSentence),
                    44, UiKit::Good, true, A::Center);
      sentence->reading = true;
      UiKit::Place(RectOf(sentence), {0.5f, 1}, {0, -115}, {1400, 90});
      auto* next = UiKit::Btn(area, "Continue", UiText::Get("ms_continue"), UiKit::Orange, White, 36, [this] {
        AudioManager::Play(Sfx::UiClick, 1);
        NextStage();
      });
      UiKit::Place(RectOf(next), {0.5f, 0}, {0, 0}, {320, 80});
    });
  }
}

// Stands between two players: the stage is entered only from the Ready button, once the device has
// changed hands.
void MissionScreen::BuildHandoverScreen() {
  ClearContent();
  auto* content = _content.Get();
  auto* turn = UiKit::Ar(content, "Turn", UiText::Format("ms_your_turn", Team::NameFor(Q().turnLabel)), 64,
                         UiKit::Orange, true, A::Center);
  UiKit::Place(RectOf(turn), {0.5f, 1}, {0, 60}, {1400, 110});
  auto* pass = UiKit::Ar(content, "Pass", UiText::Get("ms_pass_phone"), 36, UiKit::BrownSoft, false, A::Center);
  UiKit::Place(RectOf(pass), {0.5f, 1}, {0, -60}, {1400, 70});
  auto* ready = UiKit::Btn(content, "Ready", UiText::Get("ms_ready"), UiKit::Good, White, 40, [this] {
    AudioManager::Play(Sfx::UiClick, 1);
    EnterStage();
  });
  UiKit::Place(RectOf(ready), {0.5f, 0}, {0, 40}, {380, 96});
}

// ClearContent empties only the stage area, so the track, story, hint, labels and feedback, which
// belong to the card's frame, are each put away here.
void MissionScreen::BuildCompleteScreen(std::int32_t stars, bool first) {
  ClearContent();
  if (auto* t = _track.Get()) UiKit::Clear(t);
  if (auto* s = _storyBg.Get()) s->gameObject().SetActive(false);
  HideHint();
  if (auto* b = _hintBtn.Get()) b->gameObject().SetActive(false);
  SetText(_qLabel.Get(), "");
  ClearFeedback();
  SetText(_stageTitle.Get(), "");

  auto* content = _content.Get();
  auto* done = UiKit::Ar(content, "Done", UiText::Get("ms_complete_title"), 60, UiKit::Brown, true, A::Center);
  // Raised 120 units, the title reaches into the story panel's place: on the wide card it starts
  // at 258 from the top, while the panel ends at 268. The panel has to be hidden for it.
  UiKit::Place(RectOf(done), {0.5f, 1}, {0, 120}, {1200, 90});

  auto* row = UiKit::Rect(content, "Stars");
  UiKit::Place(row, {0.5f, 1}, {0, 10}, {600, 150});
  // The first star earned is the rightmost: a row of stars reads right to left like the text.
  UiKit::HList(row, 24, true, engine::TextAnchor::MiddleCenter);
  // Three stars are drawn whatever was earned: with 2, the holders 0 and 1 are gold and holder 2
  // is dim.
  for (std::int32_t i = 0; i < 3; ++i) {
    auto* holder = UiKit::Rect(row, "Star" + std::to_string(i));
    UiKit::Size(holder, 140, 140);
    auto* img = UiKit::Img(holder, "Image", i < stars ? StarGold : StarDim, false);
    img->sprite = UiKit::Star();
    UiKit::Stretch(RectOf(img), 0, 0, 0, 0);
    // The delays are 0.25, 0.45 and 0.65 seconds. A pop lasts 0.3, so each star starts about 0.1
    // before the one ahead of it settles. Scaling the holder carries the image stretched over it.
    Pop(holder, 0.25f + 0.2f * static_cast<float>(i));
  }

  // The reward is only shown here; this method adds no coins. A replay gets a text without an
  // amount.
  auto* coins = UiKit::Ar(content, "Coins",
                          first ? UiText::Format("ms_complete_coins", _task->reward)
                                : UiText::Get("ms_complete_replay"),
                          40, UiKit::Orange, true, A::Center);
  UiKit::Place(RectOf(coins), {0.5f, 0}, {0, 110}, {1200, 60});

  auto* next = UiKit::Btn(content, "Continue", UiText::Get("ms_continue"), UiKit::Orange, White, 38, [this] {
    AudioManager::Play(Sfx::UiClick, 1);
    Close();
  });
  UiKit::Place(RectOf(next), {0.5f, 0}, {0, 10}, {340, 86});
}

}  // namespace kadiro::game::missions
