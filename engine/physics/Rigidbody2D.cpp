/*
 * Gives a rigid body its scene fields, velocity, pose and forces, and carries them to Box2D.
 * Enabling and disabling register the body with the physics world and take it out again; while
 * there is no b2Body, velocities are held in pending members and the pose comes from the
 * transform. Numbers are bounded before Box2D sees them. ApplySettings compares the fields with
 * the values last applied and passes on differences, and ApplyMass then shares the body's mass
 * over its shapes.
 */
#include "engine/physics/Rigidbody2D.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr float kMaxSpeed = 1e4f;
constexpr float kMaxCoordinate = 1e6f;

// Bounds each axis separately, so one bad component doesn't lose the other: {NaN, 20000} becomes
// {0, 10000}.
Vector2 SaneVelocity(Vector2 v) {
  return {Sane(v.x, -kMaxSpeed, kMaxSpeed, 0), Sane(v.y, -kMaxSpeed, kMaxSpeed, 0)};
}

b2BodyType ToB2(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    // Leaving the switch here lets a value outside the enum end up as dynamic too.
    case RigidbodyType2D::Dynamic:
      break;
  }
  return b2_dynamicBody;
}

template <class E>
nlohmann::json SaveName(E v, const char* const* names, int count) {
  int i = static_cast<int>(v);
  // A value outside the list is saved as the number 0, which LoadName reads back as the first
  // name.
  return (i >= 0 && i < count) ? nlohmann::json(names[i]) : nlohmann::json(0);
}
// Scenes write the name ("Kinematic"); a number is read as the position in the list.
template <class E>
bool LoadName(const nlohmann::json& j, E& v, const char* const* names, int count) {
  if (j.is_string()) {
    auto s = j.get<std::string>();
    // The match is exact, case included. An unknown name returns false and leaves `v` as it was.
    for (int i = 0; i < count; ++i)
      if (s == names[i]) {
        v = static_cast<E>(i);
        return true;
      }
    return false;
  }
  if (j.is_number_integer()) {
    auto n = j.get<long long>();
    // The range is checked on the wide integer before the cast, so a huge number can't wrap into a
    // valid position. With three names, 2 is accepted and 3 refused.
    if (n < 0 || n >= count) return false;
    v = static_cast<E>(n);
    return true;
  }
  return false;
}
// The order must follow the enum, because the position in the list is the enum's value; the counts
// passed to SaveName and LoadName must match the length.
const char* const kTypes[] = {"Dynamic", "Kinematic", "Static"};
const char* const kInterpolations[] = {"None", "Interpolate"};
const char* const kDetections[] = {"Discrete", "Continuous"};
}  // namespace

nlohmann::json FieldTraits<RigidbodyType2D>::Save(const RigidbodyType2D& v) {
  return SaveName(v, kTypes, 3);
}
bool FieldTraits<RigidbodyType2D>::Load(const nlohmann::json& j, RigidbodyType2D& v,
                                        FieldContext&) {
  return LoadName(j, v, kTypes, 3);
}
nlohmann::json FieldTraits<RigidbodyInterpolation2D>::Save(const RigidbodyInterpolation2D& v) {
  return SaveName(v, kInterpolations, 2);
}
bool FieldTraits<RigidbodyInterpolation2D>::Load(const nlohmann::json& j,
                                                 RigidbodyInterpolation2D& v, FieldContext&) {
  return LoadName(j, v, kInterpolations, 2);
}
nlohmann::json FieldTraits<CollisionDetectionMode2D>::Save(const CollisionDetectionMode2D& v) {
  return SaveName(v, kDetections, 2);
}
bool FieldTraits<CollisionDetectionMode2D>::Load(const nlohmann::json& j,
                                                 CollisionDetectionMode2D& v, FieldContext&) {
  return LoadName(j, v, kDetections, 2);
}

Rigidbody2D::Rigidbody2D() = default;

// The world lists bodies by raw pointer, so the entry has to go before the object does.
Rigidbody2D::~Rigidbody2D() {
  Physics2DWorld::Get().RemoveBody(*this);
}

