#pragma once
// Things in a station that the explorer uses. What every one of them shares so far is the
// suppression window: screens open it as they close, so the tap that closed a screen does not
// also use whatever stands behind it.
#include "engine/core/Component.h"

namespace kadiro::game {

class Interactable : public engine::Behaviour {
 public:
  // Interactables ignore input until `seconds` of real time from now, replacing any earlier
  // window (a shorter one cuts a longer one short).
  static void Suppress(float seconds = 0.35f);
  // Whether the window is still open.
  static bool Suppressed();
  static float SuppressUntil() { return _suppressUntil; }

  // Clears the window. A start hook.
  static void ResetStatics();

 private:
  static float _suppressUntil;  // unscaled seconds since the game started
};

}  // namespace kadiro::game
