/*
 * Keeps a Box2D world in line with the scene's bodies and colliders, steps it and reports trigger
 * overlaps. Before each step Resolve rebuilds or moves what has changed and poses set by code go
 * into Box2D; after it the new poses go back to the transforms. Contacts found on the way are
 * queued and told to behaviours at the end of the step, when Box2D is no longer locked and
 * handlers may change the world. Physics2D's static calls all work on the single Physics2DWorld.
 */
#include "engine/physics/Physics2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Vector2 ToV(const b2Vec2& v) {
  return {v.x, v.y};
}

// Follows DeltaAngle rather than b - a, so halfway from 350 to 10 is 360 and not 180.
float LerpAngle(float a, float b, float t) {
  return a + math::DeltaAngle(a, b) * t;
}
}  // namespace

// ---- The world ----------------------------------------------------------------------------

Physics2DWorld& Physics2DWorld::Get() {
  // Never destroyed: components freed at exit after statics must still find it.
  static auto* w = new Physics2DWorld();
  return *w;
}

b2World& Physics2DWorld::World() {
  // Made on first use, and again after a Reset. The queues get their room here so that ordinary
  // contacts do not allocate during a step.
  if (!_world) {
    _world = std::make_unique<b2World>(b2Vec2(gravity.x, gravity.y));
    _world->SetContactListener(this);
    _events.reserve(64);
    _dispatching.reserve(64);
    _pairs.reserve(64);
  }
  return *_world;
}

// Counts the static holders of fixed colliders as well as the rigidbodies, and does not create a
// world just to answer.
int Physics2DWorld::BodyCount() const {
  return _world ? _world->GetBodyCount() : 0;
}

void Physics2DWorld::AddBody(Rigidbody2D& rb) {
  if (std::find(_bodies.begin(), _bodies.end(), &rb) == _bodies.end()) _bodies.push_back(&rb);
  if (!rb._body) {
    Transform& t = rb.transform();
    Vector2 p = t.Position().XY();
    float deg = t.Rotation();
    b2BodyDef def;
    def.position = SanePosition(p);
    def.angle = SaneRadians(deg);
    // Nothing sleeps: a trigger that appears over a resting body must still see it.
    def.allowSleep = false;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb._body = World().CreateBody(&def);
    rb._appliedValid = false;
    // Settings go in before the velocities: def.type is left at Box2D's static default, and a
    // static body ignores velocity. The pending values are those saved by RemoveBody, so a body
    // enabled again goes on as it was moving.
    ApplySettings(rb);
    rb._body->SetLinearVelocity(b2Vec2(rb._pendingVelocity.x, rb._pendingVelocity.y));
    rb._body->SetAngularVelocity(rb._pendingAngular * math::Deg2Rad);
    rb._writtenPosition = t.Position().XY();
    rb._writtenRotation = t.Rotation();
    // Both poses start equal, so the first interpolation does not sweep in from somewhere else.
    rb._prevPosition = rb._currPosition = p;
    rb._prevRotation = rb._currRotation = deg;
    rb._hasPrevious = true;
  }
  // Colliders may now have a nearer body, so the next Resolve asks each one again.
  _attachDirty = true;
}

void Physics2DWorld::RemoveBody(Rigidbody2D& rb) {
  std::erase(_bodies, &rb);
  if (!rb._body) return;
  // Fixtures go while the body still exists; DestroyBody would free them and leave the colliders
  // holding dead pointers.
  for (Collider2D* c : _colliders)
    if (c->_rigidbody == &rb) Detach(*c);
  rb._pendingVelocity = ToV(rb._body->GetLinearVelocity());
  rb._pendingAngular = rb._body->GetAngularVelocity() * math::Rad2Deg;
  if (_world) _world->DestroyBody(rb._body);
  rb._body = nullptr;
  // A move asked for but not yet stepped is dropped with the body.
  rb._hasMove = false;
  _attachDirty = true;
}

void Physics2DWorld::AddCollider(Collider2D& c) {
  if (std::find(_colliders.begin(), _colliders.end(), &c) == _colliders.end())
    _colliders.push_back(&c);
  _attachDirty = true;
}

// Takes effect at once instead of at the next Resolve. Overlaps that end here are queued as exits
// and told at the next Dispatch.
void Physics2DWorld::RemoveCollider(Collider2D& c) {
  Detach(c);
  std::erase(_colliders, &c);
}