void Rigidbody2D::OnEnable() {
  Physics2DWorld::Get().AddBody(*this);
}
void Rigidbody2D::OnDisable() {
  Physics2DWorld::Get().RemoveBody(*this);
}

// Numbers aren't bounded here: ApplySettings does that on local copies, so the fields keep what
// the scene gave.
void Rigidbody2D::VisitFields(FieldVisitor& v) {
  v.Field("bodyType", bodyType);
  v.Field("gravityScale", gravityScale);
  v.Field("freezeRotation", freezeRotation);
  v.Field("interpolation", interpolation);
  v.Field("collisionDetectionMode", collisionDetectionMode);
  v.Field("mass", mass);
  v.Field("linearDamping", linearDamping);
  v.Field("angularDamping", angularDamping);
}

Vector2 Rigidbody2D::linearVelocity() const {
  if (!_body) return _pendingVelocity;
  b2Vec2 v = _body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetLinearVelocity(Vector2 velocity) {
  velocity = SaneVelocity(velocity);
  // Kept even when a body exists, but the getter reads it only while there is none.
  _pendingVelocity = velocity;
  if (_body) _body->SetLinearVelocity(b2Vec2(velocity.x, velocity.y));
  // A move under way would bring back the old velocity after its step.
  if (_hasMove) _velocityBeforeMove = velocity;
}

float Rigidbody2D::angularVelocity() const {
  return _body ? _body->GetAngularVelocity() * math::Rad2Deg : _pendingAngular;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  _pendingAngular = Sane(degreesPerSecond, -1e5f, 1e5f, 0);
  if (_body) _body->SetAngularVelocity(_pendingAngular * math::Deg2Rad);
}

Vector2 Rigidbody2D::position() const {
  if (!_body) return transform().Position().XY();
  b2Vec2 p = _body->GetPosition();
  return {p.x, p.y};
}

float Rigidbody2D::rotation() const {
  return _body ? _body->GetAngle() * math::Rad2Deg : transform().Rotation();
}

void Rigidbody2D::SetPosition(Vector2 p) {
  p = {Sane(p.x, -kMaxCoordinate, kMaxCoordinate, 0),
       Sane(p.y, -kMaxCoordinate, kMaxCoordinate, 0)};
  // A teleport cancels a MovePosition still waiting for its step, which would otherwise pull the
  // body away again.
  _hasMove = false;
  // The body turns first because rotation() below reads the angle from it.
  if (_body) _body->SetTransform(b2Vec2(p.x, p.y), _body->GetAngle());
  Physics2DWorld::WritePose(*this, p, rotation());
  // With both poses equal, interpolating between them at any fraction gives `p`, so no slide from
  // the old place is shown.
  _prevPosition = _currPosition = p;
}

void Rigidbody2D::SetRotation(float degrees) {
  degrees = Sane(degrees, -1e6f, 1e6f, 0);
  if (_body) _body->SetTransform(_body->GetPosition(), degrees * math::Deg2Rad);
  Physics2DWorld::WritePose(*this, position(), degrees);
  _prevRotation = _currRotation = degrees;
}

void Rigidbody2D::MovePosition(Vector2 p) {
  // A target that isn't finite is ignored, whereas SetPosition would take the bad component as 0.
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
  if (!_body) {
    SetPosition(p);
    return;
  }
  // Only the target is recorded here; a second call before the step replaces the first.
  _hasMove = true;
  _moveTarget = {math::Clamp(p.x, -kMaxCoordinate, kMaxCoordinate),
                 math::Clamp(p.y, -kMaxCoordinate, kMaxCoordinate)};
}

// Without a body the force is dropped, not kept for later. The `true` wakes a sleeping body, which
// would otherwise ignore it.
void Rigidbody2D::AddForce(Vector2 f) {
  if (_body)
    _body->ApplyForceToCenter(b2Vec2(Sane(f.x, -1e7f, 1e7f, 0), Sane(f.y, -1e7f, 1e7f, 0)), true);
}

void Rigidbody2D::AddImpulse(Vector2 i) {
  if (_body)
    _body->ApplyLinearImpulseToCenter(b2Vec2(Sane(i.x, -1e7f, 1e7f, 0), Sane(i.y, -1e7f, 1e7f, 0)),
                                      true);
}

void Physics2DWorld::ApplySettings(Rigidbody2D& rb) {
  b2Body* b = rb._body;
  if (!b) return;
  const float g = Sane(rb.gravityScale, -1e3f, 1e3f, 1);
  const float m = Sane(rb.mass, 1e-4f, 1e6f, 1);
  const float ld = Sane(rb.linearDamping, 0, 1e3f, 0);
  const float ad = Sane(rb.angularDamping, 0, 1e3f, 0.05f);
  const bool bullet = rb.collisionDetectionMode == CollisionDetectionMode2D::Continuous;
  RigidbodyType2D type = rb.bodyType;
  if (type != RigidbodyType2D::Kinematic && type != RigidbodyType2D::Static)
    type = RigidbodyType2D::Dynamic;
  // Bounded values are compared, not raw fields: a mass of 0 becomes 1e-4 on every call and so
  // doesn't count as a change each time.
  if (rb._appliedValid && type == rb._appliedType && g == rb._appliedGravity &&
      m == rb._appliedMass && ld == rb._appliedLinear && ad == rb._appliedAngular &&
      rb.freezeRotation == rb._appliedFreeze && bullet == rb._appliedBullet)
    return;
  // Worked out before the applied values are overwritten below, since it needs the old ones.
  const bool massChanged = !rb._appliedValid || type != rb._appliedType || m != rb._appliedMass ||
                           rb.freezeRotation != rb._appliedFreeze;
  if (!rb._appliedValid || type != rb._appliedType) b->SetType(ToB2(type));
  b->SetGravityScale(g);
  b->SetLinearDamping(ld);
  b->SetAngularDamping(ad);
  b->SetBullet(bullet);
  if (!rb._appliedValid || rb.freezeRotation != rb._appliedFreeze)
    b->SetFixedRotation(rb.freezeRotation);
  rb._appliedValid = true;
  rb._appliedType = type;
  rb._appliedGravity = g;
  rb._appliedMass = m;
  rb._appliedLinear = ld;
  rb._appliedAngular = ad;
  rb._appliedFreeze = rb.freezeRotation;
  rb._appliedBullet = bullet;
  // Must come after SetType and SetFixedRotation, because both make Box2D recompute the mass from
  // the fixtures and would undo it.
  if (massChanged) ApplyMass(rb);
}

void Physics2DWorld::ApplyMass(Rigidbody2D& rb) {
  b2Body* b = rb._body;
  if (!b || b->GetType() != b2_dynamicBody) return;
  // Fixtures carry no density, so Box2D's own mass pass (run whenever a fixture or the body's
  // kind changes) never meets the float cancellation that trips its assertion on far or huge
  // shapes. The mass is the field's; the shapes give it its spread about the body's origin,
  // in proportion to their colliders' densities (triggers weigh nothing).
  double shapeMass = 0, shapeInertia = 0;
  for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
    if (f->IsSensor()) continue;
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    const float density = c ? Sane(c->density, 0, 1e6f, 1) : 1;
    if (density <= 0) continue;
    b2MassData md;
    f->GetShape()->ComputeMass(&md, density);
    if (!std::isfinite(md.mass) || !std::isfinite(md.I)) continue;
    shapeMass += md.mass;
    shapeInertia += md.I;
  }
  const float m = Sane(rb.mass, 1e-4f, 1e6f, 1);
  b2MassData md;
  md.mass = m;
  // The centre of mass stays at the body's origin even when its colliders lie to one side.
  md.center.SetZero();
  // Scales the shapes' inertia to the field's mass: shapes weighing 4 with inertia 8 on a body of
  // mass 1 give 8 * (1 / 4) = 2.
  const double inertia = shapeMass > 0 ? shapeInertia * (m / shapeMass) : 0;
  // Without usable inertia, as when every collider is a trigger, zero is passed and Box2D lets no
  // torque turn the body.
  md.I = (std::isfinite(inertia) && inertia > 1e-9 && inertia < 1e30) ? static_cast<float>(inertia)
                                                                      : 0;
  b->SetMassData(&md);
}

}  // namespace engine
