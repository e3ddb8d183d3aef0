/*
 * Lays out every task of the content on one board and opens the tapped one on the mission card.
 * Awake readies the profile and the hearts, Start builds the board and listens for changes of the
 * player's state, and Update watches for the card to close. BuildBoard fills _entries with each
 * task's star images, which RefreshStars walks later, so the board has to be built before any
 * refresh can show something.
 */
#include "game/missions/MissionSandbox.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "game/content/GameContent.h"
#include "game/content/MissionData.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/state/PlayerState.h"
#include "game/state/Progress.h"
#include "game/state/StationInfo.h"

namespace kadiro::game::missions {

using engine::Color;
using A = UiKit::Align;

namespace {
const Color Sand{0.96f, 0.86f, 0.66f, 1};
const Color Bar{0.35f, 0.2f, 0.08f, 0.92f};
constexpr float CellW = 560, CellH = 132, Gap = 16;
}  // namespace

void MissionSandbox::VisitFields(engine::FieldVisitor& v) {
  v.Field("title", title);
  v.Field("heartsText", heartsText);
  v.Field("defaultName", defaultName);
  v.Field("defaultCharacter", defaultCharacter);
  v.Field("defaultCoins", defaultCoins);
  v.Field("columns", columns);
  v.Field("status", status);
}

void MissionSandbox::Awake() {
  GiveDefaultProfile();
  PlayerState::ResetStation(GameContent::HeartsPerStation());
}

void MissionSandbox::GiveDefaultProfile() const {
  bool changed = false;
  if (engine::Prefs::GetString("zt_name").empty()) {
    engine::Prefs::SetString("zt_name", defaultName);
    // The default character goes in only together with the default name; a profile that already
    // has a name is left as it is.
    if (engine::Prefs::GetString("zt_character").empty())
      engine::Prefs::SetString("zt_character", defaultCharacter);
    changed = true;
  }
  // Only a store that has never held coins gets the starting purse: a child who spent
  // everything keeps an empty one.
  if (!engine::Prefs::HasKey(PlayerState::CoinsKey)) {
    // A negative amount set in the scene counts as 0.
    PlayerState::AddCoins(std::max(0, defaultCoins));
    changed = true;
  }
  if (changed) engine::Prefs::Save();
}

void MissionSandbox::Start() {
  BuildBoard();
  // The handler captures this, so the token is kept for OnDestroy: a change sent after that would
  // otherwise call into a destroyed board.
  _changed = PlayerState::Changed().Subscribe([this] { RefreshStatus(); });
  // Drawn once by hand, since the handler runs only at the next change.
  RefreshStatus();
  RefreshStars();
}

void MissionSandbox::OnDestroy() {
  // Zero is taken as no subscription, and setting it back to zero below keeps a second call from
  // unsubscribing again.
  if (_changed) PlayerState::Changed().Unsubscribe(_changed);
  _changed = 0;
}

void MissionSandbox::Update() {
  // Stars change only through a mission, so they are redrawn when a card closes.
  const bool open = MissionScreen::IsOpen();
  // True only in the one frame where the card has gone from open to closed.
  if (_wasOpen && !open) {
    RefreshStars();
    RefreshStatus();
  }
  // Stored after the test above; stored before it, the two values would always match and a closing
  // card would go unnoticed.
  _wasOpen = open;
}

void MissionSandbox::BuildBoard() {
  auto* root = GetComponent<engine::RectTransform>();
  if (!root) root = gameObject().AddComponent<engine::RectTransform>();
  UiKit::Clear(root);
  UiKit::Stretch(RectOf(UiKit::Img(root, "Bg", Sand, false)));

  auto* heading = UiKit::Ar(root, "Title", title, 48, UiKit::Brown, true, A::Center);
  UiKit::Place(RectOf(heading), {0.5f, 1}, {0, -80}, {1400, 70});

  engine::RectTransform* bar = status.Get();
  // The scene may supply its own bar through the status field; one is made only when that is
  // empty.
  if (!bar) bar = UiKit::Place(UiKit::Rect(root, "StatusBar"), {0.5f, 1}, {0, -8}, {1200, 64});
  auto* barBg = UiKit::Img(bar, "Bg", Bar);
  UiKit::Stretch(RectOf(barBg));
  _status = UiKit::Ar(RectOf(barBg), "Status", "", 32, White, true, A::Center);
  _status->wrap = false;
  UiKit::Stretch(RectOf(_status.Get()), 20, 20, 4, 4);

  // At least one column: a field of 0 would make the grid 0 * 560 - 16 = -16 wide.
  const std::int32_t cols = std::max(1, columns);
  auto* grid = UiKit::Rect(root, "Tasks");
  // Two columns give a width of 2 * 560 + 16 = 1136. The height is that of five rows, 5 * 132 + 4
  // * 16 = 724, however many tasks there are.
  UiKit::Place(grid, {0.5f, 1}, {0, -150}, {cols * CellW + (cols - 1) * Gap, 5 * CellH + 4 * Gap});
  auto* layout = grid->gameObject().AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = {CellW, CellH};
  layout->spacing = {Gap, Gap};
  layout->childAlignment = engine::TextAnchor::UpperCenter;
  layout->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
  layout->constraintCount = cols;
  layout->rightToLeft = true;

  // Entries of an earlier build point at star images that were cleared with the root.
  _entries.clear();
  for (const auto& station : GameContent::Stations()) {
    for (const auto& task : MissionData::OfStation(station.id)) {
      // A copy of its own for the button's handler, which runs long after this loop has ended.
      const std::string id = task->id;
      auto* b = UiKit::Btn(grid, "Task" + id, task->title, UiKit::Option, UiKit::Brown, 36,
                           [this, id] { Play(id); });
      // The title on the upper line, the mission's header (number and station) below it, and
      // the stars earned at the left end.
      auto* name = UiKit::LabelOf(b);
      name->alignment = A::Right;
      name->wrap = false;
      name->autoSize = true;  // a long title shrinks rather than running into the stars
      name->maxSize = 36;
      name->minSize = 24;
      UiKit::Stretch(RectOf(name), 250, 28, 12, 62);
      auto* where =
          UiKit::Ar(RectOf(b), "Station", UiText::Format("mission_header", id, station.name), 26,
                    UiKit::BrownSoft, false, A::Right);
      where->raycastTarget = false;
      UiKit::Stretch(RectOf(where), 250, 28, 74, 12);

      auto* stars = UiKit::Rect(RectOf(b), "Stars");
      UiKit::Place(stars, {0, 0.5f}, {40, 0}, {150, 48});
      UiKit::HList(stars, 4, true, engine::TextAnchor::MiddleCenter);  // filled from the right
      Entry entry{id, {}};
      for (int i = 0; i < 3; ++i) {
        // Each star starts dim; RefreshStars colours it once the board is up.
        auto* s = UiKit::Img(stars, "Star" + std::to_string(i), StarDim, false);
        s->sprite = UiKit::Star();
        s->preserveAspect = true;
        UiKit::Size(s, 44, 44);
        entry.stars.emplace_back(s);
      }
      _entries.push_back(std::move(entry));
    }
  }
  if (_entries.empty())
    engine::Log::Error("[Kadiro] The mission board found no tasks in the content");
}

void MissionSandbox::RefreshStatus() {
  auto* t = _status.Get();
  if (!t) return;
  const std::string name = engine::Prefs::GetString("zt_name");
  t->text = name + "   •   " + UiText::Format("map_coins", PlayerState::Coins()) + "   •   " +
            UiText::FormatText(heartsText, {std::to_string(PlayerState::Hearts())});
}

void MissionSandbox::RefreshStars() {
  for (const auto& e : _entries) {
    // With 2 earned, stars 0 and 1 turn gold and star 2 is dim. Both colours are set each time, so
    // nothing of an earlier state remains.
    const std::int32_t earned = Progress::Stars(e.id);
    for (size_t i = 0; i < e.stars.size(); ++i)
      SetImageColor(e.stars[i].Get(), static_cast<std::int32_t>(i) < earned ? StarGold : StarDim);
  }
}

void MissionSandbox::Play(const std::string& id) {
  // A tap while a card is open is dropped, or it would refill the hearts and begin another task in
  // the middle of a run.
  if (MissionScreen::IsOpen()) return;
  auto task = MissionData::Get(id);
  // Checked before anything is changed, so an unknown id leaves the station and the hearts as they
  // were.
  if (!task) {
    engine::Log::Error("[Kadiro] Task not found: " + id);
    return;
  }
  // Without a StationInfo in the scene this step is skipped and the mission begins all the same.
  if (auto* station = StationInfo::Current()) {
    station->stationId = task->station;
    // The station after it in the content, as a station scene would name it.
    const auto& all = GameContent::Stations();
    auto it =
        std::find_if(all.begin(), all.end(), [&](const auto& s) { return s.id == task->station; });
    // The last station, or one the content doesn't hold, gets an empty next id. The test against
    // end() must come first, as it + 1 is not allowed there.
    station->nextStationId =
        (it != all.end() && it + 1 != all.end()) ? (it + 1)->id : std::string();
  }
  // Every mission begun from the board starts on full hearts, whatever the last one cost, and they
  // are reset before the card opens.
  PlayerState::ResetStation(GameContent::HeartsPerStation());
  MissionScreen::Begin(id, nullptr);
}

}  // namespace kadiro::game::missions
