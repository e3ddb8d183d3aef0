#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "support/Fixtures.h"

namespace {
using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::EdgeCollider2D;
using engine::GameObject;
using engine::Physics2D;
using engine::PolygonCollider2D;
using engine::Rect;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vector2;

// Drives its body at a constant velocity every physics step, as a walking controller does.
class Walker : public engine::Behaviour {
 public:
  Vector2 velocity;
  void FixedUpdate() override { GetComponent<Rigidbody2D>()->SetLinearVelocity(velocity); }
};

// Counts what it hears, and may act on it.
class Listener : public engine::Behaviour {
 public:
  int enters = 0, exits = 0;
  std::vector<std::string> others;
  std::function<void(Listener&, Collider2D&)> onEnter;
  void OnTriggerEnter2D(Collider2D& other) override {
    ++enters;
    others.push_back("+" + other.gameObject().Name());
    if (onEnter) onEnter(*this, other);
  }
  void OnTriggerExit2D(Collider2D& other) override {
    ++exits;
    others.push_back("-" + other.gameObject().Name());
  }
};

class PhysicsTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Physics2D::Reset();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Physics2D::Reset();
  }
  static void PhysicsFrames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) Physics2D::StepFrame(dt);
  }
  // A round explorer of radius 0.3 at (x, y), dynamic, walking at `v`.
  static GameObject* Explorer(Vector2 at, Vector2 v, bool interpolate = false) {
    auto* g = GameObject::Create("Explorer");
    g->transform().localPosition = {at.x, at.y, 0};
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    rb->freezeRotation = true;
    if (interpolate) rb->interpolation = engine::RigidbodyInterpolation2D::Interpolate;
    g->AddComponent<CircleCollider2D>()->radius = 0.3f;
    g->AddComponent<Walker>()->velocity = v;
    return g;
  }
};

enum class WallKind { Box, Edge, Polygon };

// A wall whose near face is at x = 3: 0.2 thick (a box, a polygon) or no thickness at all.
GameObject* Wall(WallKind kind) {
  auto* g = GameObject::Create("Wall");
  g->transform().localPosition = {3, 0, 0};
  switch (kind) {
    case WallKind::Box: {
      auto* b = g->AddComponent<BoxCollider2D>();
      b->size = {0.2f, 6};
      b->offset = {0.1f, 0};
      break;
    }
    case WallKind::Edge:
      g->AddComponent<EdgeCollider2D>()->points = {{0, -3}, {0, 3}};
      break;
    case WallKind::Polygon:
      g->AddComponent<PolygonCollider2D>()->points = {{0, -3}, {0.2f, -3}, {0.2f, 3}, {0, 3}};
      break;
  }
  return g;
}

