// The pages of the start scene drawn headless at a desktop window, a wide phone and a 4:3
// tablet, compared with reference pictures kept at half size. A page that no longer fits, a
// label out of place or Arabic drawn unjoined or left to right fails here.
//
// To draw them again after an intended change of look:
//   KADIRO_UPDATE_REFERENCE=1 ./kadiro_tests --gtest_filter='*MenuReference*'
// then look at tests/reference/menus/*.png before committing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/Display.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/menus/MainMenu.h"
#include "game/ui/UiShotFixture.h"  // tests/game/ui

namespace kadiro::test {
namespace {

namespace fs = std::filesystem;

// Painted pages averaged down to half size: GPU rounding stays far below these; a word moved
// by its own width or a button gone does not.
constexpr ReferenceTolerance kTolerance{0.6, 40, 0.002, 2};

struct Page {
  const char* name;
  const char* scene;
  void (*prepare)();       // the settings store before the scene starts
  const char* buttons[3];  // pressed in order once it has started (nullptr ends)
  const char* typed;       // typed into the name field, or nullptr
};

void NoProgress() {}
void HasName() {
  engine::Prefs::SetString("zt_name", "ليلى");
  engine::Prefs::SetString("zt_character", "girl");
  engine::Prefs::SetInt("zt_coins", 240);
}
void MidJourney() {
  HasName();
  const char* stars[][2] = {{"01", "3"}, {"02", "2"}, {"03", "3"}, {"04", "1"},
                            {"05", "3"}, {"06", "2"}, {"07", "2"}};
  for (auto& s : stars) engine::Prefs::SetInt(std::string("zt_stars_") + s[0], std::stoi(s[1]));
  engine::Prefs::SetInt("zt_badge_biskra", 1);
  engine::Prefs::SetInt("zt_badge_ouargla", 1);
  engine::Prefs::SetInt("zt_err_Calc", 4);
  engine::Prefs::SetInt("zt_err_Data", 2);
}

const Page kPages[] = {
    {"start", "MainMenu", NoProgress, {nullptr}, nullptr},
    {"profile_empty", "MainMenu", NoProgress, {"Page/Buttons/Play", nullptr}, nullptr},
    {"profile_filled", "MainMenu", NoProgress, {"Page/Buttons/Play", "Page/Girl", nullptr}, "سارة"},
    {"map_fresh", "MainMenu", HasName, {"Page/Buttons/Play", nullptr}, nullptr},
    {"map_mid", "MainMenu", MidJourney, {"Page/Buttons/Play", nullptr}, nullptr},
    {"progress", "MainMenu", MidJourney, {"Page/Buttons/Progress", nullptr}, nullptr},
    // The station's controls over Biskra: the settings, and the question Escape asks.
    {"settings", "Biskra_Prototype", HasName, {"Hud/SettingsButton", nullptr}, nullptr},
    {"confirm", "Biskra_Prototype", HasName, {nullptr}, nullptr},
};

struct Size {
  int width, height;
  float inches = 0;  // the screen's diagonal; 0: not known
};
const Size kSizes[] = {{1600, 900}, {2340, 1080}, {2048, 1536}};

std::string SizeName(const Size& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) +
         (s.inches > 0 ? "_" + std::to_string(static_cast<int>(s.inches)) + "in" : "");
}

class MenuReference : public UiShotTest,
                      public ::testing::WithParamInterface<std::tuple<Page, Size>> {
 protected:
  void TearDown() override {
    engine::Display::SetPixelsPerInch(0);
    game::MainMenu::OpenMapNext = false;
    UiShotTest::TearDown();
  }
};

TEST_P(MenuReference, MatchesTheReferencePicture) {
  const auto& [page, size] = GetParam();
  Open(size.width, size.height);
  engine::Display::SetPixelsPerInch(engine::Display::PixelsPerInchFor(
      {static_cast<float>(size.width), static_cast<float>(size.height)}, size.inches));
  page.prepare();
  ASSERT_TRUE(engine::SceneManager::LoadNow(page.scene));
  Step(2);
  for (const char* path : page.buttons) {
    if (!path) break;
    auto* g = engine::GameObject::Find(std::string("UI/") + path);
    ASSERT_NE(g, nullptr) << path;
    g->GetComponent<engine::Button>()->Press();
    Step(1);
  }
  if (page.typed) {
    auto* f = engine::GameObject::Find("UI/Page/Name")->GetComponent<engine::InputField>();
    f->ActivateInputField();
    engine::Input::AddTypedText(page.typed);
    Step(1);
    f->DeactivateInputField();  // no caret in the picture
  }
  if (std::string(page.name) == "confirm") {
    engine::Input::SetKey(engine::Key::Escape, true);
    Step(1);
    engine::Input::BeginFrame();
    engine::Input::SetKey(engine::Key::Escape, false);
  }
  Step(20);
  for (const auto& line : engine::Log::Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
  const fs::path ref = fs::path(KADIRO_SOURCE_DIR) / "tests/reference/menus" /
                       (std::string(page.name) + "_" + SizeName(size) + ".png");
  EXPECT_TRUE(MatchesReference(Photograph(), ref, kTolerance));
}

std::string ShotName(const ::testing::TestParamInfo<std::tuple<Page, Size>>& i) {
  const Page& page = std::get<0>(i.param);
  const Size& size = std::get<1>(i.param);
  return std::string(page.name) + "_" + SizeName(size);
}

INSTANTIATE_TEST_SUITE_P(Pages, MenuReference,
                         ::testing::Combine(::testing::ValuesIn(kPages),
                                            ::testing::ValuesIn(kSizes)),
                         ShotName);
// On a 6-inch phone the map's buttons sit clear of a circle and the settings rows further apart.
INSTANTIATE_TEST_SUITE_P(Phone, MenuReference,
                         ::testing::Combine(::testing::Values(kPages[3], kPages[6]),
                                            ::testing::Values(Size{2340, 1080, 6})),
                         ShotName);

}  // namespace
}  // namespace kadiro::test
