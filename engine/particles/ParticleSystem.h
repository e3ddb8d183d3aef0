#pragma once
// Many small sprites born in a box, living a few seconds and drawn together as one textured
// mesh (one draw call however many are alive).
//
// Every particle lives in one pool sized to `maxParticles` when the system starts playing, and
// the quads that draw them in one vertex array of four corners per slot, so a running system
// allocates nothing per frame. It runs on game time and draws every random choice from the
// engine's Random: seeding that repeats a run particle for particle.
//
// Ranges are written (min, max); a particle takes a value between them when it is born.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/particles/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/RenderComponent.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace engine {

class ParticleSystem : public RenderComponent {
 public:
  enum class NoiseQuality { Low = 0, Medium = 1, High = 2 };

  struct Particle {
    Vector2 position;  // world units (relative to the object when not in world space)
    Vector2 velocity;  // start velocity, units per second
    Vector2 drift;     // velocity over lifetime, units per second
    float age = 0;
    float lifetime = 1;
    float size = 0.1f;
    Color color = Color::White();
    float noiseRow = 0;  // where in the noise field this particle reads its wander
  };

  // Main.
  float duration = 5;  // seconds of one cycle
  bool looping = true;
  bool playOnAwake = true;
  // Starts as if it had already run: a full cycle, or as long as its longest-lived particle
  // lives when that is longer, so the area is as full at the first frame as it will ever be.
  bool prewarm = false;
  bool worldSpace = true;  // particles stay where they were born when the object moves
  int maxParticles = 1000;
  Vector2 startLifetime{5, 5};
  Vector2 startSpeed{0, 0};  // in a random direction of the plane
  Vector2 startSize{0.1f, 0.1f};
  Color startColorMin = Color::White();
  Color startColorMax = Color::White();  // each particle: a random point between the two
  // Emission.
  float rateOverTime = 10;  // particles per second
  // Shape: a box centred on the object (x and y are used; z is kept for its depth).
  Vector3 boxScale{1, 1, 1};
  // Velocity over lifetime.
  bool velocityOverLifetime = false;
  Vector2 velocityX{0, 0};
  Vector2 velocityY{0, 0};
  Vector2 velocityZ{0, 0};  // a 2D world: read, never drawn
  // Noise: a smooth wander added to the velocity.
  bool noise = false;
  float noiseStrength = 1;      // largest wander, units per second
  float noiseFrequency = 0.5f;  // cycles per world unit (and per second of scroll)
  NoiseQuality noiseQuality = NoiseQuality::Medium;
  // Colour and size over lifetime, multiplied into the start values.
  bool colorOverLifetime = false;
  Gradient colorGradient;
  bool sizeOverLifetime = false;
  std::vector<Vector2> sizeCurve;  // (fraction of life, multiplier), linear between keys
  // Drawing: `texture`, else the material's, else a soft round dot; tinted by the material's
  // colour. The material is set by code; scenes name a texture.
  std::shared_ptr<Texture> texture;
  std::shared_ptr<Material> material;

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  Rect WorldBounds() const override;
  void Draw(Renderer& renderer, const WorldView& view) override;

  void Play();
  // Stops emitting; with `clear` the living particles go too, otherwise they live out.
  void Stop(bool clear = false);
  void Clear();
  // Runs the simulation forward by `seconds`, in steps no longer than a thirtieth of a second.
  void Simulate(float seconds);
  bool IsPlaying() const { return _playing; }
  bool IsAlive() const { return _playing || _count > 0; }

  int ParticleCount() const { return _count; }
  const Particle& ParticleAt(int i) const { return _pool[static_cast<size_t>(i)]; }
  // Its colour and size now (start values times the over-lifetime curves).
  Color CurrentColor(const Particle& p) const;
  float CurrentSize(const Particle& p) const;

 private:
  void EnsurePool();
  void Step(float dt);
  void Emit();
  Vector2 Origin() const;

  std::vector<Particle> _pool;
  std::vector<Vertex> _verts;
  std::vector<int> _indices;
  int _count = 0;
  bool _playing = false;
  bool _prewarmed = false;
  float _time = 0;      // into the current cycle
  float _emitDebt = 0;  // particles owed to the rate
  float _noiseTime = 0;
  Rect _bounds;
};

}  // namespace engine
