/*
 * Runs the walk out of a station as a chain of timed phases. Enter locks the player, records its
 * position and scale and puts up a transparent black layer; Update then steps from StepIn through
 * Travel to Arrived, where it waits for Go or Back. Go leads to Leaving and a scene load, Back to
 * FadeBack, after which Finish removes the layer and unlocks the player. The clock _t counts from
 * the start of the current phase, so a change of _phase has to restart it.
 */
#include "game/world/StationExit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/menus/TreasureEnding.h"
#include "game/missions/MissionUi.h"
#include "game/state/Progress.h"
#include "game/state/StationInfo.h"
#include "game/ui/UiKit.h"
#include "game/world/GateInteractable.h"
#include "game/world/Interactable.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game {

using engine::Vector2;
using missions::Progress;
using missions::RectOf;
using missions::UiKit;

namespace {

constexpr engine::Color BlackColor{0.06f, 0.04f, 0.02f, 0};

using engine::math::Clamp01;
// Eases a value from 0 to 1 with no speed at either end: 0.25 gives 0.15625 and 0.5 stays 0.5.
// Callers clamp x first, since beyond that range the curve turns back.
float Smooth(float x) {
  return x * x * (3 - 2 * x);
}

engine::Ref<StationExit>& BusyExit() {
  static engine::Ref<StationExit> e;
  return e;
}

}  // namespace

void StationExit::VisitFields(engine::FieldVisitor& v) {
  v.Field("stationId", stationId);
  v.Field("nextStationId", nextStationId);
  v.Field("nextScene", nextScene);
  v.Field("walkIn", walkIn);
  v.Field("pushBack", pushBack);
  v.Field("finalTreasure", finalTreasure);
  v.Field("chestClosed", chestClosed);
  v.Field("chestOpen", chestOpen);
}

void StationExit::Awake() {
  auto* box = GetComponent<engine::BoxCollider2D>();
  if (!box) box = gameObject().AddComponent<engine::BoxCollider2D>();
  box->isTrigger = true;
}

// Finish does not clear the shared reference, so the phase decides whether the exit it names still
// counts as busy.
StationExit* StationExit::Busy() {
  StationExit* e = BusyExit().Get();
  return e && e->_phase != Phase::Idle ? e : nullptr;
}

std::string StationExit::ScreenName() const {
  switch (_phase) {
    case Phase::Idle:
      return "";
    case Phase::StepIn:
      return "exit";
    case Phase::Travel:
      return "travel";
    case Phase::Arrived:
      return "arrived";
    case Phase::Leaving:
      return "leaving";
    case Phase::FadeBack:
      return "going_back";
  }
  return "";
}

bool StationExit::NextReady() const {
  return !nextScene.empty() && engine::SceneManager::CanLoad(nextScene);
}

// With 5 towns the step is 1240 / 4 = 310, so they sit at x 620, 310, 0, -310 and -620. Taking at
// least 2 keeps a single town from dividing by zero.
Vector2 StationExit::RoutePosition(std::int32_t i, std::int32_t count) {
  const float step = 1240.0f / static_cast<float>(std::max(count, 2) - 1);
  return {620 - step * static_cast<float>(i), 10};
}

void StationExit::OnTriggerEnter2D(engine::Collider2D& other) {
  if (auto* pc = other.gameObject().GetComponent<PlayerController2D>()) Enter(*pc);
}

void StationExit::Enter(PlayerController2D& player) {
  // The phase test makes a second contact during the walk harmless; without it the entry point and
  // scale would be recorded again from a half-shrunk figure.
  if (_phase != Phase::Idle || StationInfo::Remaining() != 0) return;
  auto* ui = engine::GameObject::Find("UI");
  auto* uiRect = ui ? ui->GetComponent<engine::RectTransform>() : nullptr;
  if (!uiRect) {
    // Without the screen the journey goes on from, holding the explorer would hold it for good.
    engine::Log::Error("[Kadiro] The station exit '" + gameObject().Name() +
                       "' needs a \"UI\" object for its travel screen; it stays closed");
    return;
  }
  if (auto* info = StationInfo::Current()) {
    stationId = info->stationId;
    nextStationId = info->nextStationId;
    nextScene = info->nextScene;
  }
  _player = &player;
  player.InputLocked = true;
  _from = player.BodyPosition();
  _scale = player.transform().localScale;
  auto* gate = engine::FindObjectOfType<GateInteractable>();
  _door = gate ? gate->DoorPoint() : _from + walkIn;
  AudioManager::Play(Sfx::GateOpen, 1);
  BuildBlack(*uiRect);
  BusyExit() = this;
  _phase = Phase::StepIn;
  _t = 0;
}

void StationExit::BuildBlack(engine::RectTransform& ui) {
  auto* root = UiKit::Stretch(UiKit::Rect(&ui, "StationTravel"));
  root->gameObject().SetAsLastSibling();
  _root = &root->gameObject();
  auto* black = UiKit::Img(root, "Black", BlackColor, false);
  // The layer takes clicks even while transparent, so the interface beneath it cannot be pressed
  // during the exit.
  black->raycastTarget = true;
  UiKit::Stretch(RectOf(black));
  _black = black;
}

