// The map page and the progress page, built from the shipped content (five stations of three
// tasks each, "01".."15" in journey order) and the progress records a case writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MenuTestSupport.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/content/UiText.h"
#include "game/state/Progress.h"
#include "game/ui/UiKit.h"

namespace kadiro::test {
namespace {

using game::missions::Progress;
using game::missions::UiKit;
using game::missions::UiText;

// The expected circle and dash colours, compared exactly. `ColorOf` answers -1 in all four
// channels for a missing circle, so an absent node can't match one of these by accident.
constexpr engine::Color CircleOpen{1, 0.72f, 0.12f, 1};
constexpr engine::Color CircleLocked{0.62f, 0.56f, 0.5f, 1};
constexpr engine::Color DashOpen{0.85f, 0.45f, 0.12f, 1};
constexpr engine::Color DashLocked{0.6f, 0.5f, 0.4f, 0.6f};

// Pads to two digits so the id matches the content's numbering: 4 gives "04", 15 gives "15".
std::string TaskId(int n) {
  return (n < 10 ? "0" : "") + std::to_string(n);
}

// Stars for tasks first..last (journey numbering).
void GiveStars(int first, int last, int stars) {
  // Writes only the star records. Badges are a separate record, so a case can have a finished
  // station that holds no badge.
  for (int n = first; n <= last; ++n) engine::Prefs::SetInt(Progress::StarsKey(TaskId(n)), stars);
}

class MapPageTest : public MenuTest {
 protected:
  // The name has to be stored first: without a profile, Play leads to the profile page and not to
  // the map. Write a case's progress before calling this. The `ASSERT_EQ` ends only this helper,
  // so the calling test runs on after a failure.
  void OpenMap() {
    engine::Prefs::SetString("zt_name", "ليلى");
    OpenMenu();
    Press("Buttons/Play");
    ASSERT_EQ(Screen(), "map");
  }
  // `i` counts from 0 in journey order, so Station0 is Biskra and Station4 is Djanet. The path
  // starts with "UI/", which `Press` and `Node` both take as it stands.
  static std::string Circle(int i) { return "UI/Page/Board/Station" + std::to_string(i); }
  // The colours of the dashes on the board, in the order they were laid.
  static std::vector<engine::Color> Dashes() {
    std::vector<engine::Color> out;
    // Nodes already marked for destruction can still be among the children, so they are skipped to
    // keep them out of the count. The board is dereferenced unchecked: the map must be open.
    for (auto& ch : Node("UI/Page/Board")->Children())
      if (ch->Name() == "Dash" && !ch->IsDestroying())
        out.push_back(ch->GetComponent<engine::Image>()->color);
    return out;
  }
};

// A station opens once each of the three tasks before it has at least one star; the total doesn't
// matter. Two tasks at 3 stars give 6/9 and Ouargla stays locked, while three tasks at 1 star give
// only 3/9 and open it.
TEST_F(MapPageTest, StationsOpenStrictlyInJourneyOrder) {
  struct Case {
    const char* what;
    void (*progress)();
    const char* circles;  // per station: d finished, o open, l locked
    const char* summary;
  } cases[] = {
      {"fresh", [] {}, "ollll",
       "biskra:open:0/9 ouargla:locked:0/9 bechar:locked:0/9 tamanrasset:locked:0/9 "
       "djanet:locked:0/9"},
      {"two of Biskra's three", [] { GiveStars(1, 2, 3); }, "ollll",
       "biskra:open:6/9 ouargla:locked:0/9 bechar:locked:0/9 tamanrasset:locked:0/9 "
       "djanet:locked:0/9"},
      {"Biskra finished", [] { GiveStars(1, 3, 1); }, "dolll",
       "biskra:done:3/9 ouargla:open:0/9 bechar:locked:0/9 tamanrasset:locked:0/9 "
       "djanet:locked:0/9"},
      {"two finished, badges held",
       [] {
         // Six tasks at 2 stars make 6/9 for each of two stations. The badges are awarded
         // explicitly, because ":badge" in the summary follows the badge record: the case before
         // this one is "done" without it.
         GiveStars(1, 6, 2);
         Progress::AwardBadge("biskra");
         Progress::AwardBadge("ouargla");
       },
       "ddoll",
       "biskra:done:6/9:badge ouargla:done:6/9:badge bechar:open:0/9 tamanrasset:locked:0/9 "
       "djanet:locked:0/9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the stars and badges of the previous case. The stored name goes too, which is why
    // `OpenMap` writes it every time.
    engine::Prefs::DeleteAll();
    c.progress();
    OpenMap();
    EXPECT_EQ(MainMenu::MapSummary(), c.summary);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(i);
      const char state = c.circles[i];
      // Finished stations count as unlocked as well, so the child can go back to them.
      EXPECT_EQ(MainMenu::Unlocked(i), state != 'l');
      EXPECT_EQ(ColorOf(Circle(i)), state == 'd'   ? UiKit::Good
                                    : state == 'o' ? CircleOpen
                                                   : CircleLocked);
      // Only closed stations are checked here; the star count under the others is covered by the
      // next test.
      if (state == 'l') EXPECT_EQ(TextOf(Circle(i) + "/Sub"), UiText::Get("map_locked"));
    }
  }
}

// Tasks 01 to 03 at 3 stars fill Biskra's 9 of 9, and task 04 alone gives Ouargla 2 of 9.
TEST_F(MapPageTest, CirclesDashesAndCaptionsShowEachStationsState) {
  GiveStars(1, 3, 3);
  GiveStars(4, 4, 2);
  Progress::AwardBadge("biskra");
  OpenMap();
  // Biskra finished (green, its badge in bold), Ouargla open with 2 of 9, the rest closed.
  EXPECT_EQ(ColorOf(Circle(0)), UiKit::Good);
  EXPECT_EQ(ColorOf(Circle(1)), CircleOpen);
  for (int i = 2; i < 5; ++i) EXPECT_EQ(ColorOf(Circle(i)), CircleLocked) << i;
  EXPECT_EQ(TextOf(Circle(0) + "/Sub"), "9 / 9");
  EXPECT_EQ(TextOf(Circle(1) + "/Sub"), "2 / 9");
  EXPECT_EQ(TextOf(Circle(3) + "/Sub"), UiText::Get("map_locked"));
  // The lock is a child node that exists only on a closed station, so its absence on Ouargla is
  // checked by path.
  EXPECT_NE(Node(Circle(3) + "/Lock"), nullptr);
  EXPECT_EQ(Node(Circle(1) + "/Lock"), nullptr);
  auto* rank0 = TextAt("UI/Page/Board/Rank0");
  auto* rank1 = TextAt("UI/Page/Board/Rank1");
  ASSERT_TRUE(rank0 && rank1);
  // With the badge, the station's rank is wrapped in the "map_badge" text and set in bold; without
  // it the bare rank stays in the regular font.
  EXPECT_EQ(rank0->text, UiText::Format("map_badge", "المحطة الأولى"));
  EXPECT_EQ(rank0->font, UiKit::Bold);
  EXPECT_EQ(rank1->text, "المحطة الثانية");
  EXPECT_EQ(rank1->font, UiKit::Regular);
  // 7, 23, 18 and 13 dashes; only the path into Ouargla leads somewhere open.
  const std::vector<engine::Color> dashes = Dashes();
  // Four paths join the five stations, 61 dashes in all. The count has to hold before the loop,
  // since the first path is recognised only by its index, 0 to 6.
  ASSERT_EQ(dashes.size(), 7u + 23 + 18 + 13);
  for (size_t k = 0; k < dashes.size(); ++k)
    EXPECT_EQ(dashes[k], k < 7 ? DashOpen : DashLocked) << k;
}

// Two different refusals: a locked station answers with a hint, an open one whose scene file is
// absent with another message and a log line. Neither may leave a load pending or move the child
// off the map.
TEST_F(MapPageTest, ALockedStationSaysWhyAndAMissingSceneKeepsTheChildOnTheMap) {
  // The game as shipped without Ouargla's scene, as a build that lost a file would be.
  TempDir assets;
  ShareAssetsExcept(assets.path(), "Scenes");
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(KADIRO_ASSETS_DIR) / "Scenes"))
    if (e.path().stem() != MainMenu::Scenes[1])
      std::filesystem::copy_file(e.path(), assets.path() / "Scenes" / e.path().filename());
  // The root is switched before the menu opens, so the scenes are looked up in the reduced copy
  // from the start.
  engine::Resources::SetRoot(assets.path());
  OpenMap();
  // Station2 is Bechar, closed because nothing has been finished yet.
  Press("UI/Page/Board/Station2");
  EXPECT_EQ(Screen(), "map");
  EXPECT_EQ(ToastText(), UiText::Get("map_locked_hint"));
  EXPECT_FALSE(engine::SceneManager::LoadPending());

