// The journey's own pages drawn headless and compared with reference pictures (kept at half
// size) at 1600 x 900 and a wide phone's 2340 x 1080: the four towns after Biskra as they open,
// the travel screen, the team dialog, the chest closed and open, and the certificate for one
// child and for a team.
//
// To refresh after an intended change of look:
//   KADIRO_UPDATE_REFERENCE=1 ./kadiro_tests --gtest_filter='*JourneyReference*'
// then look at tests/reference/journey/*.png before committing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/Display.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/physics/Physics2D.h"
#include "engine/ui/Button.h"
#include "game/menus/TreasureEnding.h"
#include "game/state/Progress.h"
#include "game/state/Team.h"
#include "game/world/PlayerController2D.h"
#include "game/world/StationExit.h"
#include "game/world/WorldCommands.h"
#include "game/world/WorldShotFixture.h"  // tests/game/world

namespace kadiro::test {
namespace {

using game::StationExit;
using game::WorldCommands;

class JourneyReference : public WorldShotTest {
 public:
  JourneyReference() : WorldShotTest("journey") {}

 protected:
  void SetUp() override {
    WorldShotTest::SetUp();
    engine::Prefs::SetString("zt_name", "ليلى");
  }
  static void Finish(std::initializer_list<const char*> tasks) {
    for (const char* id : tasks) game::missions::Progress::Complete(id, 3);
  }
  void OpenTown(const char* scene) {
    ASSERT_TRUE(engine::SceneManager::LoadNow(scene));
    // The towns' pictures show their layout; the drifting air changes with every seed.
    for (const char* air : {"SandStream", "GoldenDust"})
      if (auto* o = engine::GameObject::Find(air)) o->SetActive(false);
    Walk(1.0f);
  }
  // Into the exit of the town, as walking into the open doorway does.
  static void Leave() {
    auto* exit = engine::FindObjectOfType<StationExit>();
    auto* pc = engine::FindObjectOfType<game::PlayerController2D>();
    ASSERT_NE(exit, nullptr);
    ASSERT_NE(pc, nullptr);
    exit->Enter(*pc);
  }
  static void Press(const char* path) {
    auto* g = engine::GameObject::Find(path);
    ASSERT_NE(g, nullptr) << path;
    g->GetComponent<engine::Button>()->Press();
  }
};

TEST_P(JourneyReference, EachTownAfterBiskra) {
  struct Town {
    const char* scene;
    const char* picture;
  } towns[] = {{"Ouargla", "ouargla"},
               {"Bechar", "bechar"},
               {"Tamanrasset", "tamanrasset"},
               {"Djanet", "djanet"}};
  for (const auto& t : towns) {
    SCOPED_TRACE(t.scene);
    OpenTown(t.scene);
    // Djanet first asks who plays: the child alone goes on.
    if (game::Team::SetupOpen()) {
      Press("UI/TeamSetup/Card/Go");
      Walk(0.5f);
    }
    ExpectLooksLike(t.picture);
  }
}

TEST_P(JourneyReference, TheTravelScreenArrived) {
  Finish({"01", "02", "03"});
  OpenTown("Biskra_Prototype");
  Leave();
  Walk(StationExit::StepInTime + StationExit::TravelTime + 0.2f);
  ASSERT_EQ(engine::FindObjectOfType<StationExit>()->CurrentPhase(), StationExit::Phase::Arrived);
  ExpectLooksLike("travel");
}

TEST_P(JourneyReference, TheTeamDialogWithAStoredTeam) {
  game::Team::Save({"ليلى", "ريم", "سامي"});
  OpenTown("Djanet");
  ASSERT_TRUE(game::Team::SetupOpen());
  ExpectLooksLike("team");
}

TEST_P(JourneyReference, TheChestClosedOpenAndTheCertificateForOneAndForATeam) {
  struct Case {
    std::vector<std::string> team;
    const char* picture;
  } cases[] = {{{}, "certificate_solo"}, {{"ليلى", "ريم", "سامي"}, "certificate_team"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    engine::Prefs::DeleteKey(game::Team::Key);
    if (!c.team.empty()) game::Team::Save(c.team);
    Finish({"01", "02", "03", "04", "05", "06", "07", "08", "09", "10", "11", "12", "13", "14"});
    game::missions::Progress::Complete("15", 2);
    OpenTown("Djanet");
    Leave();
    Walk(StationExit::StepInTime + 0.3f);
    auto* ending = game::TreasureEnding::Current();
    ASSERT_NE(ending, nullptr);
    if (c.team.empty()) ExpectLooksLike("chest_closed");
    ending->Open();
    Walk(1.0f);
    if (c.team.empty()) ExpectLooksLike("chest_open");
    Walk(3.8f);
    ASSERT_EQ(ending->CurrentPhase(), game::TreasureEnding::Certificate);
    Walk(0.2f);
    ExpectLooksLike(c.picture);
  }
}

INSTANTIATE_TEST_SUITE_P(Sizes, JourneyReference, WorldShotSizes(), SizeName);

// The same phone's screen known to be 6 inches, where the dialog sets four names two to a row.
class JourneyPhoneReference : public JourneyReference {
 protected:
  void SetUp() override {
    JourneyReference::SetUp();
    engine::Display::SetPixelsPerInch(engine::Display::PixelsPerInchFor(
        {static_cast<float>(GetParam().first), static_cast<float>(GetParam().second)}, 6));
  }
  void TearDown() override {
    engine::Display::SetPixelsPerInch(0);
    JourneyReference::TearDown();
  }
};

TEST_P(JourneyPhoneReference, TheTeamDialogOfFour) {
  game::Team::Save({"ليلى", "ريم", "سامي", "نور"});
  OpenTown("Djanet");
  ASSERT_TRUE(game::Team::SetupOpen());
  ExpectLooksLike("team_6in");
}

INSTANTIATE_TEST_SUITE_P(Phone, JourneyPhoneReference, testing::Values(std::pair{2340, 1080}),
                         SizeName);

}  // namespace
}  // namespace kadiro::test