TEST_F(PhysicsTest, ABodyDrivenIntoAWallAtFullSpeedNeverPassesIt) {
  struct Case {
    float speed, dt;
    WallKind wall;
  };
  const Case cases[] = {
      {3.2f, 1 / 60.0f, WallKind::Box},      {3.2f, 1 / 15.0f, WallKind::Box},
      {20.0f, 1 / 60.0f, WallKind::Box},     {20.0f, 1 / 15.0f, WallKind::Box},
      {20.0f, 1 / 15.0f, WallKind::Edge},    {20.0f, 1 / 60.0f, WallKind::Edge},
      {20.0f, 1 / 15.0f, WallKind::Polygon}, {3.2f, 1 / 60.0f, WallKind::Polygon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("speed " + std::to_string(c.speed) + " dt " + std::to_string(c.dt) + " wall " +
                 std::to_string(static_cast<int>(c.wall)));
    engine::SceneManager::LoadEmpty("Walls");
    Wall(c.wall);
    auto* e = Explorer({0, 0}, {c.speed, 0}, true);
    auto* rb = e->GetComponent<Rigidbody2D>();
    float furthest = -1;
    for (int i = 0; i < static_cast<int>(2.0f / c.dt); ++i) {
      Physics2D::StepFrame(c.dt);
      furthest = std::max({furthest, rb->position().x, e->transform().Position().x});
    }
    // The explorer's edge reaches the wall's face and goes no further (Box2D's skin aside).
    EXPECT_LE(furthest + 0.3f, 3.0f + 0.02f);
    EXPECT_GT(furthest + 0.3f, 3.0f - 0.05f) << "it never reached the wall";
  }
}

TEST_F(PhysicsTest, ATriggerEnteredAndLeftRaisesOneEnterAndOneExitOnBothSides) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> shape;
  };
  const Case cases[] = {
      {"box",
       [](GameObject& g) {
         g.AddComponent<BoxCollider2D>()->size = {1, 1};
       }},
      {"circle", [](GameObject& g) { g.AddComponent<CircleCollider2D>()->radius = 0.5f; }},
      // An L cut into several convex pieces, crossed through two of them: still one overlap.
      {"L outline",
       [](GameObject& g) {
         g.AddComponent<PolygonCollider2D>()->points = {
             {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0}, {0, 0}, {0, 0.5f}, {-0.5f, 0.5f}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneManager::LoadEmpty("Triggers");
    auto* zone = GameObject::Create("Zone");
    zone->transform().localPosition = {2, 0, 0};
    c.shape(*zone);
    for (auto* col : zone->GetComponents<Collider2D>()) col->isTrigger = true;
    auto* zoneEars = zone->AddComponent<Listener>();
    auto* e = Explorer({0, -0.2f}, {4, 0});
    auto* walkerEars = e->AddComponent<Listener>();
    PhysicsFrames(90);  // 1.5 s: from x 0 to 6, through the zone and out
    EXPECT_GT(e->transform().Position().x, 4.5f) << "a trigger must stop nothing";
    EXPECT_EQ(zoneEars->others, (std::vector<std::string>{"+Explorer", "-Explorer"}));
    EXPECT_EQ(walkerEars->others, (std::vector<std::string>{"+Zone", "-Zone"}));
  }
}

TEST_F(PhysicsTest, HandlersMayDestroyDisableOrUnloadDuringTheDispatch) {
  struct Case {
    const char* name;
    std::function<void(Listener&, Collider2D&)> act;
    // The other zone, entered in the same step, hears its enter either way; then whether the
    // explorer is still inside it by what it heard (an exit follows when the explorer left).
    int secondZoneInside;
  };
  const Case cases[] = {
      {"destroys its own object",
       [](Listener& l, Collider2D&) { GameObject::Destroy(&l.gameObject()); }, 1},
      {"disables the other's collider",
       [](Listener&, Collider2D& other) { other.SetEnabled(false); }, 0},
      {"deactivates both",
       [](Listener& l, Collider2D& other) {
         other.gameObject().SetActive(false);
         l.gameObject().SetActive(false);
       },
       0},
      {"unloads the whole scene",
       [](Listener&, Collider2D&) { engine::SceneManager::LoadEmpty("Elsewhere"); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneManager::LoadEmpty("Dispatch");
    std::vector<engine::Ref<Listener>> zones;
    for (const char* name : {"ZoneA", "ZoneB"}) {
      auto* z = GameObject::Create(name);
      z->transform().localPosition = {1, 0, 0};
      auto* box = z->AddComponent<BoxCollider2D>();
      box->isTrigger = true;
      zones.emplace_back(z->AddComponent<Listener>());
    }
    zones[0]->onEnter = c.act;
    Explorer({0, 0}, {3, 0});
    PhysicsFrames(30);
    if (zones[1]) {
      EXPECT_EQ(zones[1]->enters, 1);
      EXPECT_EQ(zones[1]->enters - zones[1]->exits, c.secondZoneInside);
    }
    for (const auto& line : engine::Log::Lines())
      EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  }
}

TEST_F(PhysicsTest, AColliderDisabledAtRunTimeLetsTheBodyThroughAndBackOnStopsItAgain) {
  auto* wall = Wall(WallKind::Box);
  auto* e = Explorer({0, 0}, {3.2f, 0});
  PhysicsFrames(90);
  EXPECT_NEAR(e->transform().Position().x, 2.7f, 0.02f);
  wall->GetComponent<BoxCollider2D>()->SetEnabled(false);  // the gate opens
  PhysicsFrames(60);
  EXPECT_GT(e->transform().Position().x, 4.5f);
  // Walking back into a wall that closed again.
  wall->GetComponent<BoxCollider2D>()->SetEnabled(true);
  e->GetComponent<Walker>()->velocity = {-3.2f, 0};
  PhysicsFrames(60);
  EXPECT_NEAR(e->transform().Position().x, 3.2f + 0.3f, 0.02f);
}

TEST_F(PhysicsTest, AnInterpolatingBodyIsDrawnBetweenItsLastTwoSteps) {
  auto* e = Explorer({0, 0}, {1, 0}, true);
  auto* rb = e->GetComponent<Rigidbody2D>();
  rb->SetLinearVelocity({1, 0});
  e->GetComponent<Walker>()->SetEnabled(false);
  Physics2D::Step(0.02f);
  Physics2D::Step(0.02f);
  EXPECT_NEAR(rb->position().x, 0.04f, 1e-4f);
  for (float f : {0.0f, 0.25f, 0.5f, 1.0f}) {
    Physics2D::Interpolate(f);
    EXPECT_NEAR(e->transform().Position().x, 0.02f + 0.02f * f, 1e-4f) << "fraction " << f;
    EXPECT_NEAR(rb->position().x, 0.04f, 1e-4f) << "the body itself stays where it was simulated";
  }
  // The drawn pose is not mistaken for a move by code: the next step goes on from the body.
  Physics2D::Step(0.02f);
  EXPECT_NEAR(rb->position().x, 0.06f, 1e-4f);
  // Without interpolation the transform is the body.
  rb->interpolation = engine::RigidbodyInterpolation2D::None;
  Physics2D::Interpolate(0.5f);
  EXPECT_NEAR(e->transform().Position().x, 0.06f, 1e-4f);
}

TEST_F(PhysicsTest, PositionsSetByCodeTeleportButMovePositionMeetsTheWall) {
  Wall(WallKind::Box);
  auto* e = Explorer({0, 0}, {0, 0});
  auto* rb = e->GetComponent<Rigidbody2D>();
  e->GetComponent<Walker>()->SetEnabled(false);
  // A transform moved by code, and SetPosition: the body is there at the next step, past the wall.
  e->transform().localPosition = {5, 1, 0};
  Physics2D::Step(0.02f);
  EXPECT_NEAR(rb->position().x, 5, 1e-4f);
  rb->SetPosition({0, 0});
  EXPECT_NEAR(e->transform().Position().x, 0, 1e-6f);
  // MovePosition sweeps: it stops at the wall's face and gives back the velocity it had.
  rb->SetLinearVelocity({0, 0.5f});
  rb->MovePosition({6, 0});
  Physics2D::Step(0.02f);
  EXPECT_LE(rb->position().x, 2.7f + 0.02f);
  EXPECT_NEAR(rb->linearVelocity().y, 0.5f, 1e-4f);
  EXPECT_NEAR(rb->linearVelocity().x, 0, 1e-4f);
}

TEST_F(PhysicsTest, BodyKindsAndFieldsBehaveAsNamed) {
  Physics2D::SetGravity({0, -10});
  struct Case {
    RigidbodyType2D type;
    float gravityScale;
    bool pushed;  // whether a dynamic body running into it moves it
    float fallAfterOneSecond;
  };
  const Case cases[] = {
      {RigidbodyType2D::Dynamic, 1, true, -5},
      {RigidbodyType2D::Dynamic, 0, true, 0},
      {RigidbodyType2D::Kinematic, 1, false, 0},
      {RigidbodyType2D::Static, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    engine::SceneManager::LoadEmpty("Kinds");
    auto* g = GameObject::Create("Body");
    auto* rb = g->AddComponent<Rigidbody2D>();
    rb->bodyType = c.type;
    rb->gravityScale = c.gravityScale;
    g->AddComponent<BoxCollider2D>();
    PhysicsFrames(50, 0.02f);
    EXPECT_NEAR(g->transform().Position().y, c.fallAfterOneSecond, 0.3f);
    // A heavy body thrown at it from the left, level with it.
    rb->SetPosition({0, 0});
    rb->SetLinearVelocity({0, 0});
    rb->gravityScale = 0;
    auto* ball = Explorer({-2, 0}, {5, 0});
    ball->GetComponent<Rigidbody2D>()->gravityScale = 0;
    ball->GetComponent<Rigidbody2D>()->mass = 100;
    PhysicsFrames(30, 0.02f);
    EXPECT_EQ(g->transform().Position().x > 0.2f, c.pushed);
  }
  Physics2D::SetGravity({0, 0});
}

TEST_F(PhysicsTest, AFrameRunsAtMostEightStepsHoweverLongItWas) {
  Explorer({0, 0}, {1, 0});
  struct Case {
    float dt;
    std::uint64_t steps;
  };
  // A frame longer than a third of a second is cut to that by the clock.
  for (Case c : {Case{0.1f, 5}, Case{0.2f, 8}, Case{1.0f, 8}}) {
    PhysicsFrames(1, 0.005f);  // spends what the accumulator held
    std::uint64_t before = Physics2D::StepCount();
    PhysicsFrames(1, c.dt);
    EXPECT_LE(Physics2D::StepCount() - before, c.steps);
    EXPECT_GE(Physics2D::StepCount() - before, c.steps - 1);
  }
}

TEST_F(PhysicsTest, SceneFilesCarryBodiesAndShapesAndAbsurdNumbersStayHarmless) {
  nlohmann::json scene = nlohmann::json::parse(R"({"objects": [
    {"name": "Gate", "transform": {"position": [3, 0, 0]}, "components": [
      {"type": "Rigidbody2D", "bodyType": "Kinematic", "interpolation": "Interpolate",
       "collisionDetectionMode": "Continuous", "freezeRotation": true, "gravityScale": 0},
      {"type": "BoxCollider2D", "size": [0.5, 2], "offset": [0, 1], "isTrigger": true},
      {"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [1, 1]], "loop": true},
      {"type": "PolygonCollider2D", "points": [[0, 0], [1e30, 0], [0, -1e30]]},
      {"type": "CircleCollider2D", "radius": -4e38}
    ]},
    {"name": "Far", "transform": {"position": [1e30, -1e30, 0], "rotation": 1e30, "scale": [1e30, 0, 1]},
     "components": [
      {"type": "Rigidbody2D", "mass": -1, "gravityScale": 1e30, "linearDamping": -5},
      {"type": "BoxCollider2D", "size": [1e30, -1e30], "offset": [1e30, 1e30], "edgeRadius": 1e30},
      {"type": "CircleCollider2D", "radius": 1e30, "isTrigger": true}
    ]}]})");
  engine::SceneManager::LoadFromJson(scene, "Fields", "test");
  auto* g = GameObject::Find("Gate");
  ASSERT_NE(g, nullptr);
  auto* rb = g->GetComponent<Rigidbody2D>();
  EXPECT_EQ(rb->bodyType, RigidbodyType2D::Kinematic);
  EXPECT_EQ(rb->interpolation, engine::RigidbodyInterpolation2D::Interpolate);
  EXPECT_EQ(rb->collisionDetectionMode, engine::CollisionDetectionMode2D::Continuous);
  EXPECT_EQ(g->GetComponent<BoxCollider2D>()->size, (Vector2{0.5f, 2}));
  Physics2D::SetGravity({0, -1e30f});
  PhysicsFrames(10);
  Physics2D::SetGravity({0, 0});
  EXPECT_TRUE(g->GetComponent<BoxCollider2D>()->InWorld());
  // The far body was held to where Box2D can still count.
  Vector2 far = GameObject::Find("Far")->GetComponent<Rigidbody2D>()->position();
  EXPECT_TRUE(std::isfinite(far.x) && std::isfinite(far.y));
  EXPECT_TRUE(g->GetComponent<EdgeCollider2D>()->InWorld());
  Rect b = g->GetComponent<BoxCollider2D>()->bounds();
  EXPECT_NEAR(b.Center().y, 1, 0.02f);
  EXPECT_TRUE(g->GetComponent<BoxCollider2D>()->OverlapPoint({3.1f, 1.5f}));
  EXPECT_EQ(Physics2D::OverlapPoint({3.1f, 1.5f}), g->GetComponent<BoxCollider2D>());
  auto dumped = engine::SceneManager::Dump().dump();
  EXPECT_NE(dumped.find("\"Kinematic\""), std::string::npos);
  EXPECT_NE(dumped.find("\"Interpolate\""), std::string::npos);
  // A name the field does not know is refused like any value of the wrong kind.
  engine::Log::Clear();
  scene["objects"][0]["components"][0]["bodyType"] = "Floating";
  engine::SceneManager::LoadFromJson(scene, "Fields", "test");
  EXPECT_EQ(GameObject::Find("Gate")->GetComponent<Rigidbody2D>()->bodyType,
            RigidbodyType2D::Dynamic);
  EXPECT_TRUE(engine::Log::Contains("bodyType"));
}

}  // namespace
