#pragma once
// The mission card and the flow of one mission through its stages: reading the story, what
// the question asks for, the useful data, the operator and the result of each step, the check
// question and the unit of the answer. It judges every answer, takes hearts in the
// calculations, records the kinds of mistakes, gives hints, runs the drill that wins hearts
// back, passes the device between team players and, at the end, rates and pays the mission.
//
// One per station scene; the offer panel starts a mission with Begin.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "game/content/MissionData.h"
#include "game/content/MissionTask.h"
#include "game/missions/MissionRules.h"
#include "game/missions/MissionText.h"
#include "game/state/Progress.h"

namespace engine {
class RectTransform;
class CanvasGroup;
class Text;
class Image;
class Button;
class Font;
class Sprite;
}  // namespace engine

namespace kadiro::game {
class MissionGiver;
class PlayerController2D;
}  // namespace kadiro::game

namespace kadiro::game::missions {

class MissionScreen : public engine::Behaviour {
 public:
  using Stage = MissionRules::Stage;

  // Scene fields: the fonts by asset path and the rounded sprite, handed to the UI kit when
  // the screen is created.
  std::string boldFont = "Fonts/NotoSansArabic-Bold";
  std::string regularFont = "Fonts/NotoSansArabic-Regular";
  std::shared_ptr<engine::Sprite> roundSprite;

  // The operators offered and drilled, in this order: plus, minus (U+2212), times, divide.
  static const std::array<std::string, 4> Ops;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // ---- Offered to the rest of the game ----
  static void Begin(std::string_view taskId, MissionGiver* giver);
  static bool IsOpen();
  static bool CloseIfOpen();
  // "closed", "complete" or "task ID qN stage NAME step N mistakes N hearts N remed N".
  static std::string DebugState();
  // Runs the pending continuation at once; false when nothing was pending.
  static bool DebugFlush();
  // Presses the controls that answer the current stage right (on a fresh stage: data cards
  // already picked would be put back), the drill's exercise included, or Ready on the
  // handover; the continuation is left pending. False when there was nothing to press.
  static bool DebugAnswerRight();
  static MissionScreen* Instance() { return _i.Get(); }

  // ---- Names and small rules shared by the stages ----
  static std::string_view StageName(Stage s);       // "Calc"
  static std::string StageKey(Stage s);             // "calc"
  static std::string_view HintKey(Stage s);         // "" where a stage has no hint
  static std::string StoryKey(std::string_view taskId);  // the guide's line of a story: "story_10"
  static std::string StepLabel(std::int32_t index, std::int32_t count, const std::string& label);
  // The text rules, under the short names the stages use (see MissionText).
  static bool SplitMath(const std::string& text, std::string& words, std::string& math) {
    return MissionText::SplitMath(text, words, math);
  }
  static std::string LeftToRightFormulas(const std::string& text) {
    return MissionText::LeftToRightFormulas(text);
  }
  static std::string ForReading(const std::string& text) { return MissionText::ForReading(text); }
  static std::int32_t Utf16Length(std::string_view s) { return MissionText::Utf16Length(s); }
  template <class T>
  static void Shuffle(std::vector<T>& list);
  // The unit choices of the Final stage: the right unit and up to two others that neither
  // contain it nor are contained in it, shuffled.
  static std::vector<std::string> UnitChoices(const std::string& unit,
                                              const std::vector<std::string>& allUnits);
  // The same from the question's own wrong units: the right unit and two of them at most.
  static std::vector<std::string> StoryUnitChoices(const std::string& unit,
                                                   const std::vector<std::string>& wrong);
  // One drill exercise for an operator within the operand range (a, b, result).
  struct Exercise {
    std::int32_t a = 0, b = 0, result = 0;
  };
  static Exercise DrawExercise(const std::string& op, std::pair<std::int32_t, std::int32_t> range);
  // One unlike every exercise in `drawn` (the same two numbers in either order count as the
  // same), drawn again a bounded number of times: a narrow range may hold fewer than three.
  static Exercise DrawFreshExercise(const std::string& op,
                                    std::pair<std::int32_t, std::int32_t> range,
                                    const std::vector<Exercise>& drawn);

  // ---- Read by tests and the driver ----
  Stage Current() const { return _path[static_cast<size_t>(_stageIdx)]; }
  const std::vector<Stage>& Path() const { return _path; }
  std::int32_t QuestionIndex() const { return _qIdx; }
  std::int32_t StepIndex() const { return _stepIdx; }
  std::int32_t Mistakes() const { return _mistakes; }
  std::int32_t StageErrors() const { return _stageErrors; }
  std::int32_t RemedLeft() const { return _remedLeft; }
  bool Busy() const { return _busy; }
  bool HintShown() const { return _hintShown; }
  bool HasPending() const { return static_cast<bool>(_pending); }
  const std::vector<std::string>& Entry() const { return _entry; }
  std::int32_t Focus() const { return _focus; }
  Exercise CurrentExercise() const { return {_remedA, _remedB, _remedResult}; }
  const std::string& RemedOp() const { return _remedOp; }
  engine::RectTransform* Card() const;
  engine::RectTransform* ContentArea() const;
  engine::GameObject* HintPanel() const;
  engine::GameObject* HintButton() const;
  engine::Text* FeedbackLabel() const;
  engine::Text* StageTitleLabel() const;
  engine::Text* QuestionLabel() const;
  engine::Vector2 CardHome() const { return _cardHome; }

