/*
 * Runs a gate through closed, opening and open. OnInteract spends a key and starts OpenSequence,
 * or explains the refusal by whether the station is complete. Update reads the state each frame
 * and derives from it the glow, the view in the doorway and whether the explorer is held inside
 * the arch.
 */
#include "game/world/GateInteractable.h"

#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/UiText.h"
#include "game/state/PlayerState.h"
#include "game/state/StationInfo.h"
#include "game/ui/Toast.h"
#include "game/world/Glow.h"
#include "game/world/PlayerController2D.h"
#include "game/world/SceneNumbers.h"
#include "game/world/SpriteStates.h"

namespace kadiro::game {

void GateInteractable::VisitFields(engine::FieldVisitor& v) {
  Interactable::VisitFields(v);
  v.Field("states", states);
  v.Field("blocker", blocker);
  v.Field("portal", portal);
  v.Field("openLine", openLine);
  v.Field("sortLift", sortLift);
  v.Field("doorFraction", doorFraction);
}

void GateInteractable::Start() {
  Interactable::Start();
  // Both numbers are brought into range before use: LiftSort turns sortLift into an integer order,
  // and DoorPoint relies on doorFraction to stay within the picture.
  sortLift = scene_numbers::Clamp(sortLift, -50, 50, 2.4f);
  doorFraction = scene_numbers::Clamp(doorFraction, 0, 1, {0.37f, 0.06f});
  LiftSort();
  // What the gate may say, decoded while the child walks up to it.
  VoiceGuide::Prepare({"find_key", "gate_need_missions", openLine});
}

std::int32_t GateInteractable::State() const {
  // The pictures decide when there are any; OpenSequence writes both places, so a gate without
  // them passes through the same states.
  if (auto* s = states.Get()) return s->Current();
  return _ownState;
}

engine::SpriteRenderer* GateInteractable::Picture() const {
  // One lookup fills both _sr and _glow, even when nothing is found. Update therefore calls
  // Picture before it touches _glow.
  if (!_looked) {
    _looked = true;
    _sr = GetComponent<engine::SpriteRenderer>();
    _glow = GetComponent<Glow>();
  }
  return _sr.Get();
}

engine::Rect GateInteractable::PictureBounds() const {
  if (auto* sr = Picture()) return sr->WorldBounds();
  auto p = transform().Position();
  return {p.x, p.y, 0, 0};
}

engine::Vector2 GateInteractable::DoorPoint() const {
  engine::Rect b = PictureBounds();
  return {b.x + b.width * doorFraction.x, b.y + b.height * doorFraction.y};
}

void GateInteractable::Update() {
  Interactable::Update();
  auto* sr = Picture();
  const std::int32_t state = State();
  if (auto* g = _glow.Get())
    g->SetOn((state == Closed && PlayerState::Keys() >= 1) || state == Open);
  auto* view = portal.Get();
  if (view) {
    bool show = state > Closed;
    if (view->enabled() != show) view->SetEnabled(show);
    // The view goes two steps behind the gate and a held explorer one step, which puts the
    // explorer between them.
    if (sr) view->sortingOrder = scene_numbers::OrderBeside(sr->sortingOrder, -2);
  }

  bool inDoorway = false;
  if (auto* pc = Player(); pc && view && state == Open) {
    engine::Rect b = PictureBounds();
    engine::Vector2 p = pc->transform().Position().XY();
    // For a picture at (10, 2), 4 wide and 5 high, the doorway spans x from 10.48 to 13.8 and y
    // from 1.7 to 5.75.
    inDoorway = b.x + 0.12f * b.width < p.x && p.x < b.xMax() - 0.05f * b.width &&
                b.y - 0.3f < p.y && p.y < b.y + 0.75f * b.height;
  }
  _holding = inDoorway;
  // Called with false as well, so the explorer's sorter is released on the first frame outside the
  // doorway.
  HoldExplorer(inDoorway, sr ? scene_numbers::OrderBeside(sr->sortingOrder, -1) : 0);
}

void GateInteractable::OnInteract() {
  if (PlayerState::UseKey()) {
    AudioManager::Play(Sfx::GateOpen);
    StartTask(OpenSequence());
    return;
  }
  used = false;  // the gate stays usable
  AudioManager::Play(Sfx::GateLocked);
  if (StationInfo::IsComplete()) {
    missions::Toast::Show(missions::UiText::Get("gate_need_key"), 2.4f);
    VoiceGuide::Say("find_key", false, 0, 6);
  } else {
    missions::Toast::Show(missions::UiText::Format("gate_need_missions", StationInfo::Remaining()),
                          3);
    VoiceGuide::Say("gate_need_missions", false, 0, 6);
  }
}

engine::Task GateInteractable::OpenSequence() {
  // Set before the wait, so CanInteract is false during the swing and a second tap can't spend
  // another key.
  _ownState = Opening;
  if (auto* s = states.Get()) s->Set(Opening);
  co_await engine::Seconds{0.35f};
  _ownState = Open;
  if (auto* s = states.Get()) s->Set(Open);
  if (auto* b = blocker.Get()) b->SetEnabled(false);
  missions::Toast::Show(missions::UiText::Get("gate_walk_in"), 2.4f);
  VoiceGuide::Say(openLine);
}

}  // namespace kadiro::game
