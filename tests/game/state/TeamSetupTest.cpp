/*
 * Drives the team setup card through a running UI: a case opens it with Team::ShowSetup, or lets a
 * co-op station open it, then reads and presses nodes found under UI/TeamSetup. What the card
 * shows comes from engine::Prefs, and pressing Go writes back there, so cases and table rows
 * depend on the store's state when the card opens. While the card is up the explorer's input is
 * locked, and Go is what releases it and runs the caller's action.
 */
#include <gtest/gtest.h>

#include "../world/WorldTestSupport.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "game/content/UiText.h"
#include "game/menus/ScreenName.h"
#include "game/state/Progress.h"
#include "game/state/StationInfo.h"
#include "game/state/Team.h"
#include "game/ui/UiKit.h"
#include "game/world/Interactable.h"

namespace kadiro::test {
namespace {

using game::Team;
using game::missions::UiText;
using Names = std::vector<std::string>;

class TeamSetupTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    ui = UiRoot();
  }
  // Looked up afresh on each call, because the card goes away on closing and a later ShowSetup
  // builds another. Gives null when there is no such node.
  static engine::GameObject* Node(const std::string& path) {
    return engine::GameObject::Find("UI/TeamSetup/" + path);
  }
  // Also reaches a field that is not shown, as the Go case needs for Field(3). Callers use the
  // result unchecked, so the card must be open.
  static engine::InputField* Field(int i) {
    auto* names = Node("Card/Names");
    auto* g = names ? names->FindChild("Name" + std::to_string(i)) : nullptr;
    return g ? g->GetComponent<engine::InputField>() : nullptr;
  }
  // A missing node counts as not shown, just like an inactive one.
  static bool Shown(int i) {
    auto* g = Node("Card/Names/Name" + std::to_string(i));
    return g && g->ActiveSelf();
  }
  static int ShownCount() {
    int n = 0;
    for (int i = 0; i < Team::MaxPlayers; ++i) n += Shown(i) ? 1 : 0;
    return n;
  }
  using WorldTest::Press;
  // The using-declaration above keeps the inherited overloads visible; without it this one would
  // hide them and Press(engine::Key::Escape) would not compile. A missing node ends only this
  // helper, not the calling case.
  static void Press(const std::string& path) {
    auto* g = Node(path);
    ASSERT_NE(g, nullptr) << path;
    g->GetComponent<engine::Button>()->Press();
    UiFrame();
  }
  engine::GameObject* ui = nullptr;
};

