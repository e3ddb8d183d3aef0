#pragma once
// A body in the physics world. Colliders on its object and on children without a body of
// their own move with it. Dynamic bodies are moved by velocity and pushed by contacts;
// kinematic ones move only by velocity (nothing pushes them); static ones never move.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class b2Body;

namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
enum class RigidbodyInterpolation2D { None, Interpolate };
enum class CollisionDetectionMode2D { Discrete, Continuous };

class Rigidbody2D : public Behaviour {
 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  // ---- Scene fields (changes take effect at the next step) ----
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1;
  bool freezeRotation = false;
  RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;
  // Continuous also sweeps this body against other moving bodies (against static ones a
  // moving body never passes through anyway).
  CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;
  // The whole body's mass; its colliders' densities only share it out.
  float mass = 1;
  float linearDamping = 0;
  float angularDamping = 0.05f;

  // ---- State ----
  Vector2 linearVelocity() const;
  void SetLinearVelocity(Vector2 velocity);
  Vector2 velocity() const { return linearVelocity(); }
  void SetVelocity(Vector2 v) { SetLinearVelocity(v); }
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  // The body's pose as last simulated (an interpolating body's transform lags behind it).
  Vector2 position() const;
  float rotation() const;  // degrees
  // Puts the body there at once, with no sweep (a teleport); the transform follows and
  // interpolation starts again from there.
  void SetPosition(Vector2 position);
  void SetRotation(float degrees);
  // Moves the body to `position` during the next step, meeting whatever is in between (a
  // dynamic body stops at a wall); the velocity it had comes back after that step.
  void MovePosition(Vector2 position);

  void AddForce(Vector2 force);
  void AddImpulse(Vector2 impulse);

  // Whether the body is in the world now (enabled, on an active object).
  bool Simulated() const { return _body != nullptr; }

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class Physics2DWorld;
  friend class Collider2D;
  b2Body* _body = nullptr;
  Vector2 _pendingVelocity;
  float _pendingAngular = 0;
  bool _hasMove = false;
  Vector2 _moveTarget;
  Vector2 _velocityBeforeMove;
  // The pose written to the transform last; a transform that differs was moved by code.
  Vector2 _writtenPosition;
  float _writtenRotation = 0;
  // The poses of the last two steps, for interpolation.
  Vector2 _prevPosition, _currPosition;
  float _prevRotation = 0, _currRotation = 0;
  bool _hasPrevious = false;
  // Fields as last given to Box2D.
  bool _appliedValid = false;
  RigidbodyType2D _appliedType = RigidbodyType2D::Dynamic;
  float _appliedGravity = 0, _appliedMass = 0, _appliedLinear = 0, _appliedAngular = 0;
  bool _appliedFreeze = false, _appliedBullet = false;
};

template <>
struct FieldTraits<RigidbodyType2D> {
  static nlohmann::json Save(const RigidbodyType2D& v);
  static bool Load(const nlohmann::json& j, RigidbodyType2D& v, FieldContext&);
};
template <>
struct FieldTraits<RigidbodyInterpolation2D> {
  static nlohmann::json Save(const RigidbodyInterpolation2D& v);
  static bool Load(const nlohmann::json& j, RigidbodyInterpolation2D& v, FieldContext&);
};
template <>
struct FieldTraits<CollisionDetectionMode2D> {
  static nlohmann::json Save(const CollisionDetectionMode2D& v);
  static bool Load(const nlohmann::json& j, CollisionDetectionMode2D& v, FieldContext&);
};

}  // namespace engine