// Order matters: fixtures first, then the holder they sit on, then the mass of the rigidbody,
// which has one collider fewer to share it. Calling it on a detached collider changes nothing.
void Physics2DWorld::Detach(Collider2D& c) {
  if (c._body) {
    for (b2Fixture* f : c._fixtures) c._body->DestroyFixture(f);  // ends its contacts
  }
  c._fixtures.clear();
  if (c._ownBody && _world) _world->DestroyBody(c._ownBody);
  c._ownBody = nullptr;
  c._body = nullptr;
  if (Rigidbody2D* rb = c._rigidbody) {
    c._rigidbody = nullptr;
    if (rb->_body) ApplyMass(*rb);
  }
}

void Physics2DWorld::Build(Collider2D& c, b2Body& body, Rigidbody2D* rb) {
  Transform& ct = c.transform();
  Vector3 s = ct.LossyScale();
  Collider2D::Placement place;
  // Absolute values, so a mirrored object builds the same shape as an unmirrored one.
  place.scale = {std::fabs(s.x), std::fabs(s.y)};
  if (rb && &rb->gameObject() != &c.gameObject()) {
    Transform& bt = rb->transform();
    float bodyDeg = bt.Rotation();
    // The world offset is turned back by the body's angle. A child 2 units to the right of a body
    // turned 90 degrees gets origin (0, -2). A collider on the body's own object keeps the default
    // origin and no turn.
    Vector2 d = ct.Position().XY() - bt.Position().XY();
    float r = -bodyDeg * math::Deg2Rad;
    place.origin = {d.x * std::cos(r) - d.y * std::sin(r), d.x * std::sin(r) + d.y * std::cos(r)};
    place.rotation = ct.Rotation() - bodyDeg;
  }
  c._body = &body;
  c._rigidbody = rb;
  c.BuildFixtures(body, place);
  c._builtHash = c.ShapeHash();
  c._builtScale = s;
  c._builtTrigger = c.isTrigger;
  if (rb) ApplyMass(*rb);
}

// Finds where the collider belongs and leaves it alone if it is already built there; otherwise it
// is detached and built anew, on its rigidbody or on a static holder of its own.
void Physics2DWorld::Attach(Collider2D& c) {
  Rigidbody2D* rb = c.gameObject().GetComponentInParent<Rigidbody2D>();
  b2Body* target = nullptr;
  if (rb) {
    target = rb->_body;  // null: its body is out of the world, and the collider with it
    if (c._body == target && c._rigidbody == rb && (target == nullptr || !c._fixtures.empty()))
      return;
    Detach(c);
    if (target) Build(c, *target, rb);
    return;
  }
  if (c._ownBody && c._rigidbody == nullptr && !c._fixtures.empty()) return;
  Detach(c);
  Transform& t = c.transform();
  Vector2 p = t.Position().XY();
  b2BodyDef def;
  def.type = b2_staticBody;
  def.position = SanePosition(p);
  def.angle = SaneRadians(t.Rotation());
  c._ownBody = World().CreateBody(&def);
  // The transform's own values are kept, not the adjusted ones, so Resolve's comparison holds
  // until the object really moves.
  c._holderPosition = p;
  c._holderRotation = t.Rotation();
  Build(c, *c._ownBody, nullptr);
}

void Physics2DWorld::Resolve() {
  if (_attachDirty) {
    // Cleared before the loop, so a change marked while attaching is kept for the next Resolve.
    _attachDirty = false;
    for (size_t i = 0; i < _colliders.size(); ++i) Attach(*_colliders[i]);
  }
  for (Collider2D* c : _colliders) {
    if (!c->_body) continue;
    Transform& t = c->transform();
    if (c->ShapeHash() != c->_builtHash || c->isTrigger != c->_builtTrigger ||
        !(t.LossyScale() == c->_builtScale)) {
      // Read before Detach, which clears both. A collider on a rigidbody is rebuilt on the same
      // body; a fixed one gets a new holder through Attach.
      b2Body* body = c->_ownBody ? nullptr : c->_body;
      Rigidbody2D* rb = c->_rigidbody;
      Detach(*c);
      if (body && rb)
        Build(*c, *body, rb);
      else
        Attach(*c);
      continue;
    }
    if (c->_ownBody) {
      // A wall moved by code (a sliding door) goes with its object.
      Vector2 p = t.Position().XY();
      float deg = t.Rotation();
      // Moving the holder is enough here; the fixtures stay and need no rebuild.
      if (!(p == c->_holderPosition) || deg != c->_holderRotation) {
        c->_ownBody->SetTransform(SanePosition(p), SaneRadians(deg));
        c->_holderPosition = p;
        c->_holderRotation = deg;
      }
    }
  }
}