TEST_F(TeamSetupTest, OpensWithTheStoredTeamAtMostFourAndTheProfileNameForAChildAlone) {
  struct Case {
    const char* team;     // stored "zt_team"
    const char* profile;  // stored "zt_name"
    int players;
    Names fields;  // the first fields' texts
  } cases[] = {
      {"", "", 1, {""}},
      {"", "ليلى", 1, {"ليلى"}},
      {"سامي|ريم", "ليلى", 2, {"سامي", "ريم"}},
      {"a|b|c|d|e|f", "", 4, {"a", "b", "c", "d"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.team);
    // Go stored a team in the previous row; left there, it would win over the profile name in a
    // row that has none.
    engine::Prefs::DeleteAll();
    // An empty column leaves its key absent instead of storing an empty string.
    if (*c.team) engine::Prefs::SetString(Team::Key, c.team);
    if (*c.profile) engine::Prefs::SetString("zt_name", c.profile);
    Team::ShowSetup();
    UiFrame();
    EXPECT_EQ(game::CurrentScreen(), "team");
    EXPECT_EQ(ShownCount(), c.players);
    for (size_t i = 0; i < c.fields.size(); ++i)
      EXPECT_EQ(Field(static_cast<int>(i))->text(), c.fields[i]);
    // The chosen number is the one lit.
    for (int n = 1; n <= Team::MaxPlayers; ++n) {
      auto* img = Node("Card/Counts/C" + std::to_string(n))->GetComponent<engine::Image>();
      // Checks both ways: with two players C2 must have the selected colour and the other buttons
      // must not.
      EXPECT_EQ(img->color == game::missions::UiKit::Selected, n == c.players) << n;
    }
    Press("Card/Go");
    EXPECT_FALSE(Team::SetupOpen());
    UiFrame();
  }
}

TEST_F(TeamSetupTest, GoStoresTrimmedNamesWithTheNumberedTextForABlankOne) {
  bool done = false;
  Team::ShowSetup([&] { done = true; });
  UiFrame();
  EXPECT_TRUE(explorer->InputLocked);
  Press("Card/Counts/C3");
  EXPECT_EQ(ShownCount(), 3);
  // Only blanks, so trimming leaves nothing and the numbered text is stored instead. Fields count
  // from 0 but players from 1, hence the 1 passed to Format below.
  Field(0)->SetText("   ");
  Field(1)->SetText("  سامي ");
  Field(2)->SetText("Ya|cine");  // the store's separator cannot be typed into a name
  EXPECT_EQ(Field(2)->text(), "Yacine");
  Field(3)->SetText("hidden");  // beyond the number chosen: not stored
  EXPECT_FALSE(done);
  Press("Card/Go");
  EXPECT_TRUE(done);
  EXPECT_EQ(Team::Names(), (Names{UiText::Format("team_player_n", 1), "سامي", "Yacine"}));
  // Go must write the store out, not merely set the key in memory.
  EXPECT_FALSE(engine::Prefs::Dirty());
  EXPECT_FALSE(explorer->InputLocked);
  // Interactables are still suppressed here, although the input lock is already released.
  EXPECT_TRUE(game::Interactable::Suppressed());
  UiFrame();
  EXPECT_EQ(engine::GameObject::Find("UI/TeamSetup"), nullptr);
  // Reopened, it shows what was stored.
  Team::ShowSetup();
  UiFrame();
  EXPECT_EQ(ShownCount(), 3);
  EXPECT_EQ(Field(1)->text(), "سامي");
}

TEST_F(TeamSetupTest, OnlyGoClosesIt) {
  Team::ShowSetup();
  UiFrame();
  Press("Card/Counts/C2");
  Press("Card/Counts/C1");
  Press(engine::Key::Escape);
  Press(engine::Key::Return);
  Tap({20, 20});  // on the dim layer around the card
  EXPECT_TRUE(Team::SetupOpen());
  EXPECT_TRUE(explorer->InputLocked);
  // Changing the number of players stores nothing by itself; the key appears only with Go.
  EXPECT_FALSE(engine::Prefs::HasKey(Team::Key));
}

TEST_F(TeamSetupTest, OpenedBeforeTheFirstLayoutTheCardStillShowsAndFits) {
  // The UI root has no size yet (nothing laid out): the card must not be scaled by it.
  engine::UiSystem::SetScreenSize({0, 0});
  Team::ShowSetup();
  // Kept across the change of screen size below: the same card is rescaled, not replaced.
  auto* card = Node("Card")->GetComponent<engine::RectTransform>();
  EXPECT_GT(card->localScale().x, 0);
  // Once the screen has a size the card fits it.
  engine::UiSystem::SetScreenSize({800, 450});
  UiFrames(2);
  EXPECT_GT(card->localScale().x, 0.05f);
  EXPECT_LE(card->localScale().x, 1.0f);
  const auto r = card->ScreenRect();
  EXPECT_GE(r.x, 0);
  // Half a pixel of slack for rounding in the scaled width.
  EXPECT_LE(r.x + r.width, 800.5f);
}

TEST_F(TeamSetupTest, WithoutAUiRootTheDoneActionRunsAtOnce) {
  engine::GameObject::Destroy(ui);
  UiFrame();
  bool done = false;
  Team::ShowSetup([&] { done = true; });
  // The action runs inside ShowSetup, with no frame in between, so a caller waiting on it is not
  // left hanging when no card can be built.
  EXPECT_TRUE(done);
  EXPECT_FALSE(Team::SetupOpen());
  EXPECT_FALSE(explorer->InputLocked);
}

TEST_F(TeamSetupTest, ATeamStationAsksOnlyWhileMissionsRemain) {
  struct Case {
    bool coop;
    bool finished;
    bool asks;
  } cases[] = {{true, false, true}, {true, true, false}, {false, false, false}};
  for (const auto& c : cases) {
    // Traces the rows as 10, 11 and 0: tens for co-op, units for finished.
    SCOPED_TRACE(c.coop * 10 + c.finished);
    engine::Prefs::DeleteAll();
    if (c.finished)
      for (const char* id : {"13", "14", "15"}) game::missions::Progress::Complete(id, 2);
    auto* station = engine::GameObject::Create("Station");
    auto* info = station->AddComponent<game::StationInfo>();
    // Set after AddComponent but before any frame runs, so the station has to read these on a
    // later frame, not while being added.
    info->stationId = "djanet";
    info->coop = c.coop;
    UiFrames(2);
    EXPECT_EQ(Team::SetupOpen(), c.asks);
    // The row that asks leaves its card open; it must be gone before the next row, which expects
    // SetupOpen to be false.
    if (auto* g = engine::GameObject::Find("UI/TeamSetup")) engine::GameObject::Destroy(g);
    engine::GameObject::Destroy(station);
    UiFrames(2);
  }
}

}  // namespace
}  // namespace kadiro::test
