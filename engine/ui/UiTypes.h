#pragma once
// Small shared vocabulary of the UI: where a block sits inside a box, and the affine map from a
// node's own coordinates to canvas units (the UI has scale and translation, never rotation).
#include "engine/core/Math.h"

namespace engine {

// Where children (or a block of them) sit inside the free space of a box.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

// 0 = left / bottom, 0.5 = centre, 1 = right / top.
inline float AnchorX(TextAnchor a) { return static_cast<int>(a) % 3 * 0.5f; }
inline float AnchorY(TextAnchor a) { return 1.0f - static_cast<int>(a) / 3 * 0.5f; }

// canvas = origin + scale * local
struct UiAffine {
  Vector2 origin{0, 0};
  Vector2 scale{1, 1};
  Vector2 Apply(Vector2 p) const { return {origin.x + scale.x * p.x, origin.y + scale.y * p.y}; }
  Rect Apply(const Rect& r) const {
    Vector2 a = Apply(Vector2{r.x, r.y});
    Vector2 b = Apply(Vector2{r.xMax(), r.yMax()});
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x),
                        std::max(a.y, b.y));
  }
  Vector2 Inverse(Vector2 p) const {
    return {scale.x != 0 ? (p.x - origin.x) / scale.x : 0, scale.y != 0 ? (p.y - origin.y) / scale.y : 0};
  }
};

inline Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  if (x1 < x0) x1 = x0;
  if (y1 < y0) y1 = y0;
  return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace engine