// Depth is kept as it is. The pose read back afterwards becomes the mark by which Step and
// Interpolate recognise a move made by code.
void Physics2DWorld::WritePose(Rigidbody2D& rb, Vector2 position, float degrees) {
  Transform& t = rb.transform();
  Vector3 now = t.Position();
  t.SetPosition({position.x, position.y, now.z});
  if (!rb.freezeRotation || degrees != t.Rotation()) t.SetRotation(degrees);
  // What the transform reads back (a parent's scale or turn can round it): a later reading
  // that differs was written by someone else.
  rb._writtenPosition = t.Position().XY();
  rb._writtenRotation = t.Rotation();
}

void Physics2DWorld::Step(float dt) {
  // Refuses zero, negative and NaN steps, and keeps the 1 / dt below finite for ordinary steps.
  if (!(dt > 0)) return;
  b2World& world = World();
  world.SetGravity(b2Vec2(gravity.x, gravity.y));
  Resolve();
  for (Rigidbody2D* rb : _bodies) {
    b2Body* b = rb->_body;
    if (!b) continue;
    ApplySettings(*rb);
    Transform& t = rb->transform();
    Vector2 p = t.Position().XY();
    float deg = t.Rotation();
    // Exact comparison on purpose: the values were read back from this same transform, so any
    // difference is a move.
    if (!(p == rb->_writtenPosition) || deg != rb->_writtenRotation) {
      // Moved by code since the last step: a teleport.
      b->SetTransform(SanePosition(p), SaneRadians(deg));
      rb->_writtenPosition = p;
      rb->_writtenRotation = deg;
      // Setting both poses makes the body appear at its new place instead of sliding there.
      rb->_prevPosition = rb->_currPosition = p;
      rb->_prevRotation = rb->_currRotation = deg;
    }
    // Reaches the target by velocity, so contacts can still stop the body on the way: 0.1 units in
    // a step of 0.02 s needs 5 units per second. It comes after the teleport so the distance is
    // measured from the new place.
    if (rb->_hasMove) {
      rb->_velocityBeforeMove = ToV(b->GetLinearVelocity());
      Vector2 to = (rb->_moveTarget - ToV(b->GetPosition())) * (1.0f / dt);
      b->SetLinearVelocity(b2Vec2(to.x, to.y));
    }
  }
  world.Step(dt, kVelocityIterations, kPositionIterations);
  ++steps;
  for (Rigidbody2D* rb : _bodies) {
    b2Body* b = rb->_body;
    if (!b) continue;
    if (rb->_hasMove) {
      rb->_hasMove = false;
      // The borrowed velocity lasts one step. Whatever the step did to it is discarded too.
      b->SetLinearVelocity(b2Vec2(rb->_velocityBeforeMove.x, rb->_velocityBeforeMove.y));
    }
    Vector2 p = ToV(b->GetPosition());
    float deg = b->GetAngle() * math::Rad2Deg;
    rb->_prevPosition = rb->_hasPrevious ? rb->_currPosition : p;
    rb->_prevRotation = rb->_hasPrevious ? rb->_currRotation : deg;
    rb->_currPosition = p;
    rb->_currRotation = deg;
    rb->_hasPrevious = true;
    // A static body's transform belongs to code and is not written.
    if (b->GetType() != b2_staticBody) WritePose(*rb, p, deg);
  }
  Dispatch();
}

