// The physics step and the world pass, in steady state:
//   BM_PhysicsStep      one 0.02 s step of a town's worth of physics: a walking explorer, five
//                       kinematic figures pacing, six loose crates, forty walls and houses and
//                       four trigger zones that the walkers keep entering and leaving (so the
//                       contacts are collected and told every few steps)
//   BM_WorldPassRecord  the world pass through a camera: 150 sprites on three layers with mixed
//                       orders, a tiled ground, a 9 x 9 grid mesh whose vertices move every
//                       frame (a figure in the wind), sorted and recorded (no GL)
//                       (timed on the thread's CPU clock)
//   BM_WorldPassFrame   the same with the frame rasterised by the GL driver at 1600 x 900
//                       (timed on the wall clock)
// Counters per iteration:
//   mallocs   heap blocks taken in the counted part, at malloc (see MissionBench.cpp); for the
//             whole frame those are the GL driver's
//   draws     draw calls per frame
//
//   build/kadiro_bench --benchmark_filter='Physics|WorldPass'
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TiledSpriteRenderer.h"

namespace {
using engine::GameObject;
using engine::Vector2;

// Walks to and fro along x between two turns, as a pacing figure does.
class Pacer : public engine::Behaviour {
 public:
  float speed = 3.2f, left = -6, right = 6;
  void FixedUpdate() override {
    auto* rb = GetComponent<engine::Rigidbody2D>();
    float x = rb->position().x;
    if (x > right) speed = -std::fabs(speed);
    if (x < left) speed = std::fabs(speed);
    rb->SetLinearVelocity({speed, 0});
  }
};

class Ears : public engine::Behaviour {
 public:
  int heard = 0;
  void OnTriggerEnter2D(engine::Collider2D&) override { ++heard; }
  void OnTriggerExit2D(engine::Collider2D&) override { ++heard; }
};

GameObject* Walker(const char* name, Vector2 at, engine::RigidbodyType2D type, float speed) {
  auto* g = GameObject::Create(name);
  g->transform().localPosition = {at.x, at.y, 0};
  auto* rb = g->AddComponent<engine::Rigidbody2D>();
  rb->bodyType = type;
  rb->gravityScale = 0;
  rb->freezeRotation = true;
  rb->interpolation = engine::RigidbodyInterpolation2D::Interpolate;
  g->AddComponent<engine::CircleCollider2D>()->radius = 0.3f;
  g->AddComponent<Pacer>()->speed = speed;
  g->AddComponent<Ears>();
  return g;
}

void BuildTown() {
  engine::SceneManager::UnloadAll();
  engine::Physics2D::Reset();
  engine::SceneManager::LoadEmpty("Bench");
  Walker("Explorer", {0, 0}, engine::RigidbodyType2D::Dynamic, 3.2f);
  for (int i = 0; i < 5; ++i)
    Walker("Figure", {-4.0f + 2 * i, 2.0f + i}, engine::RigidbodyType2D::Kinematic,
           1.0f + 0.3f * i);
  for (int i = 0; i < 6; ++i) {
    auto* g = GameObject::Create("Crate");
    g->transform().localPosition = {-5.0f + 2 * i, -1.5f, 0};
    auto* rb = g->AddComponent<engine::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->linearDamping = 2;
    g->AddComponent<engine::BoxCollider2D>()->size = {0.6f, 0.6f};
  }
  for (int i = 0; i < 40; ++i) {
    auto* g = GameObject::Create("Wall");
    g->transform().localPosition = {-20.0f + i, (i % 2) ? 8.0f : -8.0f, 0};
    g->AddComponent<engine::BoxCollider2D>()->size = {0.9f, 1.5f};
  }
  for (int i = 0; i < 4; ++i) {
    auto* g = GameObject::Create("Zone");
    g->transform().localPosition = {-4.5f + 3 * i, 0, 0};
    auto* c = g->AddComponent<engine::BoxCollider2D>();
    c->size = {1, 8};
    c->isTrigger = true;
    g->AddComponent<Ears>();
  }
}

void BM_PhysicsStep(benchmark::State& state) {
  engine::Log::SetEcho(false);
  BuildTown();
  // Starts, then long enough that every list has grown to what the walks need.
  for (int i = 0; i < 600; ++i) engine::Physics2D::StepFrame(1.0f / 60.0f);
  std::uint64_t mallocs = 0;
  for (auto _ : state) {
    const std::uint64_t m0 = kadiro::bench::MallocCount();
    // One frame's worth of game time: one step, with the walkers' FixedUpdate before it.
    engine::Time::BeginFrame(0.02f);
    engine::Runtime::RunFixedSteps([](float dt) { engine::Physics2D::Step(dt); });
    mallocs += kadiro::bench::MallocCount() - m0;
  }
  state.counters["mallocs"] =
      benchmark::Counter(static_cast<double>(mallocs), benchmark::Counter::kAvgIterations);
  state.counters["bodies"] = engine::Physics2D::BodyCount();
  engine::SceneManager::UnloadAll();
  engine::Physics2D::Reset();
}
BENCHMARK(BM_PhysicsStep);

struct WorldScene {
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<engine::Vector3> rest, moved;
};

WorldScene BuildWorld() {
  engine::SceneManager::UnloadAll();
  engine::SceneManager::LoadEmpty("Bench");
  engine::SortingLayers::Define({"Background", "Default", "Foreground"});
  auto* cam = GameObject::Create("Camera")->AddComponent<engine::Camera>();
  cam->orthographicSize = 5.4f;
  auto ground = GameObject::Create("Ground")->AddComponent<engine::TiledSpriteRenderer>();
  ground->sprite = engine::Sprite::Load("Art/ui/round");
  ground->size = {20, 11};
  ground->sortingLayerName = "Background";
  auto sprite = engine::Sprite::Load("Art/ui/round");
  const char* layers[] = {"Background", "Default", "Foreground"};
  for (int i = 0; i < 150; ++i) {
    auto* g = GameObject::Create("Prop");
    g->transform().localPosition = {-9.0f + (i % 15) * 1.2f, -5.0f + (i / 15) * 1.0f, 0};
    auto* sr = g->AddComponent<engine::SpriteRenderer>();
    sr->sprite = sprite;
    sr->sortingLayerName = layers[i % 3];
    sr->sortingOrder = (i * 37) % 11 - 5;
  }
  WorldScene w;
  w.mesh = std::make_shared<engine::Mesh>();
  const int n = 9;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      w.mesh->vertices.push_back({x / (n - 1.0f) * 2 - 1, y / (n - 1.0f) * 3, 0});
      w.mesh->uv.push_back({x / (n - 1.0f), y / (n - 1.0f)});
    }
  for (int y = 0; y + 1 < n; ++y)
    for (int x = 0; x + 1 < n; ++x) {
      int i = y * n + x;
      w.mesh->triangles.insert(w.mesh->triangles.end(), {i, i + 1, i + n + 1, i, i + n + 1, i + n});
    }
  w.mesh->RecalculateBounds();
  w.mesh->ExpandBounds(0.5f, 0);
  w.rest = w.mesh->vertices;
  w.moved = w.rest;
  auto* palm = GameObject::Create("Palm");
  palm->AddComponent<engine::MeshFilter>()->mesh = w.mesh;
  auto* mr = palm->AddComponent<engine::MeshRenderer>();
  mr->material = std::make_shared<engine::Material>();
  mr->material->mainTexture = sprite->texture;
  return w;
}

