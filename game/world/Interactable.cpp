/*
 * Stores the suppression window as a single end time on the unscaled clock, shared by all
 * interactables, so it runs out without being closed.
 */
#include "game/world/Interactable.h"

#include "engine/core/StartHooks.h"
#include "engine/core/Time.h"

namespace kadiro::game {

float Interactable::_suppressUntil = 0;

ENGINE_START_HOOK(Interactable::ResetStatics);

void Interactable::ResetStatics() { _suppressUntil = 0; }

void Interactable::Suppress(float seconds) { _suppressUntil = engine::Time::UnscaledTime() + seconds; }

// Strictly less, so a window of 0 seconds is closed at once.
bool Interactable::Suppressed() { return engine::Time::UnscaledTime() < _suppressUntil; }

}  // namespace kadiro::game
