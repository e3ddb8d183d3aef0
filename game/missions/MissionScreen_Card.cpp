// The card's frame: built once with the screen, fitted to the screen, its stage track, and the
// two small animations (the shake after a wrong answer and the pop of the completion stars).
#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/missions/SpeakerIcon.h"

namespace kadiro::game::missions {

using engine::Color;
using engine::Vector2;
using A = UiKit::Align;

namespace {
const Color StoryPanel{1, 0.985f, 0.95f, 1};
const Color StoryInk{0.25f, 0.15f, 0.06f, 1};
const Color HintPanelColor{1, 0.93f, 0.62f, 1};
const Color HintInk{0.35f, 0.24f, 0.05f, 1};
const Color HintButtonColor{1, 0.86f, 0.45f, 1};
const Color DimColor{0.05f, 0.03f, 0.01f, 0.55f};
constexpr float CardH = 850;
// Where the pieces of the card go, from its top: on a phone the card takes the screen's width,
// so the story is drawn at a size a child reads there in a taller panel and the stage area
// gives up height, never its bottom edge.
struct CardShape {
  float w, storyH, qLabelY, stageY, contentY, contentH, hintW, hintH, lineSpacing;
};
constexpr CardShape Wide{1640, 128, -276, -314, -378, 330, 760, 112, 1};
// Three lines of the longest story and two of a hint at 14 dp, a little closer set.
constexpr CardShape Hand{2060, 176, -324, -360, -414, 280, 1100, 140, 0.8f};
constexpr float HintButtonW = 330, HintCoin = 44, HintCoinGap = 8;
constexpr float SpeakerSize = 96, SpeakerRoom = 100;  // the read-aloud button and its room
}  // namespace

void MissionScreen::ShowGroup(bool shown) {
  auto* g = _group.Get();
  if (!g) return;
  g->alpha = shown ? 1.0f : 0.0f;
  g->blocksRaycasts = shown;
  g->interactable = shown;
}

void MissionScreen::BuildCard() {
  auto* root = gameObject().GetComponent<engine::RectTransform>();
  if (!root) root = gameObject().AddComponent<engine::RectTransform>();
  UiKit::Stretch(root, 0, 0, 0, 0);
  auto* group = gameObject().GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject().AddComponent<engine::CanvasGroup>();
  _group = group;

  auto* dim = UiKit::Img(root, "Dim", DimColor, false);
  dim->raycastTarget = true;  // every tap outside the card stops here
  UiKit::Stretch(RectOf(dim), 0, 0, 0, 0);

  _phone = UiKit::Phone();
  const CardShape& shape = _phone ? Hand : Wide;
  auto* cardImg = UiKit::Img(root, "Card", UiKit::Parchment);
  _card = RectOf(cardImg);
  UiKit::Place(_card.Get(), {0.5f, 0.5f}, {0, -55}, {shape.w, CardH});
  auto* card = _card.Get();

  _title = UiKit::Ar(card, "Title", "", 50, UiKit::Brown, true, A::Right);
  UiKit::Place(RectOf(_title.Get()), {1, 1}, {-50, -28}, {560, 64});
  _subtitle = UiKit::Ar(card, "Subtitle", "", 27, UiKit::BrownSoft, true, A::Right);
  UiKit::Place(RectOf(_subtitle.Get()), {1, 1}, {-50, -86}, {560, 38});

  auto* close = UiKit::Btn(card, "Close", UiText::Get("ms_close"), UiKit::Muted, UiKit::Brown, 28,
                           [this] { OnClose(); });
  UiKit::Place(RectOf(close), {0, 1}, {40, -34}, {150, 60});

  _track = UiKit::Rect(card, "Track");
  UiKit::HList(_track.Get(), 8, true, engine::TextAnchor::MiddleCenter);
  UiKit::Place(_track.Get(), {0.5f, 1}, {-110, -40}, {940, 54});

  _storyBg = UiKit::Img(card, "StoryBg", StoryPanel);
  // Top to bottom, each piece a few units clear of the next: the story, the question or turn
  // line, the stage title, the stage area, then the line of the hint button, feedback and hint.
  UiKit::Place(RectOf(_storyBg.Get()), {0.5f, 1}, {0, -140}, {shape.w - 100, shape.storyH});
  _story = UiKit::Ar(RectOf(_storyBg.Get()), "Story", "", 31, StoryInk, false, A::RightOnMidline);
  _story->reading = true;
  _story->lineSpacing = shape.lineSpacing;
  UiKit::Stretch(RectOf(_story.Get()), 30 + SpeakerRoom, 30, _phone ? 4.0f : 12.0f,
                 _phone ? 4.0f : 12.0f);
  // The longest stories take three lines: they give up a little size rather than spill out.
  _story->autoSize = true;
  _story->minSize = 22;
  _story->maxSize = 31;
  AddSpeaker(RectOf(_storyBg.Get()), 16);

  _qLabel = UiKit::Ar(card, "QLabel", "", 26, UiKit::Orange, true, A::Right);
  UiKit::Place(RectOf(_qLabel.Get()), {1, 1}, {-50, shape.qLabelY}, {700, 34});
  _stageTitle = UiKit::Ar(card, "StageTitle", "", 42, UiKit::Brown, true, A::Right);
  UiKit::Place(RectOf(_stageTitle.Get()), {1, 1}, {-50, shape.stageY}, {1300, 56});

  _content = UiKit::Rect(card, "Content");
  UiKit::Place(_content.Get(), {0.5f, 1}, {0, shape.contentY}, {shape.w - 100, shape.contentH});

  _feedback = UiKit::Ar(card, "Feedback", "", 32, UiKit::Bad, true, A::Center);
  PlaceFeedback(false);

  _hintBg = UiKit::Img(card, "HintBg", HintPanelColor);
  UiKit::Place(RectOf(_hintBg.Get()), {1, 0}, {-50, _phone ? 12.0f : 18.0f},
               {shape.hintW, shape.hintH});
  _hintText = UiKit::Ar(RectOf(_hintBg.Get()), "Hint", "", 26, HintInk, false, A::RightOnMidline);
  _hintText->reading = true;
  _hintText->lineSpacing = shape.lineSpacing;
  UiKit::Stretch(RectOf(_hintText.Get()), 24, 24, _phone ? 6.0f : 14.0f, _phone ? 6.0f : 14.0f);
  _hintBg->gameObject().SetActive(false);

  _hintBtn = UiKit::Btn(card, "HintButton", "", HintButtonColor, UiKit::Brown, 28,
                        [this] { OnBuyHint(); });
  UiKit::Place(RectOf(_hintBtn.Get()), {0, 0}, {50, 40}, {330, 66});
  // The price is paid in coins: the coin the child collects stands beside it.
  _hintCoin = UiKit::Img(RectOf(_hintBtn.Get()), "Coin", White, false);
  _hintCoin->sprite = engine::Sprite::Load("Art/ui/icon_coin");
  UiKit::Place(RectOf(_hintCoin.Get()), {0, 0.5f}, {40, 0}, {HintCoin, HintCoin});
  _hintBtn->gameObject().SetActive(false);

  _cardHome = card->anchoredPosition;
}

void MissionScreen::AddSpeaker(engine::RectTransform* panel, float left) {
  auto* b = UiKit::Btn(panel, "Speaker", "", UiKit::Option, UiKit::Brown, 20,
                       [this] { ReadStoryAloud(); });
  UiKit::Place(RectOf(b), {0, 0.5f}, {left, 0}, {SpeakerSize, SpeakerSize});
  auto* icon = UiKit::Img(RectOf(b), "Icon", UiKit::Brown, false);
  icon->sprite = SpeakerIcon();
  UiKit::Stretch(RectOf(icon), 14, 14, 14, 14);
}

void MissionScreen::ReadStoryAloud() {
  if (!_open || !_task) return;
  AudioManager::Play(Sfx::UiClick, 0.6f);
  VoiceGuide::Say(StoryKey(_task->id), false);
}

std::string MissionScreen::StoryKey(std::string_view taskId) {
  return "story_" + std::string(taskId);
}

void MissionScreen::PlaceFeedback(bool besideHint) {
  auto* f = RectOf(_feedback.Get());
  if (!f) return;
  // Beside a hint: between the buy-hint button (50 to 380) and the hint panel (830 to 1590),
  // so a hint that comes with a wrong answer never covers the words that say so. Otherwise
  // centred under the stage, below its Continue button.
  if (besideHint)
    UiKit::Place(f, {0, 0}, {395, 52}, {420, 46});
  else
    UiKit::Place(f, {0.5f, 0}, {0, 52}, {420, 46});
}

void MissionScreen::PlaceHintCoin() {
  auto* b = _hintBtn.Get();
  auto* coin = RectOf(_hintCoin.Get());
  auto* label = b ? UiKit::LabelOf(b) : nullptr;
  if (!coin || !label) return;
  // Label and coin centred together, the coin at the left end where the price is read last.
  const float room = HintCoin + HintCoinGap;
  UiKit::Stretch(RectOf(label), room, 0, 0, 0);
  float w = label->PreferredSize().x;
  if (w <= 0) w = static_cast<float>(16 * Utf16Length(label->text));
  const float textLeft = room + (HintButtonW - room - w) / 2;
  coin->anchoredPosition = {std::max(8.0f, textLeft - room), 0};
}

void MissionScreen::FitCard() {
  auto* root = gameObject().GetComponent<engine::RectTransform>();
  auto* card = _card.Get();
  if (!root || !card) return;
  engine::UiSystem::ForceLayout();
  const float W = root->rect().width, H = root->rect().height;
  _fitSize = {W, H};
  const float cardW = (_phone ? Hand : Wide).w;
  float s = std::min({1.0f, (W - 40) / cardW, (H - 150) / CardH});
  // A screen too small to hold any card (or not laid out yet) must not flip the card over.
  s = std::max(s, 0.05f);
  card->transform().localScale = {s, s, s};
  _cardHome = {0, -65};
  card->anchoredPosition = _cardHome;
}

void MissionScreen::BuildTrack() {
  auto* track = _track.Get();
  if (!track) return;
  UiKit::Clear(track);
  for (std::int32_t a = 0; a < static_cast<std::int32_t>(_path.size()); ++a) {
    const Color bg = a == _stageIdx ? UiKit::Orange : a < _stageIdx ? UiKit::Good : UiKit::Muted;
    auto* chip = UiKit::Img(track, "Chip" + std::to_string(a), bg);
    const std::string text = UiText::Get("ms_stage_" + StageKey(_path[static_cast<size_t>(a)]));
    auto* label = UiKit::Ar(RectOf(chip), "T", text, 22, a <= _stageIdx ? White : UiKit::Brown, true,
                            A::Center);
    label->wrap = false;
    UiKit::Stretch(RectOf(label), 4, 4, 2, 2);
    UiKit::Size(chip, static_cast<float>(14 * Utf16Length(text) + 34), 48);
  }
}

void MissionScreen::Shake() { StartTask(ShakeTask()); }

engine::Task MissionScreen::ShakeTask() {
  float t = 0;
  while (t < 0.35f) {
    if (auto* c = _card.Get())
      c->anchoredPosition = {_cardHome.x + (1 - t / 0.35f) * std::sin(70 * t) * 14, _cardHome.y};
    co_await engine::NextFrame{};
    t += engine::Time::UnscaledDeltaTime();
  }
  if (auto* c = _card.Get()) c->anchoredPosition = _cardHome;
}

void MissionScreen::Pop(engine::RectTransform* t, float delay) {
  StartTask(PopTask(engine::Ref<engine::RectTransform>(t), delay));
}

engine::Task MissionScreen::PopTask(engine::Ref<engine::RectTransform> t, float delay) {
  if (auto* n = t.Get()) n->transform().localScale = {0.6f, 0.6f, 0.6f};
  co_await engine::RealSeconds{delay};
  float e = 0;
  while (e < 0.3f) {
    const float u = e / 0.3f;
    const float s = 0.6f + 0.4f * std::min(1.0f, 1.6f * u) + 0.25f * std::sin(3.14159265f * u);
    if (auto* n = t.Get()) n->transform().localScale = {s, s, s};
    co_await engine::NextFrame{};
    e += engine::Time::UnscaledDeltaTime();
  }
  if (auto* n = t.Get()) n->transform().localScale = {1, 1, 1};
}

void MissionScreen::ClearContent() {
  if (auto* c = _content.Get()) UiKit::Clear(c);
}

engine::RectTransform* MissionScreen::Card() const { return _card.Get(); }
engine::RectTransform* MissionScreen::ContentArea() const { return _content.Get(); }

engine::Vector2 MissionScreen::ContentSize() const {
  const CardShape& shape = _phone ? Hand : Wide;
  return {shape.w - 100, shape.contentH};
}
engine::GameObject* MissionScreen::HintPanel() const {
  return _hintBg ? &_hintBg->gameObject() : nullptr;
}
engine::GameObject* MissionScreen::HintButton() const {
  return _hintBtn ? &_hintBtn->gameObject() : nullptr;
}
engine::Text* MissionScreen::FeedbackLabel() const { return _feedback.Get(); }
engine::Text* MissionScreen::StageTitleLabel() const { return _stageTitle.Get(); }
engine::Text* MissionScreen::QuestionLabel() const { return _qLabel.Get(); }

}  // namespace kadiro::game::missions
