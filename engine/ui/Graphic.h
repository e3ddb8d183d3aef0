#pragma once
// Something a canvas draws for its node: an image or a label. A graphic may be a pointer
// target (raycastTarget); the topmost target under the pointer takes it.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiBatch.h"

namespace engine {

// What the drawing pass hands each graphic: pixels per canvas unit, the inherited alpha, and
// the clip rectangle in window pixels (null when nothing clips).
struct UiDrawState {
  const class Canvas* canvas = nullptr;
  float alpha = 1;
  const Rect* clip = nullptr;
};

class Graphic : public Behaviour {
 public:
  Color color{1, 1, 1, 1};
  bool raycastTarget = true;

  void VisitFields(FieldVisitor& v) override {
    v.Field("color", color);
    v.Field("raycastTarget", raycastTarget);
  }

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  // The button's tint, multiplied with `color` when drawn.
  const Color& Tint() const { return _tint; }
  void SetTint(Color c) { _tint = c; }

  virtual void Draw(UiBatch& batch, const UiDrawState& state) = 0;

 protected:
  // The node's rectangle in window pixels (y down, x/y = top left).
  Rect PixelRect(const UiDrawState& state) const;
  Color DrawColor(const UiDrawState& state) const {
    Color c = color * _tint;
    c.a *= state.alpha;
    return c;
  }

 private:
  Color _tint{1, 1, 1, 1};
};

}  // namespace engine
