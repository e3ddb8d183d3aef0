/*
 * Works out a control's state from its pointer flags, its interactability and Selected(), and
 * fades the target graphic's tint to that state's colour. The pointer callbacks only set flags;
 * the colour follows when Update next calls ApplyTint. Enabling snaps to the colour without a
 * fade, and disabling clears the flags and the tint. The colour set is also saved to and loaded
 * from JSON here.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

nlohmann::json FieldTraits<ColorBlock>::Save(const ColorBlock& c) {
  return {{"normalColor", FieldTraits<Color>::Save(c.normalColor)},
          {"highlightedColor", FieldTraits<Color>::Save(c.highlightedColor)},
          {"pressedColor", FieldTraits<Color>::Save(c.pressedColor)},
          {"selectedColor", FieldTraits<Color>::Save(c.selectedColor)},
          {"disabledColor", FieldTraits<Color>::Save(c.disabledColor)},
          {"colorMultiplier", FieldTraits<float>::Save(c.colorMultiplier)},
          {"fadeDuration", FieldTraits<float>::Save(c.fadeDuration)}};
}

// Reads into a copy, so a failed load leaves c untouched. Absent keys keep their current values;
// an unknown key fails the whole load.
bool FieldTraits<ColorBlock>::Load(const nlohmann::json& j, ColorBlock& c, FieldContext& ctx) {
  if (!j.is_object()) return false;
  ColorBlock v = c;
  for (auto& [k, e] : j.items()) {
    bool ok = k == "normalColor"        ? FieldTraits<Color>::Load(e, v.normalColor, ctx)
              : k == "highlightedColor" ? FieldTraits<Color>::Load(e, v.highlightedColor, ctx)
              : k == "pressedColor"     ? FieldTraits<Color>::Load(e, v.pressedColor, ctx)
              : k == "selectedColor"    ? FieldTraits<Color>::Load(e, v.selectedColor, ctx)
              : k == "disabledColor"    ? FieldTraits<Color>::Load(e, v.disabledColor, ctx)
              : k == "colorMultiplier"  ? FieldTraits<float>::Load(e, v.colorMultiplier, ctx)
              : k == "fadeDuration"     ? FieldTraits<float>::Load(e, v.fadeDuration, ctx)
                                        : false;
    if (!ok) return false;
  }
  c = v;
  return true;
}

bool Selectable::IsInteractable() const {
  return interactable && CanvasGroup::For(gameObject()).interactable;
}

// The order is the priority. A press shows only while the pointer is still over the control:
// dragging off drops to Selected or Normal, and coming back with the button held shows Pressed
// again.
Selectable::State Selectable::CurrentState() const {
  if (!IsInteractable()) return State::Disabled;
  if (_pressed && _hovered) return State::Pressed;
  if (Selected()) return State::Selected;
  if (_hovered) return State::Highlighted;
  return State::Normal;
}

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyTint(true); }

void Selectable::OnDisable() {
  // Without this a control disabled under the pointer could come back highlighted or pressed.
  _pressed = false;
  _hovered = false;
  if (transition == Transition::ColorTint && targetGraphic) targetGraphic->SetTint(Color::White());
}

void Selectable::ApplyTint(bool instant) {
  if (transition != Transition::ColorTint) return;
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  Color target;
  switch (CurrentState()) {
    case State::Normal: target = colors.normalColor; break;
    case State::Highlighted: target = colors.highlightedColor; break;
    case State::Pressed: target = colors.pressedColor; break;
    case State::Selected: target = colors.selectedColor; break;
    case State::Disabled: target = colors.disabledColor; break;
  }
  target = target * colors.colorMultiplier;
  // Sets both ends of the fade to the target, so later calls see no change and hold this colour.
  if (instant || !_hasTarget) {
    _from = _to = target;
    _fadeT = _fadeLen = 0;
    _hasTarget = true;
    g->SetTint(target);
    return;
  }
  // A new target starts from the tint now showing, so a change halfway through a fade does not
  // jump.
  if (!(target == _to)) {
    _from = g->Tint();
    _to = target;
    _fadeT = 0;
    _fadeLen = colors.fadeDuration;
  }
  // Unscaled time keeps the fade running when game time is slowed or stopped. With a length of
  // 0.1, 0.025 s gives k 0.25; a length of 0 goes straight to the target.
  _fadeT += Time::UnscaledDeltaTime();
  float k = _fadeLen > 0 ? math::Clamp01(_fadeT / _fadeLen) : 1;
  g->SetTint(Color::Lerp(_from, _to, k));
}

void Selectable::Update() {
  // Tried again each frame while no target is set, so a graphic added after Awake is still picked
  // up.
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
  ApplyTint(false);
}

}  // namespace engine
