// The progress page: for the child and the adult beside them, every station with its missions
// and the stars earned, the kind of mistake made most often, and the skills worth practising.
// It only reads the progress records.
#include <algorithm>
#include <cctype>

#include "game/audio/AudioManager.h"
#include "game/content/GameContent.h"
#include "game/content/MissionData.h"
#include "game/content/UiText.h"
#include "game/menus/MainMenu.h"
#include "game/missions/MissionUi.h"
#include "game/state/Progress.h"
#include "game/ui/UiKit.h"

namespace kadiro::game {

using missions::GameContent;
using missions::MissionData;
using missions::Progress;
using missions::RectOf;
using missions::UiKit;
using missions::UiText;
using missions::White;
using A = UiKit::Align;
using engine::Color;

namespace {
constexpr Color RowColor{1, 0.97f, 0.9f, 1};

// Gives the ending of the text keys: a kind named "Abc" is looked up as "err_abc" and "skill_abc",
// so renaming a kind means renaming its texts. The cast to unsigned char matters because tolower
// is undefined for negative values.
std::string LowerName(std::int32_t kind) {
  std::string s(Progress::Name(static_cast<Progress::ErrorType>(kind)));
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// Every kind is in the result, those never made included, so callers must check the counts. Counts
// of 2, 5 and 2 for kinds 0, 1 and 2 give the order 1, 0, 2. The comparison has to stay strict, as
// the sort requires.
std::vector<std::int32_t> MainMenu::ErrorOrder() {
  std::vector<std::int32_t> order;
  for (auto t : Progress::AllErrorTypes) order.push_back(static_cast<std::int32_t>(t));
  std::stable_sort(order.begin(), order.end(), [](std::int32_t a, std::int32_t b) {
    return Progress::Errors(static_cast<Progress::ErrorType>(a)) >
           Progress::Errors(static_cast<Progress::ErrorType>(b));
  });
  return order;
}

void MainMenu::ShowProgress() {
  auto* page = Page(Sand, "progress");
  if (!page) return;
  UiKit::Place(
      RectOf(UiKit::Ar(page, "Title", UiText::Get("progress_title"), 56, Dusk, true, A::Center)),
      {0.5f, 1}, {0, -20}, {1400, 80});
  // Sized for five stations: five rows of 76 with gaps of 8 take 412 of the 420 units.
  auto* list = UiKit::Place(UiKit::Rect(page, "Stations"), {0.5f, 1}, {0, -120}, {1500, 420});
  UiKit::VList(list, 8, engine::TextAnchor::UpperCenter);
  for (const auto& s : GameContent::Stations()) {
    auto* row = UiKit::Img(list, s.id, RowColor);
    UiKit::Size(row, 1500, 76);
    auto* rrt = RectOf(row);
    UiKit::Place(
        RectOf(UiKit::Ar(rrt, "Name", s.name + "  •  " + s.rank, 32, UiKit::Brown, true, A::Right)),
        {1, 0.5f}, {-24, 0}, {420, 70});
    // Three labels of 320 with gaps of 18 take 996 of these 1020 units; a fourth would not fit.
    auto* tasks = UiKit::Place(UiKit::Rect(rrt, "Tasks"), {0, 0.5f}, {20, 0}, {1020, 70});
    UiKit::HList(tasks, 18, true, engine::TextAnchor::MiddleRight);
    for (const auto& t : MissionData::OfStation(s.id)) {
      // No stars means the mission is shown as not done, in soft brown; one or more turns the
      // label bold and green.
      const std::int32_t n = Progress::Stars(t->id);
      const std::string state =
          n <= 0 ? UiText::Get("exit_not_done") : UiText::Format("progress_stars", n);
      auto* label = UiKit::Ar(tasks, t->id, t->title + "  " + state, 24,
                              n > 0 ? UiKit::Good : UiKit::BrownSoft, n > 0, A::Center);
      // A long title shrinks, down to size 16, to fit its fixed label.
      label->autoSize = true;
      label->minSize = 16;
      label->maxSize = 24;
      UiKit::Size(label, 320, 60);
    }
  }

  // AllErrorTypes has to list at least one kind, as the first entry is read straight away.
  const std::vector<std::int32_t> order = ErrorOrder();
  auto count = [](std::int32_t k) { return Progress::Errors(static_cast<Progress::ErrorType>(k)); };
  // The list is sorted, so a zero in first place means no mistake of any kind is recorded.
  const std::string mostKey =
      count(order[0]) > 0 ? "err_" + LowerName(order[0]) : "progress_no_errors";
  UiKit::Place(RectOf(UiKit::Ar(page, "Most", UiText::Format("progress_most", UiText::Get(mostKey)),
                                34, UiKit::Bad, true, A::Center)),
               {0.5f, 0}, {0, 230}, {1400, 60});
  std::string skills;
  // Names at most two skills, and only for kinds with a recorded mistake. Counts of 4 and 0 name
  // one skill; 0 and 0 leave the text empty, which selects the message for no support needed.
  for (size_t k = 0; k < 2 && k < order.size(); ++k) {
    if (count(order[k]) < 1) continue;
    if (!skills.empty()) skills += "، ";
    skills += UiText::Get("skill_" + LowerName(order[k]));
  }
  const std::string support = skills.empty() ? UiText::Get("progress_support_none")
                                             : UiText::Format("progress_support", skills);
  UiKit::Place(RectOf(UiKit::Ar(page, "Support", support, 30, UiKit::BrownSoft, false, A::Center)),
               {0.5f, 0}, {0, 170}, {1400, 60});
  auto* back = UiKit::Btn(page, "Back", UiText::Get("act_back"), UiKit::Orange, White, 38, [this] {
    AudioManager::Play(Sfx::UiClick, 1);
    // This page opens from both the start page and the map and does not remember which, so a saved
    // profile decides. Escape differs: Update takes it to the start page either way.
    if (HasProfile())
      ShowMap();
    else
      ShowStart();
  });
  UiKit::Place(RectOf(back), {0.5f, 0}, {0, 40}, {360, 96});
}

}  // namespace kadiro::game
