/*
 * Checks where the follow camera aims, how it gets there and how far a parallax layer moves with
 * it. The fixture builds one explorer and one camera rig whose follow component targets that
 * explorer, and the tests place the explorer, run frames and read positions back. Goal gives the
 * aim directly, without a frame, while the glide and the layers need frames to act. The parallax
 * tests switch the follow off so that the camera moves only where they put it.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "game/effects/CinematicParallax.h"
#include "game/world/CameraFollow2D.h"
#include "support/Fixtures.h"

namespace {

using engine::Camera;
using engine::GameObject;
using engine::Rect;
using engine::Vector3;
using kadiro::cinematic::CinematicParallax;
using kadiro::game::CameraFollow2D;

class CameraFollowTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    explorer = GameObject::Create("Explorer");
    auto* rig = GameObject::Create("Camera");
    cam = rig->AddComponent<Camera>();
    // A half height of 5 at 16 to 9 shows 10 by 17.78 units, and the expected aims below rest on
    // these sizes.
    cam->orthographicSize = 5;
    cam->aspect = 16.0f / 9.0f;
    follow = rig->AddComponent<CameraFollow2D>();
    follow->target = explorer;
  }
  void Stand(float x, float y) { explorer->transform().localPosition = {x, y, 0}; }
  GameObject* explorer = nullptr;
  Camera* cam = nullptr;
  CameraFollow2D* follow = nullptr;
};

// The aim is the feet plus 0.8 upward, then held so that the view's edges stay inside the bounds.
// At x 19 the right bound of 20 minus 8.89 gives 11.11, and at y 11.9 the raised 12.7 is held at
// 12 - 5 = 7.
TEST_F(CameraFollowTest, TheAimIsAboveTheFeetAndHeldInsideTheBounds) {
  const float w = 5 * 16.0f / 9.0f;  // half the view's width: 8.89
  struct Case {
    float x, y;
    Rect bounds;
    float aimX, aimY;
  } cases[] = {
      {0, 0, {-20, -12, 40, 24}, 0, 0.8f},
      {19, 0, {-20, -12, 40, 24}, 20 - w, 0.8f},
      {-19, -11.5f, {-20, -12, 40, 24}, -20 + w, -7},
      {3, 11.9f, {-20, -12, 40, 24}, 3, 7},
      // Narrower and lower than the view: aligned to the left and bottom edges.
      {-3, 0, {-4, -2, 8, 6}, -4 + w, 3},
      {3, 1, {-4, -2, 8, 6}, -4 + w, 3},
  };
  for (const auto& c : cases) {
    follow->bounds = c.bounds;
    Stand(c.x, c.y);
    Vector3 g = follow->Goal({});
    EXPECT_NEAR(g.x, c.aimX, 1e-4f) << c.x << "," << c.y;
    EXPECT_NEAR(g.y, c.aimY, 1e-4f) << c.x << "," << c.y;
  }
}

// 1 - 0.6 gives 0.4 across and 1 + 0.8 + 0.4 gives 2.2 up. The z comes from the camera, as the
// explorer stands at z 0.
TEST_F(CameraFollowTest, TheAimLeadsByTheLookAheadAndKeepsItsDepth) {
  cam->transform().localPosition = {0, 0, -10};
  Stand(1, 1);
  Vector3 g = follow->Goal({-0.6f, 0.4f});
  EXPECT_NEAR(g.x, 0.4f, 1e-5f);
  EXPECT_NEAR(g.y, 2.2f, 1e-5f);
  EXPECT_EQ(g.z, -10);
}

TEST_F(CameraFollowTest, WithoutAControllerTheCameraGlidesToRestAboveTheTarget) {
  Stand(2, -1);
  Frames(1);
  Vector3 first = cam->transform().Position();
  EXPECT_GT(first.x, 0);
  EXPECT_LT(first.x, 2);  // a glide, not a jump
  Frames(180);
  Vector3 p = cam->transform().Position();
  EXPECT_NEAR(p.x, 2, 1e-3f);
  EXPECT_NEAR(p.y, -0.2f, 1e-3f);
}

TEST_F(CameraFollowTest, SnappingPutsTheCameraOnItsAimAndForgetsTheGlide) {
  Stand(-6, 2);
  Frames(3);  // gliding: the spring has speed
  Stand(6, 2);
  follow->SnapToTarget();
  Vector3 p = cam->transform().Position();
  EXPECT_NEAR(p.x, 6, 1e-5f);
  EXPECT_NEAR(p.y, 2.8f, 1e-5f);
  Frames(1);  // from rest: the old speed would have carried it back left
  EXPECT_NEAR(cam->transform().Position().x, 6, 1e-4f);
}

TEST_F(CameraFollowTest, NoTargetLeavesTheCameraAlone) {
  follow->target = nullptr;
  cam->transform().localPosition = {3, 4, 0};
  Frames(10);
  EXPECT_EQ(cam->transform().Position(), (Vector3{3, 4, 0}));
  follow->SnapToTarget();
  EXPECT_EQ(cam->transform().Position(), (Vector3{3, 4, 0}));
}

TEST_F(CameraFollowTest, AParallaxLayerTakesItsShareOfTheCamerasMovement) {
  follow->SetEnabled(false);
  struct Case {
    float factor;
    float layerX, layerY;
  } cases[] = {{0.5f, 2, -1}, {0, 0, 0}, {1, 4, -2}, {0.9f, 3.6f, -1.8f}};
  for (const auto& c : cases) {
    cam->transform().localPosition = {10, 10, 0};
    auto* layer = GameObject::Create("Sky");
    layer->transform().localPosition = {1, 2, 5};
    auto* px = layer->AddComponent<CinematicParallax>();
    px->factor = c.factor;
    px->targetCamera = cam;
    // The first frame with a camera records its start, so the move to (14, 8) counts as (4, -2)
    // and a factor of 0.5 shifts the layer by (2, -1).
    Frames(1);
    cam->transform().localPosition = {14, 8, 0};
    Frames(1);
    Vector3 p = layer->transform().Position();
    EXPECT_NEAR(p.x, 1 + c.layerX, 1e-5f) << c.factor;
    EXPECT_NEAR(p.y, 2 + c.layerY, 1e-5f) << c.factor;
    EXPECT_EQ(p.z, 5) << c.factor;
    GameObject::Destroy(layer);
    Frames(1);
  }
}

TEST_F(CameraFollowTest, AParallaxCameraGivenLateIsMeasuredFromThatFrame) {
  follow->SetEnabled(false);
  auto* layer = GameObject::Create("Far");
  layer->transform().localPosition = {0, 0, 0};
  auto* px = layer->AddComponent<CinematicParallax>();
  cam->transform().localPosition = {-5, 0, 0};
  Frames(3);  // no camera yet: the layer stays
  EXPECT_EQ(layer->transform().Position(), (Vector3{0, 0, 0}));
  cam->transform().localPosition = {7, 1, 0};
  px->targetCamera = cam;
  Frames(1);
  EXPECT_EQ(layer->transform().Position(), (Vector3{0, 0, 0}));
  cam->transform().localPosition = {9, 1, 0};
  Frames(1);
  // The camera moved 2 since it was given, and the untouched factor of 0.5 makes that 1.
  EXPECT_NEAR(layer->transform().Position().x, 1, 1e-5f);
}

}  // namespace
