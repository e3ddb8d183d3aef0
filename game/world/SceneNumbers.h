#pragma once
// Numbers a scene file sets are held to ranges the world can live with: a damaged or careless
// file must not make a glow build a billion sparks or a tank run for ever. A value that is not
// a number at all (nan, inf) takes the field's default.
#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Math.h"

namespace kadiro::game::scene_numbers {

inline float Clamp(float v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

inline int Clamp(int v, int lo, int hi) {
  return std::clamp(v, lo, hi);
}

// Each component within ±limit.
inline engine::Vector3 Clamp(engine::Vector3 v, float limit, engine::Vector3 fallback) {
  return {Clamp(v.x, -limit, limit, fallback.x), Clamp(v.y, -limit, limit, fallback.y),
          Clamp(v.z, -limit, limit, fallback.z)};
}

inline engine::Vector2 Clamp(engine::Vector2 v, float lo, float hi, engine::Vector2 fallback) {
  return {Clamp(v.x, lo, hi, fallback.x), Clamp(v.y, lo, hi, fallback.y)};
}

// A drawing order a few steps in front of or behind another (a glow round its owner, a doorway
// behind its gate), held at the ends of the range: an order pushed to an end (a file's value, or
// an explorer sorted by a height far out) must not wrap round and draw a halo over everything.
inline int OrderBeside(int order, int steps) {
  return static_cast<int>(
      std::clamp<long long>(static_cast<long long>(order) + steps, INT_MIN, INT_MAX));
}

}  // namespace kadiro::game::scene_numbers
