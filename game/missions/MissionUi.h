#pragma once
// The few label, image and node operations the mission card uses beyond the UI kit's builders,
// in one place.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/UiKit.h"

namespace kadiro::game::missions {

// Colours the stages share beyond the kit's palette.
inline constexpr engine::Color White{1, 1, 1, 1};
inline constexpr engine::Color WrongTint{0.95f, 0.8f, 0.75f, 1};  // a wrong choice keeps it
inline constexpr engine::Color StarGold{1, 0.78f, 0.15f, 1};
inline constexpr engine::Color StarDim{0.8f, 0.74f, 0.64f, 0.7f};

inline void SetText(engine::Text* t, const std::string& s) {
  if (t) t->text = s;
}
inline void SetTextColor(engine::Text* t, engine::Color c) {
  if (t) t->color = c;
}
inline void SetImageColor(engine::Image* i, engine::Color c) {
  if (i) i->color = c;
}
// For automated play of the card (benchmarks, picture tests): the first live, active button
// under `g` whose node is named `name`, or whose label reads `label` when one is given.
inline engine::Button* FindButton(engine::GameObject& g, const std::string& name,
                                  const std::string& label = "") {
  if (!g.ActiveSelf() || g.IsDestroying()) return nullptr;
  if (auto* b = g.GetComponent<engine::Button>()) {
    auto* t = UiKit::LabelOf(b);
    if (label.empty() ? g.Name() == name : (t && t->text == label)) return b;
  }
  for (auto& ch : g.Children())
    if (auto* b = FindButton(*ch, name, label)) return b;
  return nullptr;
}
inline engine::RectTransform* RectOf(engine::Component* c) {
  return c ? c->gameObject().GetComponent<engine::RectTransform>() : nullptr;
}

}  // namespace kadiro::game::missions
