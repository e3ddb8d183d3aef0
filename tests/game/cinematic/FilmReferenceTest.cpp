// The opening film drawn headless at 1600 x 900 and on a wide phone's 2340 x 1080, for the boy
// and for the girl, compared at six moments with reference pictures kept at half size: the
// hero small on the dune crest, the curious face, the vision of the glowing object, the hand
// closing on it, the determined face, and the run under the title. And Biskra with its sand
// stream blowing across the town.
//
// Deterministic: fixed seed and step. To refresh after an intended change of look:
//   KADIRO_UPDATE_REFERENCE=1 ./kadiro_tests --gtest_filter='*FilmReference*:*SandReference*'
// then look at tests/reference/film/*.png before committing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics2D.h"
#include "game/cinematic/OpeningCinematic.h"
#include "game/world/WorldShotFixture.h"  // tests/game/world
#include "support/Fixtures.h"

namespace kadiro::test {
namespace {

using cinematic::OpeningCinematic;

constexpr ReferenceTolerance kTolerance{0.3, 40, 0.001, 2};

struct Moment {
  const char* name;
  float at;  // seconds into the film
  int shot;  // the director's step then
};

const Moment kMoments[] = {
    {"crest", 6.0f, 1},  {"face", 16.0f, 4},        {"vision", 25.0f, 8},
    {"hand", 30.2f, 12}, {"determined", 33.5f, 14}, {"run_title", 43.5f, 20},
};

struct Shot {
  int width, height;
  const char* hero;
};

class FilmReference : public UiShotTest, public ::testing::WithParamInterface<Shot> {
 protected:
  // Frames of a twentieth of a second, as a headless run at --dt 0.05 steps them.
  static void Play(float seconds) {
    const int n = static_cast<int>(seconds * 20 + 0.5f);
    for (int i = 0; i < n; ++i) {
      engine::UiSystem::BeginFrame();
      engine::Runtime::StepFrame(0.05f);
    }
  }
};

TEST_P(FilmReference, MatchesTheReferencePictures) {
  const Shot& s = GetParam();
  engine::Prefs::SetString("zt_character", s.hero);
  Open(s.width, s.height);
  ASSERT_TRUE(engine::SceneManager::LoadNow("OpeningCinematic"));
  auto* film = OpeningCinematic::Current();
  ASSERT_NE(film, nullptr);
  float now = 0;
  for (const Moment& m : kMoments) {
    SCOPED_TRACE(m.name);
    Play(m.at - now);
    now = m.at;
    EXPECT_EQ(film->Shot(), m.shot);
    EXPECT_TRUE(MatchesReference(
        Photograph(), ReferenceFile("film", std::string(s.hero) + "_" + m.name, s.width, s.height),
        kTolerance));
  }
  ExpectNoErrorsLogged();
}

INSTANTIATE_TEST_SUITE_P(Heroes, FilmReference,
                         ::testing::Values(Shot{1600, 900, "boy"}, Shot{2340, 1080, "boy"},
                                           Shot{1600, 900, "girl"}, Shot{2340, 1080, "girl"}),
                         [](const auto& info) {
                           return std::string(info.param.hero) + "_" +
                                  std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

class SandReference : public UiShotTest, public ::testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void TearDown() override {
    UiShotTest::TearDown();
    engine::Physics2D::Reset();
  }
};

TEST_P(SandReference, BiskraWithItsSandStream) {
  auto [w, h] = GetParam();
  engine::Physics2D::Reset();
  Open(w, h);
  ASSERT_TRUE(engine::SceneManager::LoadNow("Biskra_Prototype"));
  ASSERT_NE(engine::GameObject::Find("SandStream"), nullptr);
  WalkFrames(2, false);
  EXPECT_TRUE(
      MatchesReference(Photograph(), ReferenceFile("film", "biskra_sand", w, h), kTolerance));
}

INSTANTIATE_TEST_SUITE_P(Sizes, SandReference, WorldShotSizes(), SizeName);

}  // namespace
}  // namespace kadiro::test
