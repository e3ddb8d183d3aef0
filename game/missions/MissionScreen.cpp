/*
 * Runs one mission from Begin to Close as a state machine. _stageIdx walks _path for the question
 * at _qIdx, and _stepIdx walks that question's steps inside the Operation and Calc stages.
 * EnterStage resets what belongs to one stage and builds its controls; an answer is then judged by
 * Right or by Wrong. Right parks a continuation in the single _pending slot, and Update runs it
 * when due, which leads on through AdvanceStep or NextStage until ShowComplete. Outside callers
 * reach the screen through static functions that go by way of _i, so each of them copes with its
 * being empty.
 */
#include "game/missions/MissionScreen.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/core/Time.h"
#include "engine/render/Sprite.h"
#include "engine/text/Font.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/GameContent.h"
#include "game/content/UiText.h"
#include "game/missions/MissionUi.h"
#include "game/state/PlayerState.h"
#include "game/state/StationInfo.h"
#include "game/state/Team.h"
#include "game/world/Interactable.h"
#include "game/world/MissionGiver.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game::missions {

using S = MissionScreen::Stage;

// The minus is U+2212, so an ASCII hyphen in an operator string does not compare equal to it.
const std::array<std::string, 4> MissionScreen::Ops = {"+", "\u2212", "\u00D7", "\u00F7"};

engine::Ref<MissionScreen> MissionScreen::_i;

void MissionScreen::VisitFields(engine::FieldVisitor& v) {
  v.Field("boldFont", boldFont);
  v.Field("regularFont", regularFont);
  v.Field("roundSprite", roundSprite);
}

void MissionScreen::Awake() {
  _i = this;
  // An empty path leaves the kit's current font as it is. Fonts and sprite go to the kit before
  // BuildCard so that they are in place when the card is made.
  if (!boldFont.empty()) UiKit::Bold = engine::Font::Load(boldFont);
  if (!regularFont.empty()) UiKit::Regular = engine::Font::Load(regularFont);
  UiKit::Round = roundSprite;
  BuildCard();
  ShowGroup(false);
  // The line the card opens with, decoded while the child walks up to a mission giver.
  VoiceGuide::Prepare({"read"});
}

void MissionScreen::OnDestroy() {
  // Cleared only while it still points here: another screen whose Awake has already run keeps its
  // place.
  if (_i.Get() == this) _i = nullptr;
}

void MissionScreen::Update() {
  // Runs even while the card is closed, which is why Close has to empty _pending.
  RunPendingIfDue();
  if (!_open) return;
  auto* rt = gameObject().GetComponent<engine::RectTransform>();
  if (!rt) return;
  engine::Vector2 size{rt->rect().width, rt->rect().height};
  float dx = size.x - _fitSize.x, dy = size.y - _fitSize.y;
  // The squared distance is compared, so 1e-10 stands for a change of 0.00001 units; smaller
  // differences do not trigger a new fit.
  if (dx * dx + dy * dy >= 1e-10f) FitCard();
}

// ---- Names ----

std::string_view MissionScreen::StageName(Stage s) {
  switch (s) {
    case S::Read: return "Read";
    case S::Asked: return "Asked";
    case S::Data: return "Data";
    case S::Operation: return "Operation";
    case S::Calc: return "Calc";
    case S::Verify: return "Verify";
    case S::Final: return "Final";
  }
  // Reached only by a value outside the enum; Read serves as the fallback.
  return "Read";
}

