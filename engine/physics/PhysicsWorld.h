#pragma once
// The physics module's inside: the one Box2D world, the enabled bodies and colliders, and the
// contacts collected during a step. Only the physics sources include this.
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {

// Scene numbers can be anything (a damaged file, a typo): Box2D gets values it can work with,
// `v` held to lo..hi and `fallback` for NaN or an infinity.
inline float Sane(float v, float lo, float hi, float fallback) {
  return std::isfinite(v) ? math::Clamp(v, lo, hi) : fallback;
}

// Where Box2D may put things: a position or turn read from a transform (a damaged scene can
// hold anything) is held to a million units and NaN is taken as zero.
inline b2Vec2 SanePosition(Vector2 p) {
  return {Sane(p.x, -1e6f, 1e6f, 0), Sane(p.y, -1e6f, 1e6f, 0)};
}
inline float SaneRadians(float degrees) {
  return std::isfinite(degrees) ? std::remainder(degrees, 360.0f) * math::Deg2Rad : 0.0f;
}

class Physics2DWorld final : public b2ContactListener {
 public:
  static Physics2DWorld& Get();
  b2World& World();
  bool HasWorld() const { return _world != nullptr; }

  void AddBody(Rigidbody2D& rb);
  void RemoveBody(Rigidbody2D& rb);
  void AddCollider(Collider2D& c);
  void RemoveCollider(Collider2D& c);
  // Colliders find their bodies again before the next step or query.
  void MarkAttachmentsDirty() { _attachDirty = true; }

  // Colliders attached and their shapes current; static holders where their objects are.
  void Resolve();
  void Step(float dt);
  void Interpolate(float fraction);
  void Reset();

  // Bringing a body's settings and pose to Box2D.
  void ApplySettings(Rigidbody2D& rb);
  void ApplyMass(Rigidbody2D& rb);
  // Writes the body's pose to its transform and remembers what the transform then reads.
  static void WritePose(Rigidbody2D& rb, Vector2 position, float degrees);

  std::uint64_t steps = 0;
  Vector2 gravity;
  int BodyCount() const;
  const std::vector<Collider2D*>& Colliders() const { return _colliders; }

 private:
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  void Touch(b2Contact* contact, int delta);
  void Attach(Collider2D& c);
  void Detach(Collider2D& c);
  void Build(Collider2D& c, b2Body& body, Rigidbody2D* rb);
  void Dispatch();

  std::unique_ptr<b2World> _world;
  std::vector<Rigidbody2D*> _bodies;
  std::vector<Collider2D*> _colliders;
  bool _attachDirty = false;

  // Trigger overlaps by collider pair (a collider cut into several fixtures overlaps once).
  struct Pair {
    Collider2D* a;
    Collider2D* b;
    int count;
  };
  std::vector<Pair> _pairs;
  struct Contact {
    Ref<Collider2D> a, b;
    bool enter;
  };
  std::vector<Contact> _events, _dispatching;
};

}  // namespace engine
