// A station where the child touches nothing: palms sway, coins spin and sand blows, but the
// camera is still, so the ground and everything drawn before the first moving thing come from
// the still picture. Those frames must look exactly as when every call is drawn; a walk moves
// the camera and nothing is taken from the picture.
#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Renderer.h"
#include "game/world/WorldShotFixture.h"  // tests/game/world

namespace kadiro::test {
namespace {

using engine::Key;
using engine::Renderer;

class StillStation : public UiShotTest {
 protected:
  void TearDown() override {
    if (Renderer* r = Renderer::Current()) r->SetStillCache(true);
    engine::Input::Reset();
    UiShotTest::TearDown();
    engine::Physics2D::Reset();
  }
  static void Frames(float seconds) { WalkFrames(seconds, true); }
};

TEST_F(StillStation, FramesFromThePictureLookAsEveryCallDrawn) {
  engine::Physics2D::Reset();
  Open(1600, 900);
  ASSERT_TRUE(engine::SceneManager::LoadNow("Biskra_Prototype"));
  Frames(2);  // the camera settles on the explorer
  Renderer& r = *Renderer::Current();
  Photograph();
  for (int i = 0; i < 3; ++i) {
    Frames(0.1f);
    Picture withPicture = Photograph();
    EXPECT_GT(r.CachedDrawCallsLastFrame(), 0) << "the ground is still";
    r.SetStillCache(false);
    Picture drawn = Photograph();
    r.SetStillCache(true);
    ASSERT_EQ(withPicture.rgba.size(), drawn.rgba.size());
    int differ = 0;
    for (size_t k = 0; k < drawn.rgba.size(); ++k) differ += withPicture.rgba[k] != drawn.rgba[k];
    EXPECT_EQ(differ, 0) << "frame " << i;
  }
  engine::Input::SetKey(Key::Right, true);
  Frames(0.5f);
  Photograph();
  for (int i = 0; i < 3; ++i) {
    Frames(1.0f / 60);
    Photograph();
    EXPECT_EQ(r.CachedDrawCallsLastFrame(), 0) << "walking, frame " << i;
  }
}

}  // namespace
}  // namespace kadiro::test
