#pragma once
// A button: a click (press and release on it) calls its listeners while it is interactable.
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button final : public Selectable {
 public:
  Event<> onClick;

  void OnPointerClick() override;
  // What a click does, for code that presses the button itself.
  void Press();
};

}  // namespace engine
