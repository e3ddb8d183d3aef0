/*
 * Plays the ending of the journey under a bare canvas: a chest is tapped, wobbles open and gives
 * way to a certificate that can be saved as a picture. One fixture steps UI frames and reads the
 * page by path, while the other draws a real window, because the picture is written only when a
 * frame ends. Both set the time scale to 0 before letting the animation run, so it has to advance
 * on real time. Names, stars and music level come from the settings store, which a test fills
 * before it asks for them.
 */
#include "game/menus/TreasureEnding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "../../engine/ui/UiTestSupport.h"
#include "../ui/UiShotFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WallClock.h"
#include "engine/io/Prefs.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/content/UiText.h"
#include "game/menus/ScreenName.h"
#include "game/state/Progress.h"
#include "game/state/Team.h"
#include "game/ui/Toast.h"

namespace kadiro::test {
namespace {

using game::TreasureEnding;
using game::missions::Progress;
using game::missions::UiText;

class TreasureEndingTest : public UiTest {
 protected:
  // `Show` needs a parent rectangle, so a canvas object named "UI" is made first; the paths in the
  // helpers below start from that name.
  void SetUp() override {
    UiTest::SetUp();
    ui = engine::GameObject::Create("UI");
    ui->AddComponent<engine::Canvas>();
    uiRect = ui->AddComponent<engine::RectTransform>();
    UiFrame();
  }
  TreasureEnding* Open() {
    auto* t = TreasureEnding::Show(uiRect, nullptr, nullptr);
    UiFrame();
    return t;
  }
  // Steps whole frames of 1/60 s with game time stopped, so an animation tied to scaled time would
  // stand still. Adding 0.5 rounds to the nearest frame: 2.45 s is 147 frames even if the float
  // product lands just under it. The scale stays 0 afterwards.
  static void Real(float seconds) {
    engine::Time::SetTimeScale(0);
    for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5f); ++i) UiFrame(1.0f / 60.0f);
  }
  // Paths are relative to the ending's page. A missing node or label reads as "(none)", which
  // fails a comparison without a crash.
  static std::string TextOf(const std::string& path) {
    auto* g = engine::GameObject::Find("UI/Treasure/Page/" + path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "(none)";
  }
  // The frame after the press lets its effect reach the page before the test looks. Only the node
  // is checked, so `path` must name one that carries a button.
  static void Press(const std::string& path) {
    auto* g = engine::GameObject::Find("UI/Treasure/Page/" + path);
    ASSERT_NE(g, nullptr) << path;
    g->GetComponent<engine::Button>()->Press();
    UiFrame();
  }
  engine::GameObject* ui = nullptr;
  engine::RectTransform* uiRect = nullptr;
};

TEST_F(TreasureEndingTest, TheChestOpensOnceWobblesAndTurnsIntoTheCertificate) {
  auto* t = Open();
  EXPECT_EQ(game::CurrentScreen(), "chest");
  EXPECT_FALSE(engine::Prefs::HasKey(TreasureEnding::FoundKey));
  Press("Chest");
  EXPECT_EQ(game::CurrentScreen(), "chest_open");
  // "Tap" stays on the page and is only switched off, so it must be found and be inactive.
  auto* tap = engine::GameObject::Find("UI/Treasure/Page")->FindChild("Tap");
  ASSERT_NE(tap, nullptr);
  EXPECT_FALSE(tap->ActiveSelf());
  // Written to disk at once: read back from the file.
  engine::Prefs::Open(data.path());
  EXPECT_EQ(engine::Prefs::GetInt(TreasureEnding::FoundKey), 1);
  Real(2.0f);
  t->Open();  // a second tap changes nothing
  EXPECT_EQ(t->CurrentPhase(), TreasureEnding::Opening);
  Real(2.45f);
  EXPECT_EQ(t->CurrentPhase(), TreasureEnding::Opening);
  // The wobble has settled by now: the chest is back at its natural size just before the page
  // changes.
  EXPECT_NEAR(t->ChestScale(), 1, 1e-3f);
  Real(0.1f);
  EXPECT_EQ(game::CurrentScreen(), "certificate");
  // One more frame, so that the chest removed by the change of page is really gone when it is
  // looked up.
  UiFrame();
  EXPECT_EQ(engine::GameObject::Find("UI/Treasure/Page/Chest"), nullptr);
  EXPECT_EQ(TextOf("Certificate/Head"), UiText::Get("cert_title"));
  EXPECT_NE(engine::GameObject::Find("UI/Treasure/Page/Save"), nullptr);
  EXPECT_NE(engine::GameObject::Find("UI/Treasure/Page/Map"), nullptr);
}

// A saved team takes precedence over the profile's name, and with neither the line falls back to
// the default player text. Team names keep their order and are joined by a spaced Arabic comma.
TEST_F(TreasureEndingTest, TheCertificateNamesTheChildOrTheWholeTeam) {
  struct Case {
    const char* profile;
    std::vector<std::string> team;
    std::string line;
  } cases[] = {
      {"", {}, UiText::Get("team_player_1")},
      {"ليلى", {}, "ليلى"},
      {"ليلى", {"سامي", "ريم", "Ali"}, "سامي ، ريم ، Ali"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    engine::Prefs::DeleteAll();
    // An empty profile writes nothing, so that case tests an absent name and not a stored empty
    // one.
    if (*c.profile) engine::Prefs::SetString("zt_name", c.profile);
    if (!c.team.empty()) game::Team::Save(c.team);
    EXPECT_EQ(TreasureEnding::NamesLine(), c.line);
  }
}

TEST_F(TreasureEndingTest, TheStarsAreCountedOverTheWholeJourney) {
  // The shipped journey: fifteen missions, three stars each at most.
  EXPECT_EQ(TreasureEnding::JourneyStars(), (std::pair<std::int32_t, std::int32_t>{0, 45}));
  // First, middle and last missions with different results: 3 + 2 + 1 = 6 of the 15 x 3 = 45
  // possible.
  Progress::Complete("01", 3);
  Progress::Complete("07", 2);
  Progress::Complete("15", 1);
  EXPECT_EQ(TreasureEnding::JourneyStars(), (std::pair<std::int32_t, std::int32_t>{6, 45}));
  auto* t = Open();
  t->Open();
  // Long enough to get past the opening, since the count belongs to the certificate.
  Real(4.6f);
  EXPECT_EQ(TextOf("Certificate/Stars/Count"), "6 / 45");
}

// Date and time parts are padded to fixed width, so 09:05:07 becomes "090507". The rows include a
// leap day and the last second of a year.
TEST_F(TreasureEndingTest, TheFileIsNamedAfterTheLocalClock) {
  struct Row {
    const char* clock;
    const char* file;
  } rows[] = {{"2027-01-01 12:00:00", "Kadiro_Certificate_20270101_120000.png"},
              {"2028-02-29 09:05:07", "Kadiro_Certificate_20280229_090507.png"},
              {"1999-12-31 23:59:59", "Kadiro_Certificate_19991231_235959.png"}};
  for (const auto& r : rows) {
    engine::LocalDateTime at;
    ASSERT_TRUE(engine::WallClock::Parse(r.clock, at)) << r.clock;
    // Holding the clock keeps the second from turning between the two calls below, which must give
    // the same name.
    ASSERT_TRUE(engine::WallClock::Hold(at));
    // Twice in the same second: the same name.
    EXPECT_EQ(TreasureEnding::FileName(engine::WallClock::Now()), r.file);
    EXPECT_EQ(TreasureEnding::FileName(engine::WallClock::Now()), r.file);
  }
}

// Full volume is 0.8 and the middle level scales it by 0.45, giving 0.36; level 0 is silent.
TEST_F(TreasureEndingTest, TheFinaleFollowsTheMusicLevel) {
  struct Row {
    int level;
    float volume;
  } rows[] = {{2, 0.8f}, {1, 0.8f * 0.45f}, {0, 0}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.level);
    // Stored before the ending opens, so the finale starts at this row's level.
    engine::Prefs::SetInt("zt_music_level", r.level);
    auto* t = Open();
    t->Open();
    auto* src = t->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(src, nullptr);
    EXPECT_NEAR(src->volume, r.volume, 1e-4f);
    // Each row shows its own ending. The old one is destroyed and given a frame to go, so two
    // never stand under the same canvas.
    engine::GameObject::Destroy(&t->gameObject());
    UiFrame();
  }
}

// The save as the child makes it: a window drawn, the picture written at the end of the frame.
class TreasureSaveTest : public UiShotTest {
 protected:
  // Brings the ending to its certificate, with a message line ready and the clock held. The toast
  // is wired up before `Show` so that the save has somewhere to report, and the held time decides
  // the file name that `Saved` expects.
  TreasureEnding* Certificate() {
    Open(800, 450);  // a small window: the picture is still large enough to print
    auto* ui = engine::GameObject::Create("UI");
    ui->AddComponent<engine::Canvas>();
    auto* uiRect = ui->AddComponent<engine::RectTransform>();
    // The station's message line, as the station's interface has it.
    auto* toastObject = engine::GameObject::Create("Toast", ui);
    toastObject->AddComponent<engine::RectTransform>();
    group = toastObject->AddComponent<engine::CanvasGroup>();
    auto* labelObject = engine::GameObject::Create("Label", toastObject);
    labelObject->AddComponent<engine::RectTransform>();
    label = labelObject->AddComponent<engine::Text>();
    auto* toast = toastObject->AddComponent<game::missions::Toast>();
    toast->group = group;
    toast->label = label;
    auto* t = TreasureEnding::Show(uiRect, nullptr, nullptr);
    Step(1);
    t->Open();
    engine::Time::SetTimeScale(0);
    // Enough frames to run through the opening; the phase check below confirms it.
    Step(280);
    EXPECT_EQ(t->CurrentPhase(), TreasureEnding::Certificate);
    engine::LocalDateTime at;
    EXPECT_TRUE(engine::WallClock::Parse("2027-01-01 12:00:00", at));
    engine::WallClock::Hold(at);
    return t;
  }
  // Both are null until `Certificate` sets them, and they belong to the scene's objects, not to
  // the fixture.
  engine::CanvasGroup* group = nullptr;
  engine::Text* label = nullptr;
  // Must agree with the time held in `Certificate`: 2027-01-01 12:00:00 gives 20270101_120000.
  std::filesystem::path Saved() const {
    return data.path() / "Kadiro_Certificate_20270101_120000.png";
  }
};

// `SavePng` only asks for the picture. `Photograph` ends the frame and writes it, and the
// following step shows the message, so the order of these calls is what the test is about.
TEST_F(TreasureSaveTest, TheCertificateIsWrittenLargeEnoughToPrintAndOnlyThenSaidSaved) {
  auto* t = Certificate();
  engine::Log::Clear();
  t->SavePng();
  EXPECT_NE(label->text, UiText::Get("cert_saved"));  // not before it is written
  Photograph();                                       // the end of the frame writes it
  Step(1);
  EXPECT_EQ(label->text, UiText::Get("cert_saved"));
  std::ifstream in(Saved(), std::ios::binary);
  ASSERT_TRUE(in.good());
  // The extra parentheses keep this from being parsed as a function declaration.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto tex = engine::Texture::FromMemory(bytes.data(), bytes.size());
  ASSERT_NE(tex, nullptr);
  // Twice the 800 x 450 window in each direction, so the picture isn't simply a copy of the
  // window's pixels.
  EXPECT_EQ(tex->Width(), 1600);
  EXPECT_EQ(tex->Height(), 900);
  // Nothing half-written is left beside it.
  for (const auto& e : std::filesystem::directory_iterator(data.path()))
    EXPECT_EQ(e.path().string().find(".part"), std::string::npos) << e.path();
}

TEST_F(TreasureSaveTest, AMessageOnScreenIsKeptOutOfThePicture) {
  auto* t = Certificate();
  // Shown for 10 s, so it is still up when the save begins and can't have faded by itself.
  game::missions::Toast::Show("a message of a moment ago", 10);
  Step(30);
  // The message must be fully visible first, otherwise the zero after `SavePng` would prove
  // nothing.
  ASSERT_FLOAT_EQ(group->alpha, 1);
  t->SavePng();
  EXPECT_FLOAT_EQ(group->alpha, 0);  // gone before the frame that is written is drawn
  // Only the group's alpha hides the message; its text is untouched until the save reports.
  EXPECT_EQ(label->text, "a message of a moment ago");
  Photograph();
  Step(30);
  // Once the picture is written, the line comes back into view with the result of the save.
  EXPECT_EQ(label->text, UiText::Get("cert_saved"));
  EXPECT_FLOAT_EQ(group->alpha, 1);
}

TEST_F(TreasureSaveTest, APictureThatCannotBeWrittenIsSaidSo) {
  auto* t = Certificate();
  // A file can't replace a folder of the same name, which makes the write fail. This works only
  // because the held clock makes the name known beforehand.
  std::filesystem::create_directories(Saved());  // the name is taken by a folder
  // Emptied so that the line found below can only come from this save.
  engine::Log::Clear();
  t->SavePng();
  Photograph();
  Step(1);
  // The failure reaches both the child, through the message line, and the log.
  EXPECT_EQ(label->text, UiText::Get("cert_not_saved"));
  EXPECT_TRUE(engine::Log::Contains("[Kadiro] The certificate could not be saved"));
}

}  // namespace
}  // namespace kadiro::test
