/*
 * Turns collider fields into Box2D fixtures and answers questions about them. Enabling or
 * disabling a collider just tells Physics2DWorld, which later calls BuildFixtures with a body and
 * a Placement. Each shape maps its points through Placement::Apply into the body's space, limits
 * them to sizes Box2D can take and passes the result to AddFixture, which collects the fixtures in
 * _fixtures. ShapeHash lets the world notice that a shape's fields have changed since they were
 * built.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {
// Box2D cannot take shapes thinner than its slop, nor coordinates that overflow its bounds.
constexpr float kMinExtent = 0.01f;
constexpr float kMaxExtent = 1e5f;

Vector2 SanePoint(Vector2 p) {
  return {Sane(p.x, -kMaxExtent, kMaxExtent, 0), Sane(p.y, -kMaxExtent, kMaxExtent, 0)};
}

// Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o to
// a. (0,0), (1,0), (0,1) gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Counts a crossing when each segment's ends lie strictly on opposite sides of the other; a mere
// touch or an overlap along one line gives a zero and does not count.
bool SegmentsCross(Vector2 a, Vector2 b, Vector2 c, Vector2 d) {
  float d1 = Cross(c, d, a), d2 = Cross(c, d, b), d3 = Cross(a, b, c), d4 = Cross(a, b, d);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// Cuts a simple outline into triangles (ear clipping); false when it crosses itself.
bool Triangulate(std::vector<Vector2> pts, std::vector<Vector2>& triangles) {
  // Drop repeated neighbours and a closing point equal to the first.
  std::vector<Vector2> p;
  for (Vector2 v : pts)
    if (p.empty() || Vector2::Distance(p.back(), v) > 1e-5f) p.push_back(v);
  while (p.size() > 1 && Vector2::Distance(p.front(), p.back()) <= 1e-5f) p.pop_back();
  const size_t n = p.size();
  if (n < 3) return false;
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      // The first and last edges share corner 0, so they are neighbours like the pairs that j = i
      // + 2 already skips.
      if (i == 0 && j == n - 1) continue;
      if (SegmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  // Twice the signed area. A negative sum means clockwise, and the outline is reversed, because
  // the ear tests below take a positive Cross as a convex corner. (0,0), (0,1), (1,0) sums to -1
  // and is turned round.
  float area = 0;
  for (size_t i = 0; i < n; ++i) area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
  if (area < 0) std::reverse(p.begin(), p.end());
  std::vector<Vector2> rest = p;
  // Each pass takes out one corner, so n - 3 passes are enough; the guard is a ceiling well above
  // that.
  int guard = static_cast<int>(n * n) + 8;
  while (rest.size() > 3 && guard-- > 0) {
    bool cut = false;
    for (size_t i = 0; i < rest.size() && !cut; ++i) {
      Vector2 a = rest[(i + rest.size() - 1) % rest.size()], b = rest[i],
              c = rest[(i + 1) % rest.size()];
      if (Cross(a, b, c) <= 0) continue;  // a reflex or flat corner is no ear
      bool inside = false;
      for (Vector2 q : rest) {
        if (q == a || q == b || q == c) continue;
        // A corner lying exactly on the triangle's edge also blocks the ear.
        if (Cross(a, b, q) >= 0 && Cross(b, c, q) >= 0 && Cross(c, a, q) >= 0) {
          inside = true;
          break;
        }
      }
      if (inside) continue;
      // The ear keeps its counter-clockwise order, and removing b leaves a smaller outline to cut.
      // A square ends up as two triangles, six points.
      triangles.insert(triangles.end(), {a, b, c});
      rest.erase(rest.begin() + static_cast<long>(i));
      cut = true;
    }
    if (!cut) {
      // Only flat corners left: drop one.
      rest.erase(rest.begin());
    }
  }
  if (rest.size() == 3 && Cross(rest[0], rest[1], rest[2]) > 0)
    triangles.insert(triangles.end(), rest.begin(), rest.end());
  return true;
}

// A triangle Box2D can hold: no side shorter than its weld distance and no sliver thinner
// than its slop (its hull would come out with fewer than three corners, which it asserts on).
bool UsableTriangle(const b2Vec2* v) {
  float longest = 0;
  for (int i = 0; i < 3; ++i) {
    float d = b2Distance(v[i], v[(i + 1) % 3]);
    if (d < 2 * b2_linearSlop) return false;
    longest = std::max(longest, d);
  }
  // Twice the area over the longest side is the triangle's smallest height, which is what shows a
  // sliver.
  float twiceArea = std::fabs(b2Cross(v[1] - v[0], v[2] - v[0]));
  return twiceArea / longest > 2 * b2_linearSlop;
}
}  // namespace

// Scale, then turn, then move; another order would skew the shape. (1, 0) with scale (2, 1), a
// turn of 90 degrees and origin (5, 0) lands on (5, 2).
Vector2 Collider2D::Placement::Apply(Vector2 local) const {
  Vector2 s{local.x * scale.x, local.y * scale.y};
  float r = rotation * math::Deg2Rad;
  float c = std::cos(r), sn = std::sin(r);
  return {origin.x + s.x * c - s.y * sn, origin.y + s.x * sn + s.y * c};
}

Collider2D::Collider2D() = default;

// Works after OnDisable has already removed it, since a second removal finds nothing to undo.
Collider2D::~Collider2D() {
  Physics2DWorld::Get().RemoveCollider(*this);
}

// Just lists the collider; its fixtures appear at the next Resolve, before a step or an overlap
// query.
void Collider2D::OnEnable() {
  Physics2DWorld::Get().AddCollider(*this);
}
void Collider2D::OnDisable() {
  Physics2DWorld::Get().RemoveCollider(*this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  return _rigidbody;
}

Rect Collider2D::bounds() const {
  if (_fixtures.empty()) return {};
  // Child 0 is enough: boxes, circles, triangles and single edges have one child each.
  b2AABB box = _fixtures[0]->GetAABB(0);
  for (size_t i = 1; i < _fixtures.size(); ++i) box.Combine(_fixtures[i]->GetAABB(0));
  return Rect::MinMax(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y);
}

// Box2D's edges contain no points, so an EdgeCollider2D answers false everywhere.
bool Collider2D::OverlapPoint(Vector2 point) const {
  b2Vec2 p(point.x, point.y);
  for (b2Fixture* f : _fixtures)
    if (f->TestPoint(p)) return true;
  return false;
}

void Collider2D::AddFixture(b2Body& body, const void* shape) {
  b2FixtureDef def;
  def.shape = static_cast<const b2Shape*>(shape);
  def.isSensor = isTrigger;
  def.density = 0;  // the body's mass is set from its field (Physics2DWorld::ApplyMass)
  def.friction = Sane(friction, 0, 1e3f, 0);
  def.restitution = Sane(bounciness, 0, 1, 0);
  // The way back from a fixture to its collider, read by the contact and overlap code.
  // CreateFixture copies the shape, so callers may pass a local one.
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  _fixtures.push_back(body.CreateFixture(&def));
}

void Collider2D::VisitFields(FieldVisitor& v) {
  v.Field("offset", offset);
  v.Field("isTrigger", isTrigger);
  v.Field("density", density);
  v.Field("friction", friction);
  v.Field("bounciness", bounciness);
}

// ---- Shapes -------------------------------------------------------------------------------

void BoxCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("size", size);
  v.Field("edgeRadius", edgeRadius);
}

// Covers geometry alone: the trigger flag and scale are compared separately, and a change to
// friction or bounciness by itself does not rebuild the fixtures.
std::uint64_t BoxCollider2D::ShapeHash() const {
  FieldHasher h;
  h.Add(offset);
  h.Add(size);
  h.Add(edgeRadius);
  return h.h;
}

void BoxCollider2D::BuildFixtures(b2Body& body, const Placement& place) {
  // Box2D takes half extents: a size of 2 at scale 3 gives 3.
  float hx = Sane(size.x * place.scale.x * 0.5f, kMinExtent, kMaxExtent, 0.5f);
  float hy = Sane(size.y * place.scale.y * 0.5f, kMinExtent, kMaxExtent, 0.5f);
  // Limited before and after the mapping, as scale and origin can carry a fair offset out of
  // range.
  Vector2 c = SanePoint(place.Apply(SanePoint(offset)));
  b2PolygonShape box;
  box.SetAsBox(hx, hy, b2Vec2(c.x, c.y), Sane(place.rotation, -1e6f, 1e6f, 0) * math::Deg2Rad);
  // Added to Box2D's own skin, so the box grows outward with rounded corners. The object's scale
  // does not touch it.
  box.m_radius += Sane(edgeRadius, 0, kMaxExtent, 0);
  AddFixture(body, &box);
}

void CircleCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("radius", radius);
}

std::uint64_t CircleCollider2D::ShapeHash() const {
  FieldHasher h;
  h.Add(offset);
  h.Add(radius);
  return h.h;
}

void CircleCollider2D::BuildFixtures(b2Body& body, const Placement& place) {
  b2CircleShape circle;
  // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (1, 3) gives
  // 1.5.
  circle.m_radius =
      Sane(radius * std::max(place.scale.x, place.scale.y), kMinExtent, kMaxExtent, 0.5f);
  Vector2 c = SanePoint(place.Apply(SanePoint(offset)));
  circle.m_p.Set(c.x, c.y);
  AddFixture(body, &circle);
}

void PolygonCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("points", points);
}

std::uint64_t PolygonCollider2D::ShapeHash() const {
  FieldHasher h;
  h.Add(offset);
  for (Vector2 p : points) h.Add(p);
  return h.h;
}

void PolygonCollider2D::BuildFixtures(b2Body& body, const Placement& place) {
  std::vector<Vector2> outline;
  outline.reserve(points.size());
  for (Vector2 p : points) outline.push_back(SanePoint(place.Apply(SanePoint(p + offset))));
  std::vector<Vector2> tris;
  // The collider then has no fixtures and InWorld() is false. Build still records the hash, so the
  // warning returns on a rebuild rather than at each step.
  if (!Triangulate(outline, tris)) {
    Log::Warning("[Engine] PolygonCollider2D on '" + gameObject().Path() +
                 "' needs three or more points in an outline that does not cross itself");
    return;
  }
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    b2Vec2 v[3] = {
        {tris[i].x, tris[i].y}, {tris[i + 1].x, tris[i + 1].y}, {tris[i + 2].x, tris[i + 2].y}};
    if (!UsableTriangle(v)) continue;
    b2PolygonShape shape;
    shape.Set(v, 3);
    AddFixture(body, &shape);
  }
}

void EdgeCollider2D::VisitFields(FieldVisitor& v) {
  Collider2D::VisitFields(v);
  v.Field("points", points);
  v.Field("loop", loop);
}

std::uint64_t EdgeCollider2D::ShapeHash() const {
  FieldHasher h;
  h.Add(offset);
  for (Vector2 p : points) h.Add(p);
  h.Add(loop);
  return h.h;
}

void EdgeCollider2D::BuildFixtures(b2Body& body, const Placement& place) {
  std::vector<b2Vec2> p;
  p.reserve(points.size() + 1);
  for (Vector2 q : points) {
    Vector2 w = SanePoint(place.Apply(SanePoint(q + offset)));
    b2Vec2 v(w.x, w.y);
    // Points within twice the slop of the last one kept are merged, since Box2D cannot use such
    // short edges.
    if (p.empty() || b2DistanceSquared(p.back(), v) > 4 * b2_linearSlop * b2_linearSlop)
      p.push_back(v);
  }
  // Closing needs three distinct points and an end that is not already on the start. Four corners
  // of a square then give five points and four edges.
  if (loop && p.size() > 2 &&
      b2DistanceSquared(p.back(), p.front()) > 4 * b2_linearSlop * b2_linearSlop)
    p.push_back(p.front());
  if (p.size() < 2) {
    Log::Warning("[Engine] EdgeCollider2D on '" + gameObject().Path() +
                 "' needs two or more distinct points");
    return;
  }
  // Two-sided segments: a chain in this Box2D only stops bodies from one side.
  for (size_t i = 0; i + 1 < p.size(); ++i) {
    b2EdgeShape edge;
    edge.SetTwoSided(p[i], p[i + 1]);
    AddFixture(body, &edge);
  }
}

}  // namespace engine
