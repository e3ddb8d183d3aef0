#include "game/menus/MainMenu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/text/Utf8.h"
#include "game/content/UiText.h"
#include "game/ui/UiKit.h"

namespace kadiro::test {
namespace {

using game::missions::UiKit;
using game::missions::UiText;

// Characters of well-formed UTF-8, or -1 when some byte starts no well-formed sequence.
int CodePoints(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const size_t len = engine::utf8::SequenceLength(s, i);
    if (len == 0) return -1;
    i += len;
  }
  return static_cast<int>(engine::utf8::Count(s));
}

class MainMenuTest : public MenuTest {
 protected:
  TempDir assets;
};

TEST_F(MainMenuTest, PlayAsksForAProfileFirstAndGoesStraightToTheMapOnceThereIsOne) {
  struct Case {
    const char* name;  // stored "zt_name"; "" for none
    const char* after;
    bool hello;
  } cases[] = {{"", "profile", false}, {"ليلى", "map", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Prefs::DeleteAll();
    if (*c.name) engine::Prefs::SetString("zt_name", c.name);
    OpenMenu();
    EXPECT_EQ(Screen(), "start");
    EXPECT_EQ(Node("UI/Page/Hello") != nullptr, c.hello);
    EXPECT_EQ(Node("UI/Page/Buttons/Profile") != nullptr, c.hello);
    if (c.hello) EXPECT_EQ(TextOf("UI/Page/Hello"), UiText::Format("menu_hello", c.name));
    Press("Buttons/Play");
    EXPECT_EQ(Screen(), c.after);
    if (!c.hello) EXPECT_EQ(TextOf("UI/Page/Ok/Label"), UiText::Get("profile_start"));
  }
}

TEST_F(MainMenuTest, ABlankNameIsRefusedWithTheMessageAndNothingIsStored) {
  OpenMenu();
  Press("Buttons/Play");
  // Spaces of every kind a phone keyboard gives are not a name.
  for (const char* blank : {"", "   ", " \t ", "\xC2\xA0\xE3\x80\x80\xE2\x80\x89"}) {
    SCOPED_TRACE(blank);
    auto* f = Node("UI/Page/Name")->GetComponent<engine::InputField>();
    f->SetText(blank);
    Press("Ok");
    EXPECT_EQ(Screen(), "profile");
    EXPECT_EQ(TextOf("UI/Page/Msg"), UiText::Get("profile_need_name"));
    EXPECT_FALSE(engine::Prefs::HasKey("zt_name"));
    EXPECT_FALSE(engine::Prefs::HasKey("zt_character"));
  }
  // The refusal goes once the child starts typing.
  TypeName("س");
  EXPECT_EQ(TextOf("UI/Page/Msg"), "");
}

TEST_F(MainMenuTest, TheNameIsKeptTrimmedAndCutAtEighteenWholeCharacters) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {
      {"  سارة  ", "سارة"},
      {"\xC2\xA0نور الهدى\xE3\x80\x80", "نور الهدى"},  // inner space kept
      // 20 Arabic letters (two bytes each): the 18 first, none split.
      {"أبجدهوزحطيكلمنسعفصقر", "أبجدهوزحطيكلمنسعفص"},
      // Letters of one, two, three and four bytes mixed: counted as characters.
      {"aبc€d😀eفgهiوjيkلmنoپ", "aبc€d😀eفgهiوjيkلmن"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    engine::Prefs::DeleteAll();
    OpenMenu();
    Press("Buttons/Play");
    TypeName(c.typed);
    EXPECT_LE(CodePoints(NameField()), MainMenu::NameLimit);
    Press("Ok");
    const std::string stored = engine::Prefs::GetString("zt_name");
    EXPECT_EQ(stored, c.stored);
    EXPECT_GT(CodePoints(stored), 0);  // well-formed UTF-8
  }
}

TEST_F(MainMenuTest, TheChosenCharacterIsStoredAndAnythingButGirlReadsAsBoy) {
  struct Case {
    const char* stored;  // "" for none
    const char* tap;     // card pressed before confirming, or nullptr
    const char* want;
  } cases[] = {
      {"", nullptr, "boy"},   {"", "Girl", "girl"},      {"girl", nullptr, "girl"},
      {"girl", "Boy", "boy"}, {"robot", nullptr, "boy"}, {"boy", "Girl", "girl"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + " " + (c.tap ? c.tap : "-"));
    engine::Prefs::DeleteAll();
    engine::Prefs::SetString("zt_name", "ليلى");
    if (*c.stored) engine::Prefs::SetString("zt_character", c.stored);
    OpenMenu();
    Press("Buttons/Profile");
    ASSERT_EQ(Screen(), "profile");
    EXPECT_EQ(NameField(), "ليلى");  // the stored name to edit
    EXPECT_EQ(TextOf("UI/Page/Ok/Label"), UiText::Get("profile_save"));
    if (c.tap) Press(c.tap);
    const bool girl = std::string(c.want) == "girl";
    EXPECT_EQ(ColorOf("UI/Page/Girl"), girl ? UiKit::Selected : UiKit::Option);
    EXPECT_EQ(ColorOf("UI/Page/Boy"), girl ? UiKit::Option : UiKit::Selected);
    Press("Ok");
    EXPECT_EQ(engine::Prefs::GetString("zt_character"), c.want);
    EXPECT_EQ(Screen(), "start");  // an edited profile goes back to the start page
  }
}

TEST_F(MainMenuTest, TheProfileIsWrittenToDiskAtOnce) {
  OpenMenu();
  Press("Buttons/Play");
  TypeName("ريم");
  Press("Girl");
  Press("Ok");
  // What a new run would read.
  engine::Prefs::Open(data.path());
  EXPECT_EQ(engine::Prefs::GetString("zt_name"), "ريم");
  EXPECT_EQ(engine::Prefs::GetString("zt_character"), "girl");
}

TEST_F(MainMenuTest, AFirstProfileStartsTheFilmOrWithoutItTheFirstStation) {
  // The film ships with the game: a first profile plays it.
  OpenMenu();
  Press("Buttons/Play");
  TypeName("ريم");
  Press("Ok");
  Frames(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), MainMenu::CinematicScene);

  // Without the film in the game the first station comes straight away.
  engine::SceneManager::UnloadAll();
  ShareAssetsExcept(assets.path(), "Scenes");
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(KADIRO_ASSETS_DIR) / "Scenes"))
    if (e.path().stem() != MainMenu::CinematicScene)
      std::filesystem::copy_file(e.path(), assets.path() / "Scenes" / e.path().filename());
  engine::Resources::SetRoot(assets.path());
  engine::Prefs::DeleteAll();
  OpenMenu();
  Press("Buttons/Play");
  TypeName("ريم");
  Press("Ok");
  Frames(2);
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), MainMenu::Scenes[0]);
}

