/*
 * Writes a complete set of particle settings for one of two looks, picked from a pair of constant
 * presets. On waking, the component finds or adds a particle system, stops what is running on its
 * object and below, writes the settings, then starts everything again. Changing a public field
 * later has no effect on the particles until Configure runs again.
 */
#include "game/effects/WindParticles.h"

#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace kadiro::cinematic {

using engine::Color;
using engine::ParticleSystem;
using engine::Vector2;

namespace {

// Vector2 members are (min, max) ranges. Velocities are in units per second and rate in particles
// per second.
struct Air {
  Vector2 lifetime, size;
  Color colorA, colorB;
  float rate;
  Vector2 velocityX, velocityY;
  float noiseStrength, noiseFrequency;
  float fadeIn, fadeOut;  // fractions of life where alpha reaches 1 and where it leaves 1
};

// The two airs, side by side.
constexpr Air kSand{.lifetime = {4, 7},
                    .size = {0.025f, 0.07f},
                    .colorA = {1, 0.86f, 0.62f, 0.55f},
                    .colorB = {0.95f, 0.75f, 0.5f, 0.35f},
                    .rate = 45,
                    .velocityX = {0.9f, 1.8f},
                    .velocityY = {-0.05f, 0.12f},
                    .noiseStrength = 0.25f,
                    .noiseFrequency = 0.35f,
                    .fadeIn = 0.2f,
                    .fadeOut = 0.75f};
// Unlike the sand, whose horizontal speed is at least 0.9, dust has a range that spans zero, so it
// can drift either way.
constexpr Air kDust{.lifetime = {5, 9},
                    .size = {0.03f, 0.09f},
                    .colorA = {1, 0.9f, 0.55f, 0.8f},
                    .colorB = {1, 0.75f, 0.35f, 0.5f},
                    .rate = 25,
                    .velocityX = {-0.08f, 0.12f},
                    .velocityY = {-0.15f, 0.05f},
                    .noiseStrength = 0.15f,
                    .noiseFrequency = 0.25f,
                    .fadeIn = 0.3f,
                    .fadeOut = 0.7f};

// Walks the whole subtree, so particle systems on child objects stop and restart together with
// this one.
void StopAll(engine::GameObject& g) {
  g.ForEachComponent<ParticleSystem>([](ParticleSystem* ps) { ps->Stop(true); });
  for (auto& ch : g.Children()) StopAll(*ch);
}

void PlayAll(engine::GameObject& g) {
  g.ForEachComponent<ParticleSystem>([](ParticleSystem* ps) { ps->Play(); });
  for (auto& ch : g.Children()) PlayAll(*ch);
}

}  // namespace

void WindParticles::VisitFields(engine::FieldVisitor& v) {
  v.Field("kind", kind);
  v.Field("area", area);
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
}

void WindParticles::Awake() {
  Configure();
}

ParticleSystem* WindParticles::System() {
  if (auto* ps = GetComponent<ParticleSystem>()) return ps;
  auto* ps = gameObject().AddComponent<ParticleSystem>();
  ps->playOnAwake = false;  // played below, once configured
  return ps;
}

// The order matters: systems are stopped before their settings change and played only after the
// last one is written, so prewarming sees the final values.
void WindParticles::Configure() {
  ParticleSystem* ps = System();
  StopAll(gameObject());

  ps->looping = true;
  ps->playOnAwake = true;
  ps->prewarm = true;
  ps->worldSpace = true;
  // Sand peaks near 45 * 7 = 315 live particles and dust near 25 * 9 = 225, so the cap leaves room
  // for both.
  ps->maxParticles = kMaxParticles;
  ps->boxScale = {area.x, area.y, 0.1f};
  ps->velocityOverLifetime = true;
  ps->noise = true;
  ps->noiseQuality = ParticleSystem::NoiseQuality::Medium;
  ps->colorOverLifetime = true;

  // A kind other than GoldenDust gets the sand preset.
  const Air& a = kind == Kind::GoldenDust ? kDust : kSand;
  ps->startLifetime = a.lifetime;
  // With no start speed, motion comes from the velocity ranges and the noise alone.
  ps->startSpeed = {0, 0};
  ps->startSize = a.size;
  ps->startColorMin = a.colorA;
  ps->startColorMax = a.colorB;
  ps->rateOverTime = a.rate;
  ps->velocityX = a.velocityX;
  ps->velocityY = a.velocityY;
  ps->velocityZ = {0, 0};
  ps->noiseStrength = a.noiseStrength;
  ps->noiseFrequency = a.noiseFrequency;
  ps->colorGradient.colorKeys = {{0, Color::White()}, {1, Color::White()}};
  // Alpha rises from 0, holds at 1 and falls back to 0, so particles do not pop. A grain of sand
  // living 4 s fades in over 0.8 s and out over the last 1 s.
  ps->colorGradient.alphaKeys = {{0, 0}, {a.fadeIn, 1}, {a.fadeOut, 1}, {1, 0}};

  if (material) ps->material = material;
  ps->sortingLayerName = sortingLayerName;
  ps->sortingOrder = sortingOrder;

  PlayAll(gameObject());
}

}  // namespace kadiro::cinematic
