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
#include "game/world/DateBoxInteractable.h"
#include "game/world/GateInteractable.h"
#include "game/world/Interactable.h"
#include "game/world/MissionPanel.h"
#include "game/world/PlayerController2D.h"
#include "game/world/WorldCommands.h"
#include "game/world/WorldShotFixture.h"  // tests/game/world

namespace kadiro::test {
namespace {

using game::Interactable;
using game::WorldCommands;

class WorldPlayReference : public WorldShotTest {
 public:
  WorldPlayReference() : WorldShotTest("world") {}

 protected:
  void SetUp() override {
    WorldShotTest::SetUp();
    ASSERT_TRUE(engine::SceneManager::LoadNow("Biskra_Prototype"));
    Walk(1.0f);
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

INSTANTIATE_TEST_SUITE_P(Sizes, WorldPlayReference, WorldShotSizes(), SizeName);

}  // namespace
}  // namespace kadiro::test