// Shows a pose between the last two steps: x from 1 to 1.4 at fraction 0.25 gives 1.1. The Box2D
// body is not touched, and WritePose records the blended pose, or the next Step would take it for
// a teleport.
void Physics2DWorld::Interpolate(float fraction) {
  fraction = math::Clamp01(fraction);
  for (Rigidbody2D* rb : _bodies) {
    if (!rb->_body || rb->interpolation != RigidbodyInterpolation2D::Interpolate) continue;
    if (rb->_body->GetType() == b2_staticBody) continue;
    // The transform holds the last step's pose unless code moved it: then it stays moved.
    if (!(rb->transform().Position().XY() == rb->_writtenPosition)) continue;
    Vector2 p = Vector2::Lerp(rb->_prevPosition, rb->_currPosition, fraction);
    float deg = LerpAngle(rb->_prevRotation, rb->_currRotation, fraction);
    WritePose(*rb, p, deg);
  }
}

// ---- Contacts -----------------------------------------------------------------------------

void Physics2DWorld::BeginContact(b2Contact* contact) {
  Touch(contact, +1);
}
void Physics2DWorld::EndContact(b2Contact* contact) {
  Touch(contact, -1);
}

// Counts touching fixture pairs per pair of colliders, because one collider may have many
// fixtures. A polygon of two triangles entering a trigger counts 1, 2 and leaving counts 1, 0;
// enter is queued at the first touch and exit at the last release. Box2D calls this while locked,
// so it must not change the world.
void Physics2DWorld::Touch(b2Contact* contact, int delta) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (!fa->IsSensor() && !fb->IsSensor()) return;
  auto* a = reinterpret_cast<Collider2D*>(fa->GetUserData().pointer);
  auto* b = reinterpret_cast<Collider2D*>(fb->GetUserData().pointer);
  if (!a || !b || a == b) return;
  // One fixed order per pair, since Box2D may give the same two colliders either way round.
  if (std::less<Collider2D*>()(b, a)) std::swap(a, b);
  auto it = std::find_if(_pairs.begin(), _pairs.end(),
                         [a, b](const Pair& p) { return p.a == a && p.b == b; });
  if (delta > 0) {
    if (it != _pairs.end()) {
      ++it->count;
      return;
    }
    _pairs.push_back({a, b, 1});
    _events.push_back({a, b, true});
  } else {
    // An end without a recorded start is ignored. A finished pair is overwritten by the last one,
    // as their order carries no meaning.
    if (it == _pairs.end()) return;
    if (--it->count > 0) return;
    *it = _pairs.back();
    _pairs.pop_back();
    _events.push_back({a, b, false});
  }
}

namespace {
// Tells the behaviours of `self`'s object, and of its body's object when that is another one.
// A handler may free anything at once (a scene loaded from it), so every step asks again.
void Tell(const Ref<Collider2D>& self, const Ref<Collider2D>& other, bool enter) {
  if (!self || !other) return;
  Rigidbody2D* rb = self->attachedRigidbody();
  Ref<GameObject> object(&self->gameObject());
  // Worked out before the first handler runs, since that handler may detach the collider from its
  // body.
  Ref<GameObject> bodyObject(rb && &rb->gameObject() != object.Get() ? &rb->gameObject() : nullptr);
  if (enter)
    Runtime::DispatchTriggerEnter(*object, *other);
  else
    Runtime::DispatchTriggerExit(*object, *other);
  if (!bodyObject || !other) return;
  if (enter)
    Runtime::DispatchTriggerEnter(*bodyObject, *other);
  else
    Runtime::DispatchTriggerExit(*bodyObject, *other);
}
}  // namespace

void Physics2DWorld::Dispatch() {
  // A handler may end or start overlaps (disable, move, destroy): what it causes is told in
  // the next round, within this same dispatch.
  for (int round = 0; round < 4 && !_events.empty(); ++round) {
    // Handlers add to _events while this loop reads the other list, so the loop's iterators stay
    // valid. Swapping also keeps the room of both.
    _dispatching.swap(_events);
    for (Contact& e : _dispatching) {
      Tell(e.a, e.b, e.enter);
      Tell(e.b, e.a, e.enter);
    }
    _dispatching.clear();
  }
}

void Physics2DWorld::Reset() {
  // Pointers are dropped without destroying anything one by one, as freeing the world frees every
  // body and fixture. Components destroyed later then find nothing to undo. No exits are raised,
  // and components that live on must be added again.
  for (Collider2D* c : _colliders) {
    c->_fixtures.clear();
    c->_body = c->_ownBody = nullptr;
    c->_rigidbody = nullptr;
  }
  for (Rigidbody2D* rb : _bodies) rb->_body = nullptr;
  _colliders.clear();
  _bodies.clear();
  _pairs.clear();
  _events.clear();
  _dispatching.clear();
  _world.reset();
  _attachDirty = false;
  steps = 0;
  gravity = {};
}