  // Ouargla opened, but its scene is missing: told so, and still on the map.
  GiveStars(1, 3, 1);
  // The map on screen was opened before these stars were written. Going to the progress page and
  // back shows it anew with Ouargla open.
  Press("Buttons/Progress");
  Press("Back");
  ASSERT_EQ(Screen(), "map");
  Press("UI/Page/Board/Station1");
  // Confirms the setup: if the scene could be loaded, the checks below would say nothing about a
  // missing one.
  ASSERT_FALSE(engine::SceneManager::CanLoad(MainMenu::Scenes[1]));
  EXPECT_EQ(Screen(), "map");
  EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainMenu");
  EXPECT_EQ(ToastText(), UiText::Get("travel_soon_short"));
  bool told = false;
  for (const auto& l : engine::Log::Lines())
    told |= l.text == "[Kadiro] Station scene not in the game: Ouargla";
  EXPECT_TRUE(told);
  // Out of range asks for nothing either.
  MainMenu::LoadStation(7);
  // Station indices run from 0 to 4, so 7 and -1 lie beyond either end.
  MainMenu::LoadStation(-1);
  EXPECT_FALSE(engine::SceneManager::LoadPending());
}

// The page names the most frequent error and suggests at most two skills, highest counts first.
// Ties don't follow the order of writing: Calc and Data both at 4 give Data first, and Unit and
// Asked both at 1 leave Asked in second place.
TEST_F(MapPageTest, TheProgressPageListsEveryMissionAndTheSkillsToPractise) {
  struct Case {
    std::vector<std::pair<Progress::ErrorType, int>> errors;
    std::string most;                 // key of the text inside "progress_most"
    std::vector<std::string> skills;  // keys, in order; empty: "progress_support_none"
  } cases[] = {
      {{}, "progress_no_errors", {}},
      {{{Progress::ErrorType::Calc, 4},
        {Progress::ErrorType::Data, 4},
        {Progress::ErrorType::Unit, 1}},
       "err_data",
       {"skill_data", "skill_calc"}},
      {{{Progress::ErrorType::Verify, 2}}, "err_verify", {"skill_verify"}},
      {{{Progress::ErrorType::Unit, 1},
        {Progress::ErrorType::Asked, 1},
        {Progress::ErrorType::Operation, 3}},
       "err_operation",
       {"skill_operation", "skill_asked"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.most);
    engine::Prefs::DeleteAll();
    for (auto [kind, n] : c.errors) engine::Prefs::SetInt(Progress::ErrorKey(kind), n);
    GiveStars(1, 1, 3);
    GiveStars(2, 2, 1);
    // No name is stored in this loop, so the progress page is reached from the start page. The
    // Back check at the end relies on that.
    OpenMenu();
    Press("Buttons/Progress");
    ASSERT_EQ(Screen(), "progress");
    EXPECT_EQ(TextOf("UI/Page/Most"), UiText::Format("progress_most", UiText::Get(c.most)));
    std::string joined;
    // Joins the skill names with the Arabic comma, none before the first.
    for (const auto& k : c.skills) joined += (joined.empty() ? "" : "، ") + UiText::Get(k);
    EXPECT_EQ(TextOf("UI/Page/Support"), c.skills.empty()
                                             ? UiText::Get("progress_support_none")
                                             : UiText::Format("progress_support", joined));
  }
  // Stations in journey order, each with its missions in file order.
  auto* list = Node("UI/Page/Stations");
  // The page of the last case is still open here, with 3 stars on task 01, 1 on 02 and none on 03.
  ASSERT_NE(list, nullptr);
  std::vector<std::string> rows;
  for (auto& ch : list->Children()) rows.push_back(ch->Name());
  EXPECT_EQ(rows,
            (std::vector<std::string>{"biskra", "ouargla", "bechar", "tamanrasset", "djanet"}));
  std::vector<std::string> biskra;
  for (auto& ch : Node("UI/Page/Stations/biskra/Tasks")->Children()) biskra.push_back(ch->Name());
  EXPECT_EQ(biskra, (std::vector<std::string>{"01", "02", "03"}));
  auto* done = TextAt("UI/Page/Stations/biskra/Tasks/01");
  auto* open = TextAt("UI/Page/Stations/biskra/Tasks/03");
  ASSERT_TRUE(done && open);
  EXPECT_NE(done->text.find(UiText::Format("progress_stars", 3)), std::string::npos);
  EXPECT_EQ(done->color, UiKit::Good);
  // Searched for within the row, as its text may hold more than the status.
  EXPECT_NE(open->text.find(UiText::Get("exit_not_done")), std::string::npos);
  EXPECT_EQ(open->color, UiKit::BrownSoft);
  // Back: to the map with a profile, to the start page without one.
  Press("Back");
  // The destination follows the stored name at the time: once "zt_name" is written, the same two
  // presses end on the map without reloading the scene.
  EXPECT_EQ(Screen(), "start");
  engine::Prefs::SetString("zt_name", "ليلى");
  Press("Buttons/Progress");
  Press("Back");
  EXPECT_EQ(Screen(), "map");
}

}  // namespace
}  // namespace kadiro::test
