/*
 * Plays a tank's run of water as a coroutine: OnInteract starts Flow, which sets the running look
 * and shows the drops, waits, then sets the emptied look and hides them.
 */
#include "game/world/WaterTankInteractable.h"

#include "game/audio/AudioManager.h"
#include "game/world/SceneNumbers.h"
#include "game/world/SpriteStates.h"

namespace kadiro::game {

void WaterTankInteractable::VisitFields(engine::FieldVisitor& v) {
  Interactable::VisitFields(v);
  v.Field("states", states);
  v.Field("flowSeconds", flowSeconds);
  v.Field("drops", drops);
}

void WaterTankInteractable::Start() {
  Interactable::Start();
  oneShot = true;  // a tank empties once, whatever the scene says
  flowSeconds = scene_numbers::Clamp(flowSeconds, 0, 30, 2.5f);
  if (auto* d = drops.Get()) d->SetActive(false);
}

void WaterTankInteractable::OnInteract() {
  _run = StartTask(Flow());
}

engine::Task WaterTankInteractable::Flow() {
  if (auto* s = states.Get()) s->Set(1);
  if (auto* d = drops.Get()) d->SetActive(true);
  AudioManager::Play(Sfx::Water);
  co_await engine::Seconds{flowSeconds};
  // Both references are read again after the wait, as either object may have been destroyed
  // meanwhile.
  if (auto* s = states.Get()) s->Set(2);
  if (auto* d = drops.Get()) d->SetActive(false);
}

}  // namespace kadiro::game