 private:
  const Question& Q() const { return _task->questions[static_cast<size_t>(_qIdx)]; }
  const Step& CurStep() const { return Q().steps[static_cast<size_t>(_stepIdx)]; }

  // Flow.
  void Open(MissionData::TaskPtr t, MissionGiver* giver);
  void EnterStage();
  void NextStage();
  void Right(std::function<void()> then, float delay = 0.7f);
  void Wrong();
  // A wrong choice: the first time it is judged as Wrong does; the same choice again (the same
  // cards confirmed, the same button tapped) in the same stage or step only repeats what was said.
  void WrongChoice(const std::string& choice);
  // What every wrong answer is told: the words, the sound, the voice and the shake.
  void SayTryAgain();
  void Later(float seconds, std::function<void()> action);
  void ShowHint();
  void OnBuyHint();
  void Handover();
  void ShowComplete();
  void Close();
  void OnClose();
  void RunPendingIfDue();
  void SetFeedback(const std::string& text, bool good);
  void ClearFeedback();
  void HideHint();
  void UpdateHintButton();
  void PlaceHintCoin();
  void PlaceFeedback(bool besideHint);
  // A button at the left end of a story panel that reads the story aloud.
  void AddSpeaker(engine::RectTransform* panel, float left);
  void ReadStoryAloud();
  bool HintButtonRule() const;
  void AdvanceStep(bool calc);

  // Card.
  void BuildCard();
  void FitCard();
  void BuildTrack();
  void Shake();
  void Pop(engine::RectTransform* t, float delay);
  engine::Task ShakeTask();
  engine::Task PopTask(engine::Ref<engine::RectTransform> t, float delay);
  void ShowGroup(bool shown);

  // Stages.
  void BuildRead();
  void BuildChoices(const std::string& correct, const std::vector<std::string>& wrong,
                    const std::string& prompt);
  void BuildVerify();
  void BuildData();
  void BuildOperation();
  void BuildCalc();
  void BuildEquation(engine::RectTransform* parent, const std::string& a, const std::string& op,
                     const std::string& b, bool time, engine::Vector2 pos);
  void BuildPad(std::function<void()> submit);
  void AddChoice(engine::RectTransform* parent, const std::string& choice,
                 const std::string& correct, float w, float h);
  // The stage area's size as the card was built.
  engine::Vector2 ContentSize() const;
  void OnPadKey(const std::string& key);
  void RefreshBoxes();
  void OnCalcSubmit();
  void StartRemediation(const std::string& op);
  void NextRemedExercise();
  void OnRemedSubmit();
  void BuildFinal();
  void BuildCompleteScreen(std::int32_t stars, bool first);
  void BuildHandoverScreen();
  void ClearContent();

  static engine::Ref<MissionScreen> _i;

  MissionData::TaskPtr _task;
  engine::Ref<MissionGiver> _giver;
  engine::Ref<PlayerController2D> _player;
  std::vector<Stage> _path;
  std::int32_t _stageIdx = 0;
  std::int32_t _qIdx = 0;
  std::int32_t _stepIdx = 0;
  std::int32_t _rank = 0;
  std::int32_t _stageErrors = 0;
  std::int32_t _mistakes = 0;
  bool _hintShown = false;
  bool _open = false;
  bool _busy = false;
  engine::Ref<engine::CanvasGroup> _group;
  engine::Ref<engine::RectTransform> _card, _track, _content;
  engine::Ref<engine::Text> _title, _subtitle, _story, _qLabel, _stageTitle, _feedback, _hintText;
  engine::Ref<engine::Image> _storyBg, _hintBg;
  engine::Ref<engine::Button> _hintBtn;
  engine::Ref<engine::Image> _hintCoin;  // beside the price on the buy-hint button
  engine::Vector2 _cardHome{0, -55};
  std::set<std::int32_t> _picked;
  std::set<std::string> _wrongTried;  // wrong choices already counted in this stage or step
  std::vector<engine::Ref<engine::Text>> _boxes;
  std::vector<engine::Ref<engine::Image>> _boxBgs;
  std::int32_t _focus = 0;
  std::vector<std::string> _entry;
  std::int32_t _remedLeft = 0;
  std::string _remedOp;
  std::int32_t _remedA = 0, _remedB = 0, _remedResult = 0;
  std::vector<Exercise> _remedDrawn;  // the exercises of this drill so far
  std::function<void()> _pending;
  double _pendingAt = 0;
  engine::Vector2 _fitSize{0, 0};
  // The card as built for a phone's screen (UiKit::Phone): as wide as the screen, a taller
  // story panel for text a child can read there, keys and answers a finger wide.
  bool _phone = false;
};

}  // namespace kadiro::game::missions

#include "engine/core/Random.h"

namespace kadiro::game::missions {

template <class T>
void MissionScreen::Shuffle(std::vector<T>& list) {
  for (std::int32_t i = static_cast<std::int32_t>(list.size()) - 1; i >= 1; --i) {
    std::int32_t j = engine::Random::Range(0, i + 1);
    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(j)]);
  }
}

}  // namespace kadiro::game::missions
