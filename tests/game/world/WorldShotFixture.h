#pragma once
// Photographs of world scenes compared with their reference pictures: frames stepped with
// physics as the app steps them, a picture named by the window size it was drawn at, and the
// log checked for errors before each comparison.
//
//   class MyTownReference : public WorldShotTest {
//    public:
//     MyTownReference() : WorldShotTest("world") {}
//   };
//   TEST_P(MyTownReference, Looks) {
//     ...load, Walk(1)...
//     ExpectLooksLike("town");  // tests/reference/world/town_1600x900.png
//   }
//   INSTANTIATE_TEST_SUITE_P(Sizes, MyTownReference, WorldShotSizes(), SizeName);
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UiShotFixture.h"  // tests/game/ui

namespace kadiro::test {

// tests/reference/<folder>/<name>_<width>x<height>.png in the source tree.
inline std::filesystem::path ReferenceFile(const char* folder, const std::string& name, int width,
                                           int height) {
  const std::string file =
      name + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png";
  return std::filesystem::path(KADIRO_SOURCE_DIR) / "tests/reference" / folder / file;
}

// Frames of 1/60 s with physics, as the app runs them. With `endInputFrame` each frame also
// ends the input's frame after it, so a key pressed once reads as held, not newly pressed.
inline void WalkFrames(float seconds, bool endInputFrame) {
  const int n = static_cast<int>(seconds * 60 + 0.5f);
  for (int i = 0; i < n; ++i) {
    engine::UiSystem::BeginFrame();
    engine::Physics2D::StepFrame(1.0f / 60.0f);
    if (endInputFrame) engine::Input::BeginFrame();
  }
}

// Each error line in the log is a failure, but those that name `except` (null: none spared).
inline void ExpectNoErrorsLogged(const char* except = nullptr) {
  for (const auto& line : engine::Log::Lines())
    if (line.level == engine::LogLevel::Error &&
        (!except || line.text.find(except) == std::string::npos))
      ADD_FAILURE() << line.text;
}

// The two windows world pages are pictured at: a 16:9 screen and a wide phone.
inline auto WorldShotSizes() {
  return testing::Values(std::pair{1600, 900}, std::pair{2340, 1080});
}

// "1600x900": a case's name for its window size.
inline std::string SizeName(const testing::TestParamInfo<std::pair<int, int>>& info) {
  return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
}

// A case per window size over a world scene, seeded alike every time; the scene and the bodies
// are gone after it.
class WorldShotTest : public UiShotTest, public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  // Pictures are kept under tests/reference/<folder>.
  explicit WorldShotTest(const char* folder) : _folder(folder) {}

  void SetUp() override {
    UiShotTest::SetUp();
    Open(GetParam().first, GetParam().second);
    engine::Physics2D::Reset();
    engine::Random::Seed(3);
  }
  void TearDown() override {
    engine::SceneManager::UnloadAll();
    engine::Physics2D::Reset();
    UiShotTest::TearDown();
  }

  static void Walk(float seconds) { WalkFrames(seconds, true); }

  // The next frame matches the picture `name` at this window size; errors in the log, but those
  // naming the main menu, fail the case.
  void ExpectLooksLike(const std::string& name) {
    ExpectNoErrorsLogged("MainMenu");
    EXPECT_TRUE(MatchesReference(Photograph(),
                                 ReferenceFile(_folder, name, GetParam().first, GetParam().second),
                                 kTolerance));
  }

  // Painted detail averaged down; a moved panel, an unjoined word or a wrong picture shows as a
  // patch of large differences.
  static constexpr ReferenceTolerance kTolerance{0.5, 40, 0.003, 2};

 private:
  const char* _folder;
};

}  // namespace kadiro::test
