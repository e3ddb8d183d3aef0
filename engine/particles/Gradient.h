#pragma once
// A colour that changes along 0..1: colour keys and alpha keys, each interpolated linearly
// between its neighbours and held flat before the first and after the last. With no keys of
// a kind that part reads as white / opaque.
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace engine {

struct GradientColorKey {
  float time = 0;
  Color color = Color::White();
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;
  std::vector<Vector2> alphaKeys;  // (time, alpha)

  Color Evaluate(float t) const;
};

// (time, value) keys written in time order, linear between neighbours and flat before the first
// and after the last; `fallback` when there are none. A gradient's alpha reads this way, and so
// does a curve of one value (a particle's size over its life).
float EvaluateKeys(const std::vector<Vector2>& keys, float t, float fallback);

// Written [time, r, g, b] in 0..1.
template <>
struct FieldTraits<GradientColorKey> {
  static nlohmann::json Save(const GradientColorKey& k) {
    return nlohmann::json::array({detail::FloatJson(k.time), detail::FloatJson(k.color.r),
                                  detail::FloatJson(k.color.g), detail::FloatJson(k.color.b)});
  }
  static bool Load(const nlohmann::json& j, GradientColorKey& k, FieldContext&) {
    float f[4] = {0, 1, 1, 1};
    if (!detail::LoadFloats(j, f, 4)) return false;
    k = {f[0], {f[1], f[2], f[3], 1}};
    return true;
  }
};

}  // namespace engine