// The figure sways: every vertex moves with its height, as the wind moves a palm.
void Sway(WorldScene& w, float t) {
  for (size_t i = 0; i < w.rest.size(); ++i) {
    float h = w.rest[i].y / 3;
    w.moved[i] = {w.rest[i].x + 0.2f * h * h * std::sin(t * 2 + h), w.rest[i].y, 0};
  }
  w.mesh->UpdatePositions(w.moved.data(), w.moved.size());
}

// The recorded pass is timed on this thread's own clock: the GL driver's threads still
// rasterise the frame before it on the other cores, and on a shared machine the wall clock
// would time them too. The whole frame is timed on the wall clock.
using kadiro::bench::ThreadSeconds;
using kadiro::bench::WallSeconds;

void WorldPass(benchmark::State& state, bool rasterise) {
  engine::Renderer& r = kadiro::bench::OffscreenTarget();
  WorldScene w = BuildWorld();
  float t = 0;
  for (int i = 0; i < 30; ++i) {
    Sway(w, t += 1 / 60.0f);
    r.RenderFrame();
    r.FinishFrame();
  }
  std::uint64_t mallocs = 0;
  for (auto _ : state) {
    const double t0 = rasterise ? WallSeconds() : ThreadSeconds();
    const std::uint64_t m0 = kadiro::bench::MallocCount();
    Sway(w, t += 1 / 60.0f);
    r.RenderFrame();
    if (rasterise) r.FinishFrame();
    mallocs += kadiro::bench::MallocCount() - m0;
    state.SetIterationTime((rasterise ? WallSeconds() : ThreadSeconds()) - t0);
    // A recorded frame is finished outside the measure: it is never drawn.
    if (!rasterise) r.FinishFrame();
  }
  state.counters["mallocs"] =
      benchmark::Counter(static_cast<double>(mallocs), benchmark::Counter::kAvgIterations);
  state.counters["draws"] = r.DrawCallsLastFrame();
  engine::SceneManager::UnloadAll();
  engine::SortingLayers::Define({});
}
void BM_WorldPassRecord(benchmark::State& state) {
  WorldPass(state, false);
}
void BM_WorldPassFrame(benchmark::State& state) {
  WorldPass(state, true);
}
BENCHMARK(BM_WorldPassRecord)->UseManualTime();
BENCHMARK(BM_WorldPassFrame)->UseManualTime();

}  // namespace
