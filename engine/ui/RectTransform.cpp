#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"

namespace engine {

void RectTransform::SetOffsetMin(Vector2 v) {
  Vector2 d = v - offsetMin();
  sizeDelta -= d;
  anchoredPosition += Vector2{d.x * (1 - pivot.x), d.y * (1 - pivot.y)};
}

void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 d = v - offsetMax();
  sizeDelta += d;
  anchoredPosition += Vector2{d.x * pivot.x, d.y * pivot.y};
}

Rect RectTransform::Resolve(const Rect& parent, Vector2 aMin, Vector2 aMax, Vector2 pv, Vector2 pos,
                            Vector2 size, Vector2* pivotPosition) {
  // The anchors' corners in the parent, then the node's corners relative to them.
  float ax0 = parent.x + parent.width * aMin.x, ay0 = parent.y + parent.height * aMin.y;
  float ax1 = parent.x + parent.width * aMax.x, ay1 = parent.y + parent.height * aMax.y;
  float w = (ax1 - ax0) + size.x, h = (ay1 - ay0) + size.y;
  // The pivot sits at `pos` from the point the pivot picks between the two anchors.
  float px = ax0 + (ax1 - ax0) * pv.x + pos.x, py = ay0 + (ay1 - ay0) * pv.y + pos.y;
  if (pivotPosition) *pivotPosition = {px, py};
  return {px - w * pv.x, py - h * pv.y, w, h};
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  for (GameObject* g = &gameObject(); g; g = g->Parent())
    if (auto* c = g->GetComponent<Canvas>()) found = c;
  return found;
}

Rect RectTransform::ScreenRect() const {
  Rect c = CanvasRect();
  Canvas* canvas = RootCanvas();
  float s = canvas ? canvas->scaleFactor() : 1;
  float sh = canvas ? canvas->ScreenSize().y : 0;
  return {c.x * s, sh - c.yMax() * s, c.width * s, c.height * s};
}

}  // namespace engine
