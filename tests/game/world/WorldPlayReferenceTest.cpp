// Biskra's usable things drawn headless and compared with reference pictures (kept at half
// size) at a wide phone's 2340 x 1080 and at 1600 x 900: the offer panel, a giver glowing with
// its tap prompt, the gate closed, opening and open with the explorer in its doorway, and the
// date box open with the key in the air.
//
// To refresh after an intended change of look:
//   KADIRO_UPDATE_REFERENCE=1 ./kadiro_tests --gtest_filter='*WorldPlayReference*'
// then look at tests/reference/world/*.png before committing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics2D.h"
#include "game/state/PlayerState.h"
#include "game/state/Progress.h"
#include "game/ui/UiShotFixture.h"  // tests/game/ui
#include "game/world/DateBoxInteractable.h"
#include "game/world/GateInteractable.h"
#include "game/world/Interactable.h"
#include "game/world/MissionPanel.h"
#include "game/world/PlayerController2D.h"
#include "game/world/WorldCommands.h"

namespace kadiro::test {
namespace {

namespace fs = std::filesystem;
using game::Interactable;
using game::WorldCommands;

// Painted detail averaged down; a moved panel, an unjoined word or a wrong gate picture shows
// as a patch of large differences.
constexpr ReferenceTolerance kTolerance{0.5, 40, 0.003, 2};

class WorldPlayReference : public UiShotTest,
                           public testing::WithParamInterface<std::pair<int, int>> {
 protected:
  void SetUp() override {
    UiShotTest::SetUp();
    Open(GetParam().first, GetParam().second);
    engine::Physics2D::Reset();
    engine::Random::Seed(3);
    ASSERT_TRUE(engine::SceneManager::LoadNow("Biskra_Prototype"));
    Walk(1.0f);
  }
  void TearDown() override {
    engine::SceneManager::UnloadAll();
    engine::Physics2D::Reset();
    UiShotTest::TearDown();
  }

  // Frames of 1/60 s with physics, as the app runs them.
  static void Walk(float seconds) {
    const int n = static_cast<int>(seconds * 60 + 0.5f);
    for (int i = 0; i < n; ++i) {
      engine::UiSystem::BeginFrame();
      engine::Physics2D::StepFrame(1.0f / 60.0f);
      engine::Input::BeginFrame();
    }
  }
  // The explorer beside what it is about to use, so the picture shows both.
  static void Stand(engine::Vector2 at) {
    WorldCommands::PlaceExplorer(at);
    Walk(0.6f);  // past any window a screen left open, the camera settled
  }
  static void Use(const char* name) {
    auto* g = engine::GameObject::Find(name);
    ASSERT_NE(g, nullptr) << name;
    auto* it = g->GetComponent<Interactable>();
    ASSERT_NE(it, nullptr) << name;
    auto* pc = engine::FindObjectOfType<game::PlayerController2D>();
    ASSERT_TRUE(it->Ready()) << name << " explorer at " << (pc ? pc->transform().Position().x : 0)
                             << "," << (pc ? pc->transform().Position().y : 0) << " locked "
                             << (pc && pc->InputLocked) << " suppressed "
                             << Interactable::Suppressed();
    it->Use();
  }
  void ExpectLooksLike(const std::string& name) {
    for (const auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error && line.text.find("MainMenu") == std::string::npos)
        ADD_FAILURE() << line.text;
    const std::string file = name + "_" + std::to_string(GetParam().first) + "x" +
                             std::to_string(GetParam().second) + ".png";
    EXPECT_TRUE(MatchesReference(
        Photograph(), fs::path(KADIRO_SOURCE_DIR) / "tests/reference/world" / file, kTolerance));
  }
};

TEST_P(WorldPlayReference, TheOfferPanel) {
  Stand({-6.4f, -8.4f});
  Use("Giver01");
  Walk(0.5f);
  ASSERT_TRUE(game::MissionPanel::IsOpen());
  ExpectLooksLike("offer");
}

TEST_P(WorldPlayReference, AGiverGlowingWithItsPrompt) {
  Stand({3.0f, 1.2f});
  ExpectLooksLike("giver_ready");
}

TEST_P(WorldPlayReference, TheGateClosedOpeningAndOpen) {
  game::PlayerState::AddKey();
  Stand({1.5f, 3.5f});
  ExpectLooksLike("gate_closed");
  Use("Gate");
  Walk(0.1f);
  ExpectLooksLike("gate_opening");
  Walk(0.5f);
  WorldCommands::PlaceExplorer({0, 3.6f});
  engine::Input::SetKey(engine::Key::Up, true);
  Walk(0.6f);
  engine::Input::SetKey(engine::Key::Up, false);
  Walk(0.3f);
  ASSERT_TRUE(
      engine::GameObject::Find("Gate")->GetComponent<game::GateInteractable>()->HoldsExplorer());
  ExpectLooksLike("gate_open");
}

TEST_P(WorldPlayReference, TheDateBoxOpenWithItsKeyInTheAir) {
  for (const char* id : {"01", "02", "03"}) game::missions::Progress::Complete(id, 3);
  Stand({-3.3f, 1.2f});
  Use("DateBox");
  Walk(0.2f);
  ASSERT_TRUE(
      engine::GameObject::Find("DateBox")->GetComponent<game::DateBoxInteractable>()->Throwing());
  ExpectLooksLike("datebox_open");
}

INSTANTIATE_TEST_SUITE_P(Sizes, WorldPlayReference,
                         testing::Values(std::pair{1600, 900}, std::pair{2340, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.first) + "x" +
                                  std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace kadiro::test
