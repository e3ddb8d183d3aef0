#include "game/menus/MapButton.h"

#include <gtest/gtest.h>

#include "MenuTestSupport.h"
#include "engine/ui/Canvas.h"
#include "game/missions/MissionScreen.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::test {
namespace {

using game::MapButton;
using game::PlayerController2D;
using game::missions::MissionScreen;

class MapButtonTest : public MenuTest {
 protected:
  // A station in miniature: a canvas with the mission card, an explorer and the map button.
  void SetUp() override {
    MenuTest::SetUp();
    auto* ui = engine::GameObject::Create("UI");
    ui->AddComponent<engine::RectTransform>();
    ui->AddComponent<engine::Canvas>();
    auto* missions = engine::GameObject::Create("MissionScreen", ui);
    UiKitStretch(missions->AddComponent<engine::RectTransform>());
    missions->AddComponent<MissionScreen>();
    explorer = engine::GameObject::Create("Explorer")->AddComponent<PlayerController2D>();
    auto* b = engine::GameObject::Create("MapButton", ui);
    b->AddComponent<engine::RectTransform>();
    button = b->AddComponent<engine::Button>();
    map = b->AddComponent<MapButton>();
    Frames(2);
  }
  static void UiKitStretch(engine::RectTransform* rt) { game::missions::UiKit::Stretch(rt); }
  static bool Leaving() {
    return engine::SceneManager::LoadPending() &&
           engine::SceneManager::PendingName() == MainMenu::SceneName;
  }
  // Presses F for one frame and tells whether that asked for the map (the load itself is
  // kept from happening so the station stays for the next case).
  bool PressF() {
    MainMenu::OpenMapNext = false;
    engine::Input::BeginFrame();
    engine::Input::SetKey(engine::Key::F, true);
    map->Update();
    engine::Input::SetKey(engine::Key::F, false);
    const bool asked = MainMenu::OpenMapNext;
    MainMenu::OpenMapNext = false;
    return asked;
  }

  PlayerController2D* explorer = nullptr;
  engine::Button* button = nullptr;
  MapButton* map = nullptr;
};

TEST_F(MapButtonTest, TheKeyWaitsWhileTheExplorerIsHeldButTheButtonAlwaysGoes) {
  struct Case {
    const char* what;
    bool locked, mission;
    bool keyGoes;
  } cases[] = {
      {"free", false, false, true},
      {"explorer held", true, false, false},
      {"mission card open", false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    explorer->InputLocked = c.locked;
    if (c.mission) MissionScreen::Begin("01", nullptr);
    EXPECT_EQ(map->Blocked(), !c.keyGoes);
    EXPECT_EQ(PressF(), c.keyGoes);
    MainMenu::OpenMapNext = false;
    button->Press();
    EXPECT_TRUE(MainMenu::OpenMapNext);
    EXPECT_TRUE(Leaving());
    MissionScreen::CloseIfOpen();
    MainMenu::OpenMapNext = false;
  }
  // And the press really arrives on the map.
  Frames(3);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
}

}  // namespace
}  // namespace kadiro::test
