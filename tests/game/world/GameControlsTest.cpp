/*
 * Checks the controls that lie over a station: the settings overlay, the leave question, the
 * Escape key and the on-screen use button. Each test loads a small station built as JSON, waits
 * until the controls have attached themselves to its HUD, then works them and reads the current
 * screen, the texts and the explorer's InputLocked flag. That flag is shared with the mission card
 * and panels, so several tests follow who set it and who may clear it. Music and voice choices go
 * through the stored preferences.
 */
#include "game/world/GameControls.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "../menus/MenuTestSupport.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Canvas.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/UiText.h"
#include "game/menus/ScreenName.h"
#include "game/missions/MissionScreen.h"
#include "game/world/Hud.h"
#include "game/world/Interactable.h"
#include "game/world/MissionPanel.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::test {
namespace {

using game::GameControls;
using game::Hud;
using game::Interactable;
using game::PlayerController2D;
using game::missions::MissionScreen;
using game::missions::UiText;

// A thing to use that counts its uses.
class Lever final : public Interactable {
 public:
  int uses = 0;
  void VisitFields(engine::FieldVisitor& v) override { Interactable::VisitFields(v); }

 protected:
  void OnInteract() override { ++uses; }
};

// A station in miniature: a canvas with a HUD band along its top, the mission card, an
// explorer at the origin, a music player and a toast.
nlohmann::json Station(bool withHud = true, int canvasW = 1920, int canvasH = 1080) {
  nlohmann::json objects = nlohmann::json::array();
  objects.push_back({{"name", "Audio"},
                     {"components",
                      {{{"type", "AudioManager"},
                        {"music", "Music/MUS_Menu"},
                        {"uiClick", "Sfx/SFX_UiClick"},
                        {"fadeIn", 0.1}}}}});
  objects.push_back({{"name", "Explorer"}, {"components", {{{"type", "PlayerController2D"}}}}});
  objects.push_back({{"name", "UI"},
                     {"components",
                      {{{"type", "RectTransform"}},
                       {{"type", "Canvas"},
                        {"referenceResolution", {canvasW, canvasH}},
                        {"matchWidthOrHeight", 0.5}}}}});
  // The controls attach to the Hud object, so leaving it out gives a scene in which Find returns
  // null.
  if (withHud)
    objects.push_back({{"name", "Hud"},
                       {"parent", "UI"},
                       {"components",
                        {{{"type", "RectTransform"},
                          {"anchorMin", {0, 1}},
                          {"anchorMax", {1, 1}},
                          {"pivot", {0.5, 1}},
                          {"sizeDelta", {0, 160}}},
                         {{"type", "Hud"}}}}});
  objects.push_back({{"name", "Panel"},
                     {"parent", "UI"},
                     {"components",
                      {{{"type", "RectTransform"}},
                       {{"type", "CanvasGroup"}, {"alpha", 0}, {"blocksRaycasts", false}},
                       {{"type", "MissionPanel"}, {"group", "UI/Panel"}}}}});
  objects.push_back({{"name", "Missions"},
                     {"parent", "UI"},
                     {"components",
                      {{{"type", "RectTransform"},
                        {"anchorMin", {0, 0}},
                        {"anchorMax", {1, 1}},
                        {"sizeDelta", {0, 0}}},
                       {{"type", "MissionScreen"}}}}});
  return {{"objects", objects}};
}

class GameControlsTest : public MenuTest {
 protected:
  // Loading replaces the former station, so pointers taken from an earlier call are stale
  // afterwards. The result is null when the scene has no HUD. The two frames let the scene start
  // and the controls install before a test looks for them.
  GameControls* OpenStation(bool withHud = true, int w = 1920, int h = 1080) {
    engine::SceneManager::LoadFromJson(Station(withHud, w, h), "Station", "test station");
    Frames(2);
    return GameControls::Find();
  }
  static PlayerController2D* Explorer() {
    return engine::GameObject::Find("Explorer")->GetComponent<PlayerController2D>();
  }
  // The explorer stands at the origin, so x is also the lever's distance from it; 1 is in reach
  // and 5 is not. The frame lets the lever start before a test relies on it.
  static Lever* PlaceLever(float x) {
    auto* g = engine::GameObject::Create("Lever");
    g->transform().localPosition = {x, 0, 0};
    auto* l = g->AddComponent<Lever>();
    Frames(1);
    return l;
  }
  static std::string Question() { return TextOf("UI/Confirm/Card/Question"); }
  static float MusicVolume() {
    return engine::GameObject::Find("Audio/Music")->GetComponent<engine::AudioSource>()->volume;
  }
};

TEST_F(GameControlsTest, EveryHudSceneGetsOneSetAndASceneWithoutAHudNone) {
  GameControls* c = OpenStation();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(&c->gameObject(), engine::GameObject::Find("UI/Hud"));
  auto* gear = Node("UI/Hud/SettingsButton");
  ASSERT_NE(gear, nullptr);
  // Big enough for a child's finger.
  EXPECT_GE(gear->GetComponent<engine::RectTransform>()->sizeDelta.x, 120);
  EXPECT_GE(gear->GetComponent<engine::RectTransform>()->sizeDelta.y, 120);
  GameControls::Install();  // a second notice of the same scene adds nothing
  EXPECT_EQ(engine::GameObject::Find("UI/Hud")->GetComponents<GameControls>().size(), 1u);
  EXPECT_EQ(OpenStation(false), nullptr);
  // The shipped station gets its controls the same way, on its HUD.
  ASSERT_TRUE(engine::SceneManager::LoadNow("Biskra_Prototype"));
  Frames(2);
  GameControls* biskra = GameControls::Find();
  ASSERT_NE(biskra, nullptr);
  EXPECT_NE(engine::GameObject::Find("UI/Hud/SettingsButton"), nullptr);
  ASSERT_NE(biskra->UseButton(), nullptr);
  // The use button hangs on the canvas beside the HUD, not inside it, hence the different parent
  // from the gear.
  EXPECT_EQ(biskra->UseButton()->Parent(), engine::GameObject::Find("UI"));
}

// One Escape closes the settings, the question or the offer panel, and with none of these open it
// asks before leaving. An open mission card is not closed at once but asked about, with its own
// question. When something else holds the explorer, Escape leaves that lock alone and no question
// appears.
TEST_F(GameControlsTest, EscapeClosesWhatIsOpenElseAsksBeforeLeaving) {
  struct Case {
    const char* what;
    void (*setUp)(GameControls*);
    const char* screen;  // after one Escape
    const char* question;
  } cases[] = {
      {"nothing open", [](GameControls*) {}, "confirm", "ask_to_map"},
      {"settings open", [](GameControls* c) { c->OpenSettings(); }, "station", nullptr},
      {"a question open", [](GameControls* c) { c->Ask("q", nullptr); }, "station", nullptr},
      {"mission card open", [](GameControls*) { MissionScreen::Begin("01", nullptr); }, "confirm",
       "ask_leave_mission"},
      {"offer panel open", [](GameControls*) { game::MissionPanel::Open("01", nullptr); },
       "station", nullptr},
      {"explorer held by another screen", [](GameControls*) { Explorer()->InputLocked = true; },
       "station", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GameControls* gc = OpenStation();
    ASSERT_NE(gc, nullptr);
    c.setUp(gc);
    Frame();
    Key(engine::Key::Escape);
    EXPECT_EQ(game::CurrentScreen(), c.screen);
    EXPECT_FALSE(game::MissionPanel::IsOpen());
    if (c.question) EXPECT_EQ(Question(), UiText::Get(c.question));
  }
}

// The question takes the explorer's lock when it opens and gives it back when the second Escape
// closes it, with the scene unchanged. The third Escape opens it anew for the Yes path.
TEST_F(GameControlsTest, EscapeTwiceLeavesNothingOpenAndTheExplorerFree) {
  GameControls* gc = OpenStation();
  Key(engine::Key::Escape);
  EXPECT_EQ(game::CurrentScreen(), "confirm");
  EXPECT_TRUE(Explorer()->InputLocked);
  Key(engine::Key::Escape);
  EXPECT_EQ(game::CurrentScreen(), "station");
  EXPECT_FALSE(gc->ConfirmOpen());
  EXPECT_FALSE(Explorer()->InputLocked);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Station");
  // Yes goes to the map.
  Key(engine::Key::Escape);
  Press("UI/Confirm/Card/Yes");
  Frames(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_EQ(Screen(), "map");
}

// The card set the lock first, so the question must not clear it when answered No; otherwise the
// explorer could walk behind the open card. Yes closes the card but stays in the station, unlike
// Yes with no card, which goes to the map.
TEST_F(GameControlsTest, LeavingAMissionFromTheQuestionLeavesItsLockToTheCard) {
  GameControls* gc = OpenStation();
  MissionScreen::Begin("01", nullptr);
  Frame();
  ASSERT_TRUE(MissionScreen::IsOpen());
  ASSERT_TRUE(Explorer()->InputLocked);  // the card's lock
  // Asked and answered No: the card and its lock stay.
  Key(engine::Key::Escape);
  Press("UI/Confirm/Card/No");
  EXPECT_TRUE(MissionScreen::IsOpen());
  EXPECT_TRUE(Explorer()->InputLocked);
  // Asked and answered Yes: the card closes.
  Key(engine::Key::Escape);
  Press("UI/Confirm/Card/Yes");
  Frames(2);
  EXPECT_FALSE(MissionScreen::IsOpen());
  EXPECT_FALSE(gc->ConfirmOpen());
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Station");
}

// Each press steps down by one and wraps from 0 to 2. With nothing stored the row reads 2. A
// stored 4 shows as 2 and the next press gives 1, while a stored -3 shows as 0 and the next press
// gives 2.
TEST_F(GameControlsTest, TheMusicCyclesTwoOneNoneAndIsHeardAndKept) {
  struct Case {
    int stored;               // -100: nothing stored
    std::vector<int> levels;  // the row's level before and after each press
  } cases[] = {
      {-100, {2, 1, 0, 2}},
      {0, {0, 2, 1}},
      {4, {2, 1}},   // a level past the top reads as the top, never "set_music_4"
      {-3, {0, 2}},  // and one below the bottom as silence
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Prefs outlive a scene load, so the former case's level would otherwise be read here.
    engine::Prefs::DeleteAll();
    if (c.stored != -100) engine::Prefs::SetInt("zt_music_level", c.stored);
    GameControls* gc = OpenStation();
    gc->OpenSettings();
    Frame();
    for (size_t k = 0; k < c.levels.size(); ++k) {
      const int level = c.levels[k];
      if (k > 0) Press("UI/Settings/Card/Row1");
      Frames(12);  // past the fade in
      EXPECT_EQ(TextOf("UI/Settings/Card/Row1/Label"),
                UiText::Get("set_music_" + std::to_string(level)));
      // Before the first press nothing has been chosen, so only the later levels are looked for in
      // the file.
      if (k > 0) {
        engine::Prefs::Open(data.path());  // what the next run reads
        EXPECT_EQ(engine::Prefs::GetInt("zt_music_level"), level);
      }
      if (level == 0)
        EXPECT_EQ(MusicVolume(), 0.0f);
      else
        EXPECT_GT(MusicVolume(), 0.0f);
    }
  }
}

// Row0 flips the voice, Row2 goes to the start page and Row3 closes the overlay. Opening the file
// again after each press shows that the choice was written at once, not only held in memory.
TEST_F(GameControlsTest, TheVoiceRowMutesTheGuideAndTheChoiceIsKept) {
  GameControls* gc = OpenStation();
  gc->OpenSettings();
  Frame();
  EXPECT_EQ(TextOf("UI/Settings/Card/Row0/Label"), UiText::Get("set_voice_on"));
  Press("UI/Settings/Card/Row0");
  EXPECT_EQ(TextOf("UI/Settings/Card/Row0/Label"), UiText::Get("set_voice_off"));
  engine::Prefs::Open(data.path());
  EXPECT_EQ(engine::Prefs::GetInt("zt_voice_muted"), 1);
  EXPECT_TRUE(game::VoiceGuide::Muted());
  Press("UI/Settings/Card/Row0");
  engine::Prefs::Open(data.path());
  EXPECT_EQ(engine::Prefs::GetInt("zt_voice_muted"), 0);
  // Continue closes the overlay and lets the explorer walk again.
  EXPECT_TRUE(Explorer()->InputLocked);
  Press("UI/Settings/Card/Row3");
  Frame();
  EXPECT_FALSE(gc->SettingsOpen());
  EXPECT_FALSE(Explorer()->InputLocked);
  // The start menu row leaves for the start page.
  gc->OpenSettings();
  Frame();
  Press("UI/Settings/Card/Row2");
  Frames(2);
  EXPECT_EQ(Screen(), "start");
}

// The button needs an interactable in reach and no screen open over the station. Settings and the
// mission card each hide it, and after the settings close it is looked for only once the short
// window in which nothing reacts has passed.
TEST_F(GameControlsTest, TheUseButtonShowsOnlyWhileSomethingCanBeUsedAndNothingCovers) {
  GameControls* gc = OpenStation();
  Frames(30);  // past the window the panel opens as it hides at start
  Lever* far = PlaceLever(5);
  auto* use = gc->UseButton();
  ASSERT_NE(use, nullptr);
  Frame();
  EXPECT_FALSE(use->ActiveSelf());
  Lever* near = PlaceLever(1);
  Frame();
  ASSERT_TRUE(use->ActiveSelf());
  Press("UI/UseButton");
  EXPECT_EQ(near->uses, 1);
  EXPECT_EQ(far->uses, 0);
  gc->OpenSettings();
  Frame();
  EXPECT_FALSE(use->ActiveSelf());
  gc->CloseSettings();
  Frames(30);  // past the window after a screen closes
  EXPECT_TRUE(use->ActiveSelf());
  MissionScreen::Begin("01", nullptr);
  Frame();
  EXPECT_FALSE(use->ActiveSelf());
}

// InputLocked is one flag with several holders, so the overlays must remember whether they set it.
// Found already set, it stays set after closing. Set by the overlays, it is shared by settings and
// question and falls only when the last of them closes.
TEST_F(GameControlsTest, OverlaysReleaseOnlyTheirOwnLockAndAGoneHudReleasesIt) {
  GameControls* gc = OpenStation();
  Explorer()->InputLocked = true;  // a panel's
  gc->OpenSettings();
  gc->CloseSettings();
  EXPECT_TRUE(Explorer()->InputLocked);
  Explorer()->InputLocked = false;
  gc->OpenSettings();
  gc->Ask("q", nullptr);
  gc->CloseSettings();
  EXPECT_TRUE(Explorer()->InputLocked);  // the question is still open
  gc->CloseConfirm();
  EXPECT_FALSE(Explorer()->InputLocked);
  // The HUD taken away under an open overlay: the explorer is not left frozen.
  gc->OpenSettings();
  engine::GameObject::Destroy(engine::GameObject::Find("UI/Hud"));
  Frame();
  EXPECT_FALSE(Explorer()->InputLocked);
}

TEST_F(GameControlsTest, ACardShrinksToFitANarrowScreenAndNeverGrows) {
  struct Case {
    int w, h;
    float scale;
  } cases[] = {{800, 1280, 0.76f}, {1920, 1080, 1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.w);
    engine::UiSystem::SetScreenSize({static_cast<float>(c.w), static_cast<float>(c.h)});
    // Canvas and screen get the same size, so the canvas itself does not scale and 0.76 comes from
    // fitting the card to the 800 wide view.
    GameControls* gc = OpenStation(true, c.w, c.h);
    gc->Ask("q", nullptr);
    EXPECT_NEAR(Node("UI/Confirm/Card")->GetComponent<engine::RectTransform>()->localScale().x,
                c.scale, 1e-3);
  }
  // The screen size is held outside the scene, so it is set back for the tests that follow.
  engine::UiSystem::SetScreenSize({0, 0});
}

}  // namespace
}  // namespace kadiro::test
