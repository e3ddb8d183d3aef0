/*
 * Converts a node's canvas rectangle to window pixels, flipping y so that the rectangle's yMax
 * becomes its top edge.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"

namespace engine {

Rect Graphic::PixelRect(const UiDrawState& state) const {
  RectTransform* rt = rectTransform();
  if (!rt || !state.canvas) return {};
  Rect c = rt->CanvasRect();
  float s = state.canvas->scaleFactor();
  float sh = state.canvas->ScreenSize().y;
  return {c.x * s, sh - c.yMax() * s, c.width * s, c.height * s};
}

}  // namespace engine