TEST_F(MainMenuTest, EscapeClosesWhatIsOpenOrGoesBackAndAsksOnlyOnTheStartPage) {
  engine::Prefs::SetString("zt_name", "ليلى");
  OpenMenu();
  struct Step {
    const char* press;  // a button to press first, or nullptr
    const char* before;
    const char* after;  // after Escape
  } steps[] = {
      {nullptr, "start", "quit"},
      {nullptr, "quit", "start"},
      {"Buttons/Play", "map", "start"},
      {"Buttons/Progress", "progress", "start"},
      {"Buttons/Profile", "profile", "start"},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.before);
    if (s.press) Press(s.press);
    EXPECT_EQ(Screen(), s.before);
    Key(engine::Key::Escape);
    EXPECT_EQ(Screen(), s.after);
  }
  // The question's "No" closes it too, and its dim takes every tap meant for the page.
  Key(engine::Key::Escape);
  ASSERT_EQ(Screen(), "quit");
  EXPECT_TRUE(Node("UI/QuitAsk/Dim")->GetComponent<engine::Image>()->raycastTarget);
  Press("UI/QuitAsk/Card/No");
  EXPECT_EQ(Screen(), "start");
  EXPECT_EQ(Node("UI/QuitAsk"), nullptr);
}

TEST_F(MainMenuTest, AStationAsksForTheMapOnceAndTheNextVisitShowsTheStartPage) {
  engine::Prefs::SetString("zt_name", "ليلى");
  OpenMenu();
  EXPECT_EQ(Screen(), "start");
  MainMenu::GoToMap();
  EXPECT_TRUE(MainMenu::OpenMapNext);
  Frames(2);  // the load happens at the end of the frame
  EXPECT_EQ(Screen(), "map");
  EXPECT_FALSE(MainMenu::OpenMapNext);
  Press("Buttons/Home");
  EXPECT_EQ(Screen(), "start");
  ASSERT_TRUE(engine::SceneManager::LoadNow("MainMenu"));
  Frames(2);
  EXPECT_EQ(Screen(), "start");
}

TEST_F(MainMenuTest, TheNameRulesTrimOnlyTheEnds) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"", ""},
      {"\t\n ", ""},
      {" a b ", "a b"},
      {"\xE2\x80\x83زين\xE2\x80\xAF", "زين"},  // em space, narrow no-break space
      {"\xE2\x80\x8B\xEF\xBB\xBF", ""},        // invisible marks alone are no name
      {"\xE2\x80\x8Cمي", "مي"},
      {"\xC2", "\xC2"},  // a broken byte is not read past
  };
  for (const auto& c : cases) EXPECT_EQ(MainMenu::TrimName(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace kadiro::test
