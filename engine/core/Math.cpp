/*
 * Supplies interpolation, stepping, damping, rounding, angle and noise helpers for floats, vectors
 * and colours. The functions keep no state; SmoothDamp instead updates a velocity that the caller
 * must hold and pass back on the next step. Vector damping is built from the scalar version, and
 * PingPong and DeltaAngle rest on Repeat.
 */
#include "engine/core/Math.h"

#include <cctype>
#include <cstring>

#include <stb/stb_perlin.h>

namespace engine {

Vector2 Vector2::Lerp(Vector2 a, Vector2 b, float t) {
  t = math::Clamp01(t);
  return a + (b - a) * t;
}
Vector2 Vector2::MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
  Vector2 d = target - current;
  float dist = d.Length();
  // Snaps when the step would reach the target; the tiny limit also prevents a division by zero.
  // From (0, 0) to (3, 4) with step 1, the distance is 5 and the result (0.6, 0.8).
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDelta;
}
Vector2 Vector2::ClampMagnitude(Vector2 v, float maxLength) {
  float l = v.Length();
  return l > maxLength && l > 0 ? v * (maxLength / l) : v;
}
Vector3 Vector3::Lerp(Vector3 a, Vector3 b, float t) {
  t = math::Clamp01(t);
  return a + (b - a) * t;
}
Vector3 Vector3::MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
  Vector3 d = target - current;
  float dist = d.Length();
  if (dist <= maxDelta || dist < 1e-9f) return target;
  return current + d / dist * maxDelta;
}

static int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // std::tolower is undefined for negative values other than EOF, hence the cast through unsigned
  // char.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Accepts "#" plus 6 or 8 hex digits; null, another length or a bad digit gives the fallback.
// "#FF8000" yields 255, 128, 0 and the default alpha 255.
Color Color::Hex(const char* hex, Color fallback) {
  if (!hex || hex[0] != '#') return fallback;
  size_t n = std::strlen(hex + 1);
  if (n != 6 && n != 8) return fallback;
  int v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < n / 2; ++i) {
    int hi = HexDigit(hex[1 + 2 * i]), lo = HexDigit(hex[2 + 2 * i]);
    if (hi < 0 || lo < 0) return fallback;
    v[i] = hi * 16 + lo;
  }
  return Bytes(v[0], v[1], v[2], v[3]);
}

Color Color::Lerp(Color a, Color b, float t) {
  t = math::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
          a.a + (b.a - a.a) * t};
}

namespace math {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed) {
  // Keeps omega finite when the smoothing time is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // The target is pulled in to the clamped distance, which limits speed; originalTo keeps the real
  // one for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // Never overshoot the target.
  if ((originalTo - current > 0.0f) == (output > originalTo)) {
    output = originalTo;
    // Output now equals the target, so the velocity becomes zero; the deltaTime test avoids 0 / 0.
    velocity = deltaTime > 0 ? (output - originalTo) / deltaTime : 0.0f;
  }
  return output;
}

Vector2 SmoothDamp(Vector2 current, Vector2 target, Vector2& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
  // Clamp the combined speed, then damp each axis.
  Vector2 change = current - target;
  // Clamping the vector's length keeps the direction of travel, which separate limits per axis
  // would bend.
  float maxChange = maxSpeed * std::max(0.0001f, smoothTime);
  change = Vector2::ClampMagnitude(change, maxChange);
  Vector2 clampedTarget = current - change;
  return {SmoothDamp(current.x, clampedTarget.x, velocity.x, smoothTime, deltaTime),
          SmoothDamp(current.y, clampedTarget.y, velocity.y, smoothTime, deltaTime)};
}

Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& velocity, float smoothTime,
                   float deltaTime, float maxSpeed) {
  // Here maxSpeed limits each axis on its own, so diagonal motion can be faster than maxSpeed.
  return {SmoothDamp(current.x, target.x, velocity.x, smoothTime, deltaTime, maxSpeed),
          SmoothDamp(current.y, target.y, velocity.y, smoothTime, deltaTime, maxSpeed),
          SmoothDamp(current.z, target.z, velocity.z, smoothTime, deltaTime, maxSpeed)};
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  // The curve 3t² - 2t³ is flat at both ends: t = 0.25 gives 0.15625, so from 0 to 10 the result
  // is 1.5625.
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float RoundHalfEven(float v) { return std::nearbyint(v); }  // default FE_TONEAREST is half-even
// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }
// The cast alone would truncate toward zero; floor first makes -1.5 give -2.
int FloorToInt(float v) { return static_cast<int>(std::floor(v)); }
int CeilToInt(float v) { return static_cast<int>(std::ceil(v)); }
float Repeat(float t, float length) {
  // Using floor makes negative input wrap upward: -30 with length 360 gives 330. The clamp absorbs
  // rounding error at the ends.
  return length == 0 ? 0 : Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
float PingPong(float t, float length) {
  t = Repeat(t, length * 2.0f);
  // With length 3, t = 4 stays 4 within the period of 6 and folds back to 2.
  return length - std::fabs(t - length);
}
// The shortest signed turn, above -180 and up to 180: from 350 to 10 is 20, from 10 to 350 is -20.
float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
bool Approximately(float a, float b) {
  // The tolerance is 1e-5 up to magnitude 10, then grows with the larger value.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
// The fixed, non-integer third coordinate keeps whole-number x and y off the lattice, where the
// result would be a constant 0.5.
float PerlinNoise(float x, float y) {
  // stb's noise is about -1..1 and zero on the lattice; shift it into about 0..1.
  return 0.5f + 0.5f * stb_perlin_noise3(x, y, 0.37f, 0, 0, 0);
}

}  // namespace math
}  // namespace engine
