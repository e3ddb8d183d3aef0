#pragma once
// A transform's local -> world mapping in the plane, taken once per renderer per frame rather
// than walking the parents for every vertex.
#include "engine/core/GameObject.h"

namespace engine {

struct Affine2 {
  Vector2 origin, ex{1, 0}, ey{0, 1};
  Vector2 Apply(Vector2 p) const { return origin + ex * p.x + ey * p.y; }
  static Affine2 Of(const Transform& t) {
    Vector2 o = t.TransformPoint({0, 0, 0}).XY();
    return {o, t.TransformPoint({1, 0, 0}).XY() - o, t.TransformPoint({0, 1, 0}).XY() - o};
  }
  // World bounds of a local rectangle.
  Rect Bounds(Rect local) const {
    Vector2 c[4] = {Apply({local.x, local.y}), Apply({local.xMax(), local.y}),
                    Apply({local.x, local.yMax()}), Apply({local.xMax(), local.yMax()})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (auto& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
  }
};

}  // namespace engine