// ---- The module ---------------------------------------------------------------------------

void Physics2D::Shutdown() {
  Reset();
}
void Physics2D::FixedStep(float dt) {
  Step(dt);
}
void Physics2D::AfterFixedSteps() {
  Interpolate(Runtime::FixedStepFraction());
}

Vector2 Physics2D::Gravity() {
  return Physics2DWorld::Get().gravity;
}
void Physics2D::SetGravity(Vector2 g) {
  Physics2DWorld::Get().gravity = {Sane(g.x, -1e4f, 1e4f, 0), Sane(g.y, -1e4f, 1e4f, 0)};
}

void Physics2D::Step(float dt) {
  Physics2DWorld::Get().Step(dt);
}
void Physics2D::Interpolate(float fraction) {
  Physics2DWorld::Get().Interpolate(fraction);
}

// Drives one whole frame by hand. Interpolation comes after the fixed steps and before the
// updates, so Update reads the blended poses.
void Physics2D::StepFrame(float dt) {
  Time::BeginFrame(dt);
  Runtime::RunStarts();
  Runtime::RunFixedSteps([](float step) { Step(step); });
  Interpolate(Runtime::FixedStepFraction());
  Runtime::RunUpdate();
  Runtime::RunTasks();
  Runtime::RunLateUpdate();
  Runtime::RunEndOfFrameTasks();
  Runtime::EndFrame();
}

namespace {
// Box2D offers each fixture whose box overlaps the searched area; the exact shape test is made
// here. Returning true goes on searching, false ends it.
struct PointQuery final : b2QueryCallback {
  b2Vec2 point;
  Collider2D** out;
  int capacity;
  int found = 0;
  float radius = 0;  // 0: a point
  bool ReportFixture(b2Fixture* f) override {
    auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
    if (!c) return true;
    bool hit;
    if (radius <= 0) {
      hit = f->TestPoint(point);
    } else {
      b2CircleShape circle;
      circle.m_radius = radius;
      b2Transform at;
      at.Set(point, 0);
      hit = b2TestOverlap(f->GetShape(), 0, &circle, 0, f->GetBody()->GetTransform(), at);
    }
    if (!hit) return true;
    // A collider of several fixtures is listed once.
    for (int i = 0; i < found; ++i)
      if (out[i] == c) return true;
    out[found++] = c;
    return found < capacity;
  }
};
}  // namespace

// With a capacity of one the search ends at the first hit, so among overlapping colliders the
// choice follows Box2D's search order.
Collider2D* Physics2D::OverlapPoint(Vector2 point) {
  Collider2D* hit = nullptr;
  OverlapCircle(point, 0, &hit, 1);
  return hit;
}

// Writes at most `capacity` colliders, triggers included, and returns how many; entries past that
// are left as they were. A negative radius counts as a point.
int Physics2D::OverlapCircle(Vector2 center, float radius, Collider2D** out, int capacity) {
  auto& w = Physics2DWorld::Get();
  if (capacity <= 0 || !out || !std::isfinite(center.x) || !std::isfinite(center.y)) return 0;
  if (!std::isfinite(radius)) return 0;
  // Brings in colliders enabled or changed since the last step. A rigidbody moved by code is still
  // found at its old place until the next Step.
  w.Resolve();
  PointQuery q;
  q.point.Set(center.x, center.y);
  q.out = out;
  q.capacity = capacity;
  q.radius = std::max(radius, 0.0f);
  b2AABB box;
  box.lowerBound.Set(center.x - q.radius, center.y - q.radius);
  box.upperBound.Set(center.x + q.radius, center.y + q.radius);
  w.World().QueryAABB(&q, box);
  return q.found;
}

// Starts again from 0 after a Reset.
std::uint64_t Physics2D::StepCount() {
  return Physics2DWorld::Get().steps;
}
int Physics2D::BodyCount() {
  return Physics2DWorld::Get().BodyCount();
}
void Physics2D::Reset() {
  Physics2DWorld::Get().Reset();
}

}  // namespace engine
