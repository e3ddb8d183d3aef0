/*
 * Samples colour and opacity at a given time from separate key lists, both through one linear
 * lookup. Before the first key and after the last, the end values hold; an empty list gives the
 * fallback, which makes a gradient without keys opaque white.
 */
#include "engine/particles/Gradient.h"

#include <algorithm>

namespace engine {

namespace {
// Piecewise-linear lookup over keys written in time order (a scene writes them so; sorting
// here would cost every particle every frame).
template <class K, class Time, class Value, class T>
T Interpolate(const std::vector<K>& keys, float t, Time time, Value value, T fallback) {
  if (keys.empty()) return fallback;
  if (t <= time(keys.front())) return value(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    float t1 = time(keys[i]);
    if (t <= t1) {
      float t0 = time(keys[i - 1]);
      // Keys (0.2, 10) and (0.6, 30) at t = 0.3 give w = 0.25, so the result is 15.
      float w = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
      return value(keys[i - 1]) + (value(keys[i]) - value(keys[i - 1])) * w;
    }
  }
  return value(keys.back());
}
}  // namespace

float EvaluateKeys(const std::vector<Vector2>& keys, float t, float fallback) {
  return Interpolate(
      keys, t, [](const Vector2& k) { return k.x; }, [](const Vector2& k) { return k.y; },
      fallback);
}

Color Gradient::Evaluate(float t) const {
  // Supplies just the arithmetic Interpolate needs, leaving alpha to its own keys.
  struct Rgb {
    float r, g, b;
    Rgb operator+(Rgb o) const { return {r + o.r, g + o.g, b + o.b}; }
    Rgb operator-(Rgb o) const { return {r - o.r, g - o.g, b - o.b}; }
    Rgb operator*(float w) const { return {r * w, g * w, b * w}; }
  };
  Rgb rgb = Interpolate(
      colorKeys, t, [](const GradientColorKey& k) { return k.time; },
      [](const GradientColorKey& k) {
        return Rgb{k.color.r, k.color.g, k.color.b};
      },
      Rgb{1, 1, 1});
  float a = EvaluateKeys(alphaKeys, t, 1.0f);
  // Only alpha is clamped; colour channels above 1 pass through.
  return {rgb.r, rgb.g, rgb.b, std::clamp(a, 0.0f, 1.0f)};
}

}  // namespace engine
