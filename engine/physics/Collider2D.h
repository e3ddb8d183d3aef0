#pragma once
// Shapes in the physics world. A collider belongs to the nearest Rigidbody2D on its object or
// above it (and is out of the world while that body is disabled); without one it is a fixed
// part of the world (a wall, a house). Its
// shape is in the object's local units, moved by `offset` and scaled by the object's scale.
// Disabling a collider (or its object) takes it out of the world at once: a gate's blocker
// that turns off lets the explorer through at the next step; a trigger being left that way
// raises OnTriggerExit2D after the next step (or at once when a handler did it).
//
// Triggers (`isTrigger`) stop nothing; a trigger and another collider that start or stop
// overlapping raise OnTriggerEnter2D / OnTriggerExit2D on the behaviours of both objects
// (and of their bodies' objects), each given the other collider. Box2D only reports pairs
// where at least one side has a dynamic body.
//
// Changes to a shape's fields, its trigger flag or its object's scale are picked up at the
// next step; a child collider's place on its body is taken when it joins the body.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody2D;

class Collider2D : public Behaviour {
 public:
  Collider2D();
  ~Collider2D() override;

  Vector2 offset;
  bool isTrigger = false;
  float density = 1;  // shares out the body's mass among its colliders
  float friction = 0;
  float bounciness = 0;

  // The body it moves with (null for a fixed collider).
  Rigidbody2D* attachedRigidbody() const;
  // World-space bounds of the shape as last placed in the world (empty when not in it).
  Rect bounds() const;
  // Whether a world point lies inside the shape.
  bool OverlapPoint(Vector2 point) const;
  // Whether the collider is in the world now.
  bool InWorld() const { return !_fixtures.empty(); }

  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  // Where the object's local space lies in the body's space. Apply() maps a point of the
  // object's local space (scaled, turned, moved) into the body's.
  struct Placement {
    Vector2 origin;       // the object's origin in the body's space
    float rotation = 0;   // the object's rotation relative to the body, degrees
    Vector2 scale{1, 1};  // the object's scale (absolute values)
    Vector2 Apply(Vector2 local) const;
  };
  virtual void BuildFixtures(b2Body& body, const Placement& placement) = 0;
  // A cheap fingerprint of the shape fields; a change rebuilds the fixtures.
  virtual std::uint64_t ShapeHash() const = 0;
  // Adds a fixture of `shape` (a b2Shape) with this collider's material and trigger flag.
  void AddFixture(b2Body& body, const void* shape);

 private:
  friend class Physics2DWorld;
  std::vector<b2Fixture*> _fixtures;
  b2Body* _body = nullptr;     // the body the fixtures are on
  b2Body* _ownBody = nullptr;  // the static holder when no rigidbody carries it
  Rigidbody2D* _rigidbody = nullptr;
  std::uint64_t _builtHash = 0;
  Vector3 _builtScale;
  bool _builtTrigger = false;
  Vector2 _holderPosition;  // where the static holder was put last
  float _holderRotation = 0;
};

class BoxCollider2D final : public Collider2D {
 public:
  Vector2 size{1, 1};
  float edgeRadius = 0;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void BuildFixtures(b2Body& body, const Placement& placement) override;
  std::uint64_t ShapeHash() const override;
};

class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void BuildFixtures(b2Body& body, const Placement& placement) override;
  std::uint64_t ShapeHash() const override;
};

// A closed outline (at least three points, either winding, need not be convex); it is cut
// into convex pieces for Box2D. A self-crossing outline is logged and left out.
class PolygonCollider2D final : public Collider2D {
 public:
  std::vector<Vector2> points;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void BuildFixtures(b2Body& body, const Placement& placement) override;
  std::uint64_t ShapeHash() const override;
};

// A chain of segments (a wall along the edge of the world); `loop` closes it. Edges have no
// inside: a body stays on the side it started on. At least two points.
class EdgeCollider2D final : public Collider2D {
 public:
  std::vector<Vector2> points;
  bool loop = false;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void BuildFixtures(b2Body& body, const Placement& placement) override;
  std::uint64_t ShapeHash() const override;
};

}  // namespace engine
