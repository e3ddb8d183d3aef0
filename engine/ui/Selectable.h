#pragma once
// Controls that take the pointer (buttons, input fields): interactable or not, and a colour
// tint of their target graphic that fades between the normal, highlighted, pressed and disabled
// colours. There is no keyboard navigation: the pointer is the only way in.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace engine {

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
  bool operator==(const ColorBlock&) const = default;
};

template <>
struct FieldTraits<ColorBlock> {
  static nlohmann::json Save(const ColorBlock& c);
  static bool Load(const nlohmann::json& j, ColorBlock& c, FieldContext& ctx);
};

// Receives the pointer from the event system. The handler of a hit is the nearest one on the
// hit graphic's object or its ancestors.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerEnter() {}
  virtual void OnPointerExit() {}
  virtual void OnPointerDown() {}
  virtual void OnPointerUp() {}
  virtual void OnPointerClick() {}
};

class Selectable : public Behaviour, public PointerHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;

  void VisitFields(FieldVisitor& v) override {
    v.Field("interactable", interactable);
    v.Field("transition", transition);
    v.Field("colors", colors);
    v.Field("targetGraphic", targetGraphic);
  }

  // Interactable itself and under no group that switches interaction off.
  bool IsInteractable() const;
  State CurrentState() const;

  void OnPointerEnter() override { _hovered = true; }
  void OnPointerExit() override { _hovered = false; }
  void OnPointerDown() override { _pressed = true; }
  void OnPointerUp() override { _pressed = false; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 protected:
  virtual bool Selected() const { return false; }

 private:
  void ApplyTint(bool instant);
  bool _hovered = false;
  bool _pressed = false;
  Color _from{1, 1, 1, 1}, _to{1, 1, 1, 1};
  float _fadeT = 0, _fadeLen = 0;
  bool _hasTarget = false;
};

}  // namespace engine