void StationExit::SetBlack(float a) {
  if (auto* b = _black.Get()) b->color.a = a;
}

// Body and transform are both written so that they agree at once, and the velocity is cleared so
// that earlier motion does not carry the figure off its path.
void StationExit::MovePlayer(Vector2 p) {
  auto* pc = _player.Get();
  if (!pc) return;
  auto* rb = pc->GetComponent<engine::Rigidbody2D>();
  if (rb && rb->Simulated()) {
    rb->SetLinearVelocity({});
    rb->SetPosition(p);
  }
  pc->transform().localPosition = {p.x, p.y, 0};
}

void StationExit::Update() {
  if (_phase == Phase::Idle) return;
  _t += engine::Time::UnscaledDeltaTime();
  switch (_phase) {
    case Phase::Idle:
    case Phase::Arrived:
      break;
    case Phase::StepIn: {
      // Position is eased while scale and black run evenly: at 0.4 s k is 0.5, the scale 0.85 of
      // the original and the black half opaque.
      const float k = Clamp01(_t / StepInTime);
      MovePlayer(Vector2::Lerp(_from, _door, Smooth(k)));
      if (auto* pc = _player.Get()) pc->transform().localScale = _scale * (1 - 0.3f * k);
      SetBlack(k);
      if (k >= 1) {
        if (finalTreasure) {
          // The treasure takes the place of the travel screen, which is where a station's
          // badge is given: the last town's badge comes with the treasure.
          Progress::AwardBadge(stationId);
          if (auto* root = _root.Get())
            TreasureEnding::Show(root->GetComponent<engine::RectTransform>(), chestClosed,
                                 chestOpen);
          // There is no Travel phase on this path, and Go and Back both refuse a finalTreasure
          // exit, so it stays in Arrived.
          _phase = Phase::Arrived;
        } else {
          BuildTravel();
          _phase = Phase::Travel;
        }
        _t = 0;
      }
      break;
    }
    case Phase::Travel: {
      // Before HopDelay the value is negative and clamps to 0. At 1.7 s it is (1.7 - 0.6) / 2.2 =
      // 0.5, and it reaches 1 at 2.8 s, before TravelTime ends the phase.
      const float b = Clamp01((_t - HopDelay) / HopTime);
      if (auto* m = _marker.Get()) {
        const float c = Smooth(b);
        // The absolute sine is zero at c = 0, 0.25, 0.5, 0.75 and 1, giving four hops of up to 14
        // units that start and end on the route line.
        m->anchoredPosition =
            Vector2::Lerp(_a, _b, c) + Vector2{0, std::abs(std::sin(4 * engine::math::Pi * c)) * 14};
        if (auto* tr = _trail.Get()) tr->sizeDelta.x = c * std::abs(_b.x - _a.x);
      }
      if (_t > TravelTime) {
        Arrive();
        _phase = Phase::Arrived;
        _t = 0;
      }
      break;
    }
    case Phase::Leaving:
      // Behind the page the black dips and comes back; what shows is the page, then the load.
      SetBlack(Clamp01(_t / 0.4f));
      if (_t > LeaveTime && !_loading) {
        _loading = true;  // once: the scene changes at the end of the frame
        engine::SceneManager::Load(nextScene);
      }
      break;
    case Phase::FadeBack: {
      const float k = _t / FadeBackTime;
      SetBlack(1 - Clamp01(k));
      if (k >= 1) Finish();
      break;
    }
  }
  FitPage();
}

void StationExit::Finish() {
  if (auto* r = _root.Get()) engine::GameObject::Destroy(r);
  _root = nullptr;
  _black = nullptr;
  _page = nullptr;
  _marker = nullptr;
  _trail = nullptr;
  if (auto* pc = _player.Get()) pc->InputLocked = false;
  Interactable::Suppress(0.35f);
  _phase = Phase::Idle;
  _t = 0;
}

void StationExit::Go() {
  if (_phase != Phase::Arrived || finalTreasure || !NextReady()) return;
  AudioManager::Play(Sfx::UiClick, 1);
  _phase = Phase::Leaving;
  _t = 0;
}

void StationExit::Back() {
  if (_phase != Phase::Arrived || finalTreasure) return;
  AudioManager::Play(Sfx::UiClick, 1);
  if (auto* p = _page.Get()) engine::GameObject::Destroy(&p->gameObject());
  _page = nullptr;
  _marker = nullptr;
  _trail = nullptr;
  // The black is still opaque here, so the jump is unseen. The default pushBack takes an entry at
  // x 10 back to 8.2.
  MovePlayer(_from + pushBack);
  if (auto* pc = _player.Get()) pc->transform().localScale = _scale;
  _phase = Phase::FadeBack;
  _t = 0;
}

}  // namespace kadiro::game