std::string MissionScreen::StageKey(Stage s) {
  std::string k(StageName(s));
  // The cast to unsigned char is needed because tolower is undefined for negative char values. The
  // result is part of lookup keys: Calc gives "calc", hence the title key "ms_title_calc" and the
  // voice line "calc", so renaming a stage in StageName changes both.
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

std::string_view MissionScreen::HintKey(Stage s) {
  switch (s) {
    case S::Asked: return "asked";
    case S::Data: return "data";
    case S::Operation: return "operation";
    case S::Calc: return "calc";
    default: return "";
  }
}

// ---- Starting ----

void MissionScreen::Begin(std::string_view taskId, MissionGiver* giver) {
  MissionScreen* self = _i.Get();
  if (!self) {
    engine::Log::Error("[Kadiro] MissionScreen missing in scene");
    return;
  }
  auto task = MissionData::Get(taskId);
  // Open enters the first question at once and Q() indexes without a bounds check, so an empty
  // task has to stop here, before any state of the screen changes.
  if (!task || task->questions.empty()) {
    engine::Log::Error("[Kadiro] Task has no questions: " + std::string(taskId));
    return;
  }
  // The Operation and Calc stages read the question's steps; a content file without them must
  // not bring down the station.
  for (const auto& q : task->questions)
    if (q.steps.empty()) {
      engine::Log::Error("[Kadiro] Task has a question without steps: " + std::string(taskId));
      return;
    }
  self->Open(std::move(task), giver);
}

bool MissionScreen::IsOpen() {
  MissionScreen* self = _i.Get();
  return self && self->_open;
}

bool MissionScreen::CloseIfOpen() {
  if (!IsOpen()) return false;
  // IsOpen has just established that _i is set, so it is used without another check.
  _i->Close();
  return true;
}

void MissionScreen::Open(MissionData::TaskPtr t, MissionGiver* giver) {
  _task = std::move(t);
  _giver = giver;
  _rank = MissionData::RankOf(_task->station);
  // The path depends on the rank of the task's station, so _rank must be set first. It stays fixed
  // for the whole run.
  _path = MissionRules::PathFor(_rank);
  _stageIdx = 0;
  _qIdx = 0;
  // The step of an earlier run would otherwise show in the state of this one until its first
  // Operation stage.
  _stepIdx = 0;
  _mistakes = 0;
  _remedLeft = 0;
  // A run abandoned earlier may have left its continuation; it belongs to that run.
  _pending = nullptr;

  if (!_player) _player = engine::FindObjectOfType<PlayerController2D>();
  // Locked here and released in Close, so a way of ending the run that bypasses Close would leave
  // the player unable to move.
  if (auto* p = _player.Get()) p->InputLocked = true;

  const auto* station = GameContent::GetStation(_task->station);
  SetText(_title.Get(), _task->title);
  SetText(_subtitle.Get(),
          UiText::Format("mission_header", _task->id, station ? station->name : _task->station));
  SetText(_story.Get(), ForReading(_task->text));

  _open = true;
  gameObject().SetAsFirstSibling();
  // Fitted before it is shown, as the screen may have changed size while the card was closed and
  // Update does not refit a closed card.
  FitCard();
  ShowGroup(true);
  AudioManager::Play(Sfx::PanelOpen, 1);
  EnterStage();
  // The story read aloud first, then the guide's lines for what comes next, decoded while the
  // child reads, in the order they are most likely needed.
  const std::string story = StoryKey(_task->id);
  VoiceGuide::Prepare({story});
  VoiceGuide::Prepare({"asked", "data", "operation", "calc", "correct", "retry", "hint", "verify",
                       "final", "complete", "hearts_out", "heart_back"});
}

// ---- Stages ----

void MissionScreen::EnterStage() {
  // Right raises _busy until its continuation runs; the new stage takes input again. _mistakes is
  // left alone here because it counts over the whole run for the rating.
  _busy = false;
  _stageErrors = 0;
  _hintShown = false;
  _wrongTried.clear();
  ClearFeedback();
  HideHint();
  ClearContent();
  BuildTrack();

  const auto count = static_cast<std::int32_t>(_task->questions.size());
  const Question& q = Q();
  std::string qLabel;
  // A turn label takes precedence over plain numbering. Numbers are shown from one: _qIdx 0 of 3
  // questions passes 1 and 3. A single question without a turn label gets an empty label.
  if (!q.turnLabel.empty()) qLabel = UiText::Format("ms_turn", Team::NameFor(q.turnLabel), _qIdx + 1, count);
  else if (count >= 2) qLabel = UiText::Format("ms_question_of", _qIdx + 1, count);
  SetText(_qLabel.Get(), qLabel);

  if (auto* bg = _storyBg.Get()) bg->gameObject().SetActive(Current() != S::Read);
  SetText(_stageTitle.Get(), UiText::Get("ms_title_" + StageKey(Current())));
  UpdateHintButton();
  // The guide introduces the stages during the first question only, so later questions do not
  // repeat the same lines.
  if (_qIdx == 0) VoiceGuide::Say(StageKey(Current()), true);

  switch (Current()) {
    case S::Read: BuildRead(); break;
    case S::Asked: BuildChoices(q.askedCorrect, q.askedWrong, ""); break;
    case S::Data: BuildData(); break;
    case S::Operation:
      // Operation and Calc each go through all the steps from zero: with two steps, both operators
      // are chosen in the one stage and both results computed in the other.
      _stepIdx = 0;
      BuildOperation();
      break;
    case S::Calc:
      _stepIdx = 0;
      BuildCalc();
      break;
    case S::Verify: BuildVerify(); break;
    case S::Final: BuildFinal(); break;
  }
}

bool MissionScreen::HintButtonRule() const {
  return MissionRules::SellsHints(_rank) && !Q().Hint(HintKey(Current())).empty();
}

void MissionScreen::UpdateHintButton() {
  auto* b = _hintBtn.Get();
  if (!b) return;
  bool show = HintButtonRule();
  b->gameObject().SetActive(show);
  if (!show) return;
  // The price is written only when the button is shown; a hidden button keeps its old label.
  SetText(UiKit::LabelOf(b), UiText::Format("ms_hint_button", MissionData::HintCost(_task->stars)));
  PlaceHintCoin();
}

void MissionScreen::NextStage() {
  _stageIdx += 1;
  // With a path of 5 stages and 2 questions, leaving index 4 makes _stageIdx 5, so _qIdx goes from
  // 0 to 1 and _stageIdx restarts at 1: the stage at index 0 runs once per run. At the next end
  // _qIdx reaches 2 and the run is complete.
  if (_stageIdx >= static_cast<std::int32_t>(_path.size())) {
    _qIdx += 1;
    if (_qIdx >= static_cast<std::int32_t>(_task->questions.size())) {
      // Both indices are now past their ends, so Q() and Current() must not be called until Open
      // resets them.
      ShowComplete();
      return;
    }
    _stageIdx = 1;
    // The indices already point at the next player's question, so entering the stage is all that
    // remains after the handover.
    if (!Q().turnLabel.empty() && Team::Names().size() > 1) {
      Handover();
      return;
    }
  }
  EnterStage();
}

void MissionScreen::AdvanceStep(bool calc) {
  _stepIdx += 1;
  if (_stepIdx >= static_cast<std::int32_t>(Q().steps.size())) {
    NextStage();
    return;
  }
  // The same resets EnterStage makes, but for one step: errors and wrong choices of the previous
  // step must not bring on this step's automatic hint or hide a new mistake.
  _busy = false;
  ClearFeedback();
  HideHint();
  _stageErrors = 0;
  _wrongTried.clear();
  if (calc) BuildCalc();
  else BuildOperation();
}

// ---- Judging ----

void MissionScreen::Right(std::function<void()> then, float delay) {
  // Blocks input during the delay, so one answer cannot advance twice. The continuation must end
  // in something that lowers _busy again, as EnterStage, AdvanceStep and Handover do.
  _busy = true;
  SetFeedback(UiText::Get("ms_correct"), true);
  AudioManager::Play(Sfx::Coin, 0.6f);
  VoiceGuide::Say("correct", false);
  Later(delay, std::move(then));
}

void MissionScreen::Wrong() {
  // _stageErrors decides the automatic hint and starts over with each stage or step; _mistakes
  // decides the stars.
  _stageErrors += 1;
  _mistakes += 1;
  Progress::RecordError(MissionRules::ErrorKind(Current()));
  SayTryAgain();
  const std::int32_t threshold = MissionRules::AutoHintAfter(_rank);
  // A threshold of zero or less turns automatic hints off. With 2, the second error shows the
  // hint, and so does every later one in the same stage or step. No coins are taken on this route.
  if (threshold > 0 && _stageErrors >= threshold) ShowHint();
}

void MissionScreen::WrongChoice(const std::string& choice) {
  // insert reports true only for a choice not yet in the set, so tapping the same wrong button
  // twice costs one mistake.
  if (_wrongTried.insert(choice).second) {
    Wrong();
    return;
  }
  SayTryAgain();
}

void MissionScreen::SayTryAgain() {
  SetFeedback(UiText::Get("ms_retry"), false);
  AudioManager::Play(Sfx::GateLocked, 0.7f);
  VoiceGuide::Say("retry", false);
  Shake();
}

void MissionScreen::SetFeedback(const std::string& text, bool good) {
  auto* f = _feedback.Get();
  if (!f) return;
  SetTextColor(f, good ? UiKit::Good : UiKit::Bad);
  SetText(f, text);
}

void MissionScreen::ClearFeedback() { SetText(_feedback.Get(), ""); }

// ---- Continuations ----

void MissionScreen::Later(float seconds, std::function<void()> action) {
  // There is one slot: a second call replaces a continuation still waiting. Unscaled time keeps
  // the delay independent of the game's time scale.
  _pending = std::move(action);
  _pendingAt = engine::Time::UnscaledTime() + seconds;
}

void MissionScreen::RunPendingIfDue() {
  if (!_pending || engine::Time::UnscaledTime() < _pendingAt) return;
  auto action = std::move(_pending);
  // Emptied before the call, since the action may itself call Later; clearing afterwards would
  // wipe out the new continuation.
  _pending = nullptr;
  action();
}

bool MissionScreen::DebugFlush() {
  MissionScreen* self = _i.Get();
  if (!self || !self->_pending) return false;
  auto action = std::move(self->_pending);
  self->_pending = nullptr;
  action();
  return true;
}

bool MissionScreen::DebugAnswerRight() {
  MissionScreen* self = _i.Get();
  if (!self || !self->_open || !self->_content) return false;
  // After the last question Q() would read past the end, so the complete screen is left alone.
  if (self->_qIdx >= static_cast<std::int32_t>(self->_task->questions.size())) return false;
  engine::GameObject& area = self->_content->gameObject();
  auto press = [&area](const std::string& name, const std::string& label = "") {
    engine::Button* b = FindButton(area, name, label);
    if (b) b->Press();
    return b != nullptr;
  };
  auto type = [&press](const std::string& digits) {
    for (char c : digits)
      if (!press(c == ':' ? "Box1" : std::string("K") + c)) return false;
    return press("KOK");
  };
  // Tried first because on the handover Current() already names the stage that comes after it.
  if (press("Ready")) return true;
  const Question& q = self->Q();
  switch (self->Current()) {
    case S::Read: return press("Understood");
    case S::Asked: return press("", q.askedCorrect);
    case S::Data: {
      bool all = true;
      // press stands before && so that the remaining cards are still pressed after one is not
      // found.
      for (const auto& u : q.useful) all = press("", u) && all;
      return press("Confirm") && all;
    }
    case S::Operation: return press("Op" + self->CurStep().op);
    case S::Calc:
      // During the drill the boxes belong to the exercise, so its result is typed instead of the
      // step's.
      return type(self->_remedLeft > 0 ? std::to_string(self->_remedResult) : self->CurStep().result);
    case S::Verify: {
      if (q.verify.options.empty()) return false;
      return press("", MissionRules::VerifyChoices(q.verify).right);
    }
    case S::Final: {
      const bool unit = press("", q.unit);
      return press("Continue") || unit;
    }
  }
  return false;
}

std::string MissionScreen::DebugState() {
  MissionScreen* self = _i.Get();
  if (!self || !self->_open) return "closed";
  if (self->_qIdx >= static_cast<std::int32_t>(self->_task->questions.size())) return "complete";
  return UiText::FormatText("task {0} q{1} stage {2} step {3} mistakes {4} hearts {5} remed {6}",
                            {self->_task->id, std::to_string(self->_qIdx),
                             std::string(StageName(self->Current())), std::to_string(self->_stepIdx),
                             std::to_string(self->_mistakes), std::to_string(PlayerState::Hearts()),
                             std::to_string(self->_remedLeft)});
}

// ---- Hints ----

void MissionScreen::ShowHint() {
  const std::string& hint = Q().Hint(HintKey(Current()));
  if (hint.empty()) return;
  _hintShown = true;
  SetText(_hintText.Get(), ForReading(hint));
  if (auto* bg = _hintBg.Get()) bg->gameObject().SetActive(true);
  PlaceFeedback(true);
  VoiceGuide::Say("hint", true);
}

void MissionScreen::HideHint() {
  if (auto* bg = _hintBg.Get()) bg->gameObject().SetActive(false);
  PlaceFeedback(false);
}

void MissionScreen::OnBuyHint() {
  // _hintShown prevents paying twice for one hint, and _busy refuses a purchase while the stage is
  // about to be replaced.
  if (!_open || _hintShown || _busy) return;
  if (PlayerState::SpendCoins(MissionData::HintCost(_task->stars))) {
    AudioManager::Play(Sfx::UiClick, 1);
    ShowHint();
  } else {
    SetFeedback(UiText::Get("ms_hint_no_coins"), false);
  }
}

// ---- The end of a run ----

void MissionScreen::ShowComplete() {
  const std::int32_t stars = MissionRules::Stars(_mistakes);
  // The reward is written before the rating, so the one save that keeps the rating keeps the
  // coins too: a crash between the two would lose the reward for good (a replay pays nothing).
  const bool first = !Progress::IsDone(_task->id);
  // `first` was read before Complete records the task. It also gates the report to StationInfo, so
  // a replay can improve neither coins nor station news.
  if (first) PlayerState::AddCoins(_task->reward);
  Progress::Complete(_task->id, stars);
  if (first) StationInfo::OnMissionCompleted(_task->id);
  // The reference may be empty, as when the run was begun without a giver.
  if (auto* g = _giver.Get()) g->MarkDone();
  VoiceGuide::Say("complete", false);
  AudioManager::Play(Sfx::MissionStart, 1);
  BuildCompleteScreen(stars, first);
}

void MissionScreen::Handover() {
  // The Right that led here left _busy set, and EnterStage, which normally lowers it, has not run
  // yet.
  _busy = false;
  ClearFeedback();
  SetText(_stageTitle.Get(), "");
  SetText(_qLabel.Get(), "");
  HideHint();
  if (auto* b = _hintBtn.Get()) b->gameObject().SetActive(false);
  BuildHandoverScreen();
  VoiceGuide::Say("coop_turn", false);
}

void MissionScreen::Close() {
  _open = false;
  // Without this a waiting continuation would still run from Update and build a stage on the
  // closed card.
  _pending = nullptr;
  StopAllTasks();
  // Stopping a shake halfway can leave the card off its place, so it is put back by hand.
  if (auto* c = _card.Get()) c->anchoredPosition = _cardHome;
  ShowGroup(false);
  if (auto* p = _player.Get()) p->InputLocked = false;
  Interactable::Suppress(0.35f);
}

void MissionScreen::OnClose() {
  AudioManager::Play(Sfx::UiClick, 1);
  Close();
}

}  // namespace kadiro::game::missions
