// Biskra drawn headless at 1600 x 900 and on a wide phone's 2340 x 1080, compared with its
// reference pictures (kept at half size): the explorer standing at the town's entrance,
// mid-walk to the right and to the left, and walking past a young palm, behind it going up and
// in front of it coming down. A figure that floats off the ground, a palm drawn over a child
// who is in front of it, or a HUD no longer right to left fails here.
//
// The frames are deterministic: fixed seed and step, figures seeded by their place in the
// scene. To refresh after an intended change of look:
//   KADIRO_UPDATE_REFERENCE=1 ./kadiro_tests --gtest_filter='*BiskraReference*'
// then look at tests/reference/world/*.png before committing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "game/world/PlayerController2D.h"
#include "game/world/WorldCommands.h"
#include "game/world/WorldShotFixture.h"  // tests/game/world
#include "game/world/YSort.h"
#include "support/Fixtures.h"

namespace kadiro::test {
namespace {

using engine::Key;

// The same frame drawn twice does not differ at all; this leaves room for GPU rounding only.
constexpr ReferenceTolerance kTolerance{0.3, 40, 0.001, 2};

struct Pose {
  const char* name;
  float x, y;  // where the explorer is placed, the camera given two seconds to settle
  Key key;     // then held for `seconds` (Key::None: standing)
  float seconds;
  int depth;  // -1: must end behind Palm16, 1: in front of it, 0: no matter
};

const Pose kPoses[] = {
    {"standing", 0, -8.6f, Key::None, 0, 0},
    {"walking_right", -2, -8.6f, Key::Right, 0.45f, 0},
    {"walking_left", 2, -8.6f, Key::Left, 0.45f, 0},
    {"behind_palm", -2.5f, 2.2f, Key::Up, 0.45f, -1},
    {"in_front_of_palm", -2.5f, 4.4f, Key::Down, 0.45f, 1},
};

struct Shot {
  int width, height;
  const Pose* pose;
};

class BiskraReference : public UiShotTest, public ::testing::WithParamInterface<Shot> {
 protected:
  void TearDown() override {
    engine::Input::Reset();
    UiShotTest::TearDown();
    engine::Physics2D::Reset();
  }
  // Frames as the app runs them, physics included.
  static void Walk(float seconds) { WalkFrames(seconds, false); }
};

TEST_P(BiskraReference, MatchesTheReferencePicture) {
  const Pose& pose = *GetParam().pose;
  const auto ref = ReferenceFile("world", pose.name, GetParam().width, GetParam().height);
  engine::Physics2D::Reset();
  Open(GetParam().width, GetParam().height);
  ASSERT_TRUE(engine::SceneManager::LoadNow("Biskra_Prototype"));
  // The poses are pictured without the blowing sand, which has a picture of its own.
  if (auto* sand = engine::GameObject::Find("SandStream")) sand->SetActive(false);
  Walk(0.5f);
  ASSERT_TRUE(game::WorldCommands::PlaceExplorer({pose.x, pose.y}));
  Walk(2);
  if (pose.key != Key::None) {
    engine::Input::SetKey(pose.key, true);
    Walk(pose.seconds);
  }
  auto* explorer = engine::FindObjectOfType<game::PlayerController2D>();
  ASSERT_NE(explorer, nullptr);
  if (pose.key != Key::None) EXPECT_NEAR(explorer->Velocity().Length(), 3.2f, 1e-3f) << "mid-walk";
  if (pose.depth != 0) {
    const auto* palm = engine::GameObject::Find("Palm16");
    ASSERT_NE(palm, nullptr);
    const int me = game::YSort::OrderFor(explorer->transform().Position().y);
    const int it = game::YSort::OrderFor(palm->transform().Position().y);
    if (pose.depth < 0) EXPECT_LT(me, it) << "behind the palm";
    if (pose.depth > 0) EXPECT_GT(me, it) << "in front of the palm";
  }
  Picture frame = Photograph();
  ASSERT_EQ(frame.width, GetParam().width);
  ExpectNoErrorsLogged();
  EXPECT_TRUE(MatchesReference(frame, ref, kTolerance));
}

std::vector<Shot> Shots() {
  std::vector<Shot> out;
  for (const Pose& p : kPoses)
    for (auto [w, h] : {std::pair{1600, 900}, std::pair{2340, 1080}}) out.push_back({w, h, &p});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Poses, BiskraReference, ::testing::ValuesIn(Shots()),
                         [](const ::testing::TestParamInfo<Shot>& i) {
                           return std::string(i.param.pose->name) + "_" +
                                  std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace kadiro::test
