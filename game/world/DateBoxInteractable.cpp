/*
 * Runs a crate that opens once and tosses out its reward. Start hides the reward and caches in
 * _stationDone whether the station is complete; a subscription raises that flag later, so Update
 * can set the glow without asking the records again. OnInteract either refuses with a sound, a
 * toast and a voice line, or opens the crate and starts Throw, which moves the reward one step per
 * frame.
 */
#include "game/world/DateBoxInteractable.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/UiText.h"
#include "game/state/StationInfo.h"
#include "game/ui/Toast.h"
#include "game/world/Glow.h"
#include "game/world/Pickup.h"
#include "game/world/SpriteStates.h"

namespace kadiro::game {

void DateBoxInteractable::VisitFields(engine::FieldVisitor& v) {
  Interactable::VisitFields(v);
  v.Field("states", states);
  v.Field("reward", reward);
  v.Field("lockedUntilStationDone", lockedUntilStationDone);
}

void DateBoxInteractable::Start() {
  Interactable::Start();
  if (auto* r = reward.Get()) r->SetActive(false);
  _glow = GetComponent<Glow>();
  VoiceGuide::Prepare({"box_locked"});
  _stationDone = StationInfo::IsComplete();
  engine::Ref<DateBoxInteractable> self(this);
  // The closure checks a Ref instead of using a bare pointer, so a call after the box is gone does
  // nothing. It can only raise the flag; OnInteract may also lower it.
  _progressWatch = StationInfo::Completed().Subscribe([self] {
    if (auto* b = self.Get()) b->_stationDone = true;
  });
}

void DateBoxInteractable::OnDestroy() {
  if (_progressWatch) StationInfo::Completed().Unsubscribe(_progressWatch);
  _progressWatch = 0;
}

void DateBoxInteractable::Update() {
  Interactable::Update();
  if (auto* g = _glow.Get()) g->SetOn(!_opened && Unlocked());
}

void DateBoxInteractable::OnInteract() {
  // The records may have changed behind the box's back (another screen, a script): ask again.
  _stationDone = StationInfo::IsComplete();
  if (!Unlocked()) {
    used = false;
    AudioManager::Play(Sfx::GateLocked);
    missions::Toast::Show(missions::UiText::Format("box_locked", StationInfo::Remaining()), 3);
    VoiceGuide::Say("box_locked", false, 0, 6);
    return;
  }
  _opened = true;
  if (auto* s = states.Get()) s->Set(1);
  AudioManager::Play(Sfx::BoxOpen);
  if (auto* g = _glow.Get()) g->SetOn(false);
  if (auto* r = reward.Get()) {
    r->SetActive(true);
    _throw = StartTask(Throw(r));
  }
}

engine::Task DateBoxInteractable::Throw(engine::Ref<engine::GameObject> thrown) {
  const engine::Vector3 box = transform().Position();
  const engine::Vector3 a = box + engine::Vector3{0, 0.3f, 0};
  const engine::Vector3 b = box + engine::Vector3{0.9f, 0.35f, 0};
  float e = 0;
  for (;;) {
    // The reward is the explorer's from the moment it is caught: a reward collected in the air
    // rises and fades on its own, and one already gone is left alone.
    auto* r = thrown.Get();
    if (!r || r->IsDestroying()) co_return;
    auto* pickup = r->GetComponent<Pickup>();
    if (pickup && pickup->Taken()) co_return;
    // Tested before the arc is computed, so a long frame that oversteps half a second still lands
    // the reward exactly on b.
    if (e >= 0.5f) {
      r->transform().SetPosition(b);
      if (pickup) pickup->ResetHome();
      co_return;
    }
    // At e = 0.25, u is 0.5 and the sine is 1, so the reward is at box + (0.45, 1.225): halfway
    // along plus the full 0.9 of height.
    float u = std::min(2 * e, 1.0f);
    r->transform().SetPosition(a + (b - a) * u +
                               engine::Vector3{0, 0.9f * std::sin(engine::math::Pi * u), 0});
    co_await engine::NextFrame{};
    e += engine::Time::DeltaTime();
  }
}

}  // namespace kadiro::game
