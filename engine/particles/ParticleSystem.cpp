/*
 * Moves a pool of particles through time and turns the living ones into one mesh of quads. Update
 * hands the frame's time to Simulate, which cuts it into short steps; Step ages, moves and removes
 * particles, lets Emit fill free slots, and then measures the bounds. The first _count slots of
 * the pool are the living ones, and Draw reads just those. EnsurePool must have sized the pool,
 * vertices and indices before anything is emitted, so both Play and Simulate call it first.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"

namespace engine {

namespace {
constexpr float kMaxStep = 1.0f / 30.0f;
// Longer than any air needs to fill; a scene's absurd cycle or lifetime must not freeze the
// frame that prewarms it (nor can a float count down from 1e30 by steps of a thirtieth).
constexpr float kMaxSimulate = 120.0f;
// A scene asking for more is a mistake; the pool is allocated whole.
constexpr int kPoolLimit = 100000;

// Takes the two ends in either order, so (3, 1) gives the same range as (1, 3).
float RangeValue(Vector2 r) {
  return Random::Range(std::min(r.x, r.y), std::max(r.x, r.y));
}

// A soft round dot, made once, for systems without a material.
std::shared_ptr<Texture> DefaultDot() {
  static std::shared_ptr<Texture> dot = [] {
    constexpr int n = 32;
    auto t = Texture::Create(n, n);
    std::vector<Color32> px(n * n);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) {
        float dx = ((x + 0.5f) / n) * 2 - 1, dy = ((y + 0.5f) / n) * 2 - 1;
        // 1 at the centre, falling to 0 at the circle that touches the edges; the corners lie
        // outside it and are clamped to 0.
        float b = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
        // The alpha follows a smoothstep, so the rim fades without a visible edge: b = 0.5 gives
        // 0.25 * 2 = 0.5, stored as 127. The colour stays white so the vertex colour decides it.
        px[static_cast<size_t>(y * n + x)] = {255, 255, 255,
                                              static_cast<std::uint8_t>(b * b * (3 - 2 * b) * 255)};
      }
    t->SetPixels32(px);
    t->Apply();
    t->SetName("ParticleDot");
    return t;
  }();
  return dot;
}
}  // namespace

void ParticleSystem::VisitFields(FieldVisitor& v) {
  v.Field("duration", duration);
  v.Field("looping", looping);
  v.Field("playOnAwake", playOnAwake);
  v.Field("prewarm", prewarm);
  v.Field("worldSpace", worldSpace);
  v.Field("maxParticles", maxParticles);
  v.Field("startLifetime", startLifetime);
  v.Field("startSpeed", startSpeed);
  v.Field("startSize", startSize);
  v.Field("startColorMin", startColorMin);
  v.Field("startColorMax", startColorMax);
  v.Field("rateOverTime", rateOverTime);
  v.Field("boxScale", boxScale);
  v.Field("velocityOverLifetime", velocityOverLifetime);
  v.Field("velocityX", velocityX);
  v.Field("velocityY", velocityY);
  v.Field("velocityZ", velocityZ);
  v.Field("noise", noise);
  v.Field("noiseStrength", noiseStrength);
  v.Field("noiseFrequency", noiseFrequency);
  v.Field("noiseQuality", noiseQuality);
  v.Field("colorOverLifetime", colorOverLifetime);
  // The gradient's two key lists are visited as fields of their own, not as one nested value.
  v.Field("colorKeys", colorGradient.colorKeys);
  v.Field("alphaKeys", colorGradient.alphaKeys);
  v.Field("sizeOverLifetime", sizeOverLifetime);
  v.Field("sizeCurve", sizeCurve);
  v.Field("texture", texture);
  RenderComponent::VisitFields(v);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play();
}

// A stopped system keeps running until its last particle dies, then costs nothing.
void ParticleSystem::Update() {
  if (IsAlive()) Simulate(Time::DeltaTime());
}

Vector2 ParticleSystem::Origin() const {
  return transform().Position().XY();
}

// Rebuilds everything when the clamped maxParticles differs from the pool's size, which drops the
// living particles. A negative maximum gives an empty pool.
void ParticleSystem::EnsurePool() {
  size_t n = static_cast<size_t>(std::clamp(maxParticles, 0, kPoolLimit));
  if (_pool.size() == n) return;
  _pool.assign(n, Particle{});
  _verts.assign(n * 4, Vertex{});
  _indices.resize(n * 6);
  for (size_t i = 0; i < n; ++i) {
    // Two triangles per quad sharing its diagonal: slot 2 gets 8, 9, 10 and 8, 10, 11. They are
    // written once, since Draw packs its quads from the front of the array.
    int b = static_cast<int>(i * 4);
    int* q = &_indices[i * 6];
    q[0] = b, q[1] = b + 1, q[2] = b + 2, q[3] = b, q[4] = b + 2, q[5] = b + 3;
  }
  _count = 0;
}

void ParticleSystem::Play() {
  EnsurePool();
  if (_playing) return;
  _playing = true;
  // _playing is already true here, or the steps would emit nothing. With a duration of 5 and
  // lifetimes of 2 to 8 it runs 8 seconds. It happens once until Clear() resets the flag.
  if (prewarm && _count == 0 && !_prewarmed) {
    _prewarmed = true;
    Simulate(std::max(duration, std::max(startLifetime.x, startLifetime.y)));
  }
}

void ParticleSystem::Stop(bool clear) {
  _playing = false;
  _time = 0;
  _emitDebt = 0;
  if (clear) Clear();
}

// Old particles stay in their slots but lie beyond _count. Emission goes on if the system is
// playing.
void ParticleSystem::Clear() {
  _count = 0;
  _prewarmed = false;
}

void ParticleSystem::Simulate(float seconds) {
  EnsurePool();
  // Written this way round so that NaN is refused too.
  if (!(seconds > 0)) return;
  // Equal steps that add up to the whole time: 0.05 s becomes 2 steps of 0.025. An infinite time
  // is cut to 120 s, or 3600 steps.
  int steps = static_cast<int>(std::ceil(std::min(seconds, kMaxSimulate) / kMaxStep));
  float dt = std::min(seconds, kMaxSimulate) / static_cast<float>(steps);
  for (int i = 0; i < steps; ++i) Step(dt);
}

// The order of the random draws here is part of what a seed repeats; moving one changes every
// later choice.
void ParticleSystem::Emit() {
  if (_count >= static_cast<int>(_pool.size())) return;
  Particle& p = _pool[static_cast<size_t>(_count++)];
  Vector2 local{(Random::Value() - 0.5f) * boxScale.x, (Random::Value() - 0.5f) * boxScale.y};
  // In world space the object's place is fixed in at birth; otherwise Draw adds it each frame.
  p.position = worldSpace ? Origin() + local : local;
  float speed = RangeValue(startSpeed);
  float angle = Random::Value() * 2 * math::Pi;
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  p.drift =
      velocityOverLifetime ? Vector2{RangeValue(velocityX), RangeValue(velocityY)} : Vector2{};
  (void)RangeValue(
      velocityZ);  // drawn all the same, so the sequence of choices never depends on it
  p.age = 0;
  // The floor keeps the division by lifetime in CurrentColor and CurrentSize away from zero.
  p.lifetime = std::max(0.01f, RangeValue(startLifetime));
  p.size = std::max(0.0f, RangeValue(startSize));
  p.color = Color::Lerp(startColorMin, startColorMax, Random::Value());
  p.noiseRow = Random::Value() * 97.0f;
}

void ParticleSystem::Step(float dt) {
  // Ageing first, so a particle born in this step is drawn at age 0: invisible when the
  // colour over its life starts transparent.
  for (int i = 0; i < _count;) {
    Particle& p = _pool[static_cast<size_t>(i)];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last living particle fills the hole. The index stays put, so the one moved in is aged
      // in this same pass.
      p = _pool[static_cast<size_t>(--_count)];
      continue;
    }
    Vector2 v = p.velocity + p.drift;
    if (noise && noiseStrength != 0) {
      // Low, Medium and High read 1, 2 or 3 layers, each with half the weight and twice the
      // frequency of the one before.
      int octaves = 1 + static_cast<int>(noiseQuality);
      float amp = 1, sum = 0, f = noiseFrequency;
      Vector2 w{};
      for (int o = 0; o < octaves; ++o) {
        float sx = p.position.x * f + _noiseTime * f, sy = p.position.y * f;
        w.x += amp * (math::PerlinNoise(sx, sy + p.noiseRow) * 2 - 1);
        // Shifted to another part of the field, or both axes would wander alike.
        w.y += amp * (math::PerlinNoise(sx + 31.7f, sy + p.noiseRow + 57.3f) * 2 - 1);
        sum += amp;
        amp *= 0.5f;
        f *= 2;
      }
      // Dividing by the summed weights keeps the limit independent of quality: at Medium the sum
      // is 1.5, so two full layers at strength 3 still give 3.
      v = v + w * (noiseStrength / sum);
    }
    p.position = p.position + v * dt;
    ++i;
  }
  _noiseTime += dt;

  if (_playing) {
    _time += dt;
    bool emitting = true;
    if (_time >= duration) {
      // The overshoot is carried into the next cycle: 5.02 with a duration of 5 becomes 0.02.
      if (looping)
        _time = duration > 0 ? std::fmod(_time, duration) : 0;
      else
        emitting = false, _playing = false;
    }
    if (emitting && rateOverTime > 0 && std::isfinite(rateOverTime)) {
      // Fractions add up across steps: a rate of 10 at 1/60 s owes about 0.17 a step, so one
      // particle every six steps or so.
      _emitDebt += rateOverTime * dt;
      const int room = static_cast<int>(_pool.size()) - _count;
      // Compared as floats first, because a huge debt would not fit the int.
      const int n = _emitDebt >= static_cast<float>(room) ? room : static_cast<int>(_emitDebt);
      for (int k = 0; k < n; ++k) Emit();
      _emitDebt -= static_cast<float>(n);
      // A full pool forgets what it could not emit rather than bursting when room appears.
      if (_count >= static_cast<int>(_pool.size())) _emitDebt = std::min(_emitDebt, 1.0f);
    }
  }

  // With nothing alive the bounds are the birth box, in the same space as the particles, not the
  // inverted limits set below.
  if (_count == 0) {
    Vector2 o = worldSpace ? Origin() : Vector2{};
    _bounds = {o.x - boxScale.x * 0.5f, o.y - boxScale.y * 0.5f, boxScale.x, boxScale.y};
    return;
  }
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f, big = 0;
  for (int i = 0; i < _count; ++i) {
    const Particle& p = _pool[static_cast<size_t>(i)];
    x0 = std::min(x0, p.position.x), x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y), y1 = std::max(y1, p.position.y);
    big = std::max(big, p.size);
  }
  float pad =
      big * 0.5f * std::max(1.0f, sizeOverLifetime ? EvaluateKeys(sizeCurve, 0.5f, 1) * 2 : 1.0f);
  _bounds = Rect::MinMax(x0 - pad, y0 - pad, x1 + pad, y1 + pad);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
  if (!colorOverLifetime) return p.color;
  return p.color * colorGradient.Evaluate(p.age / p.lifetime);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
  if (!sizeOverLifetime) return p.size;
  // A negative multiplier counts as 0, so a quad cannot turn inside out.
  return p.size * std::max(0.0f, EvaluateKeys(sizeCurve, p.age / p.lifetime, 1));
}

Rect ParticleSystem::WorldBounds() const {
  if (worldSpace) return _bounds;
  Vector2 o = Origin();
  return {_bounds.x + o.x, _bounds.y + o.y, _bounds.width, _bounds.height};
}

void ParticleSystem::Draw(Renderer& renderer, const WorldView& view) {
  if (_count == 0) return;
  Vector2 o = worldSpace ? Vector2{} : Origin();
  Color tint = material ? material->color : Color::White();
  std::shared_ptr<Texture> tex = texture                             ? texture
                                 : material && material->mainTexture ? material->mainTexture
                                                                     : DefaultDot();
  int drawn = 0;
  for (int i = 0; i < _count; ++i) {
    const Particle& p = _pool[static_cast<size_t>(i)];
    Color c = CurrentColor(p) * tint;
    if (c.a <= 0) continue;
    float h = CurrentSize(p) * 0.5f;
    Vector2 w = p.position + o;
    // Indexed by quads drawn, not by slot, so skipped transparent particles leave no gap and the
    // first drawn * 6 indices fit.
    Vertex* q = &_verts[static_cast<size_t>(drawn * 4)];
    q[0] = {view.ToScreen({w.x - h, w.y + h}), c, {0, 1}};
    q[1] = {view.ToScreen({w.x + h, w.y + h}), c, {1, 1}};
    q[2] = {view.ToScreen({w.x + h, w.y - h}), c, {1, 0}};
    q[3] = {view.ToScreen({w.x - h, w.y - h}), c, {0, 0}};
    ++drawn;
  }
  if (drawn > 0)
    renderer.DrawTriangles(tex.get(), _verts.data(), drawn * 4, _indices.data(), drawn * 6);
}

}  // namespace engine
