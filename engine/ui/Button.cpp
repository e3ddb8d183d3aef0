/*
 * Turns a click into a call of the listeners while the button is enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/core/Runtime.h"

namespace engine {

void Button::OnPointerClick() { Press(); }

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  Runtime::Guarded(this, "onClick", [this] { onClick.Invoke(); });
}

}  // namespace engine
