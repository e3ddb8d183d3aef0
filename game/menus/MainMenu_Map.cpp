// The map page: the five stations on the board, joined by dashed paths, each with its stars,
// its rank (or badge) and its lock, and the buttons to the story, the report and the start page.
// It keeps nothing: it is built again from the progress records whenever it is shown.
#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/audio/AudioManager.h"
#include "game/content/GameContent.h"
#include "game/content/UiText.h"
#include "game/menus/MainMenu.h"
#include "game/missions/MissionUi.h"
#include "game/state/PlayerState.h"
#include "game/state/Progress.h"
#include "game/ui/Toast.h"
#include "game/ui/UiKit.h"

namespace kadiro::game {

using missions::GameContent;
using missions::Progress;
using missions::RectOf;
using missions::Toast;
using missions::UiKit;
using missions::UiText;
using missions::White;
using A = UiKit::Align;
using engine::Color;
using engine::Vector2;

namespace {
constexpr Color MapBackground{0.9f, 0.74f, 0.5f, 1};
constexpr Color BoardColor{0.95f, 0.82f, 0.6f, 1};
constexpr Color DashOpen{0.85f, 0.45f, 0.12f, 1};
constexpr Color DashLocked{0.6f, 0.5f, 0.4f, 0.6f};
constexpr Color CircleOpen{1, 0.72f, 0.12f, 1};
constexpr Color CircleLocked{0.62f, 0.56f, 0.5f, 1};
constexpr Color IconTint{1, 1, 1, 0.38f};
constexpr float ButtonH = 100;

std::int32_t MapCount() {
  return static_cast<std::int32_t>(std::min<size_t>(GameContent::Stations().size(), 5));
}

void Click() {
  AudioManager::Play(Sfx::UiClick, 1);
}
}  // namespace

bool MainMenu::Unlocked(std::int32_t i) {
  if (i == 0) return true;
  const auto& all = GameContent::Stations();
  if (i < 0 || static_cast<size_t>(i) > all.size()) return false;
  return Progress::StationDone(all[static_cast<size_t>(i - 1)].id);
}

void MainMenu::LoadStation(std::int32_t i) {
  if (i >= 0 && static_cast<size_t>(i) < Scenes.size() &&
      engine::SceneManager::CanLoad(Scenes[static_cast<size_t>(i)])) {
    engine::SceneManager::Load(Scenes[static_cast<size_t>(i)]);
    return;
  }
  // The child stays where they are, told the station is still to come.
  engine::Log::Info("[Kadiro] Station scene not in the game: " +
                    (i >= 0 && static_cast<size_t>(i) < Scenes.size()
                         ? Scenes[static_cast<size_t>(i)]
                         : std::to_string(i)));
  Toast::Show(UiText::Get("travel_soon_short"), 2.5f);
}

std::string MainMenu::MapSummary() {
  std::string out;
  const auto& all = GameContent::Stations();
  for (std::int32_t i = 0; i < MapCount(); ++i) {
    const auto& s = all[static_cast<size_t>(i)];
    const Progress::StarTally c = Progress::StationStars(s.id);
    if (!out.empty()) out += ' ';
    out += s.id + ':' +
           (Progress::StationDone(s.id) ? "done"
            : Unlocked(i)               ? "open"
                                        : "locked") +
           ':' + std::to_string(c.got) + '/' + std::to_string(c.total);
    if (Progress::HasBadge(s.id)) out += ":badge";
  }
  return out;
}

void MainMenu::ShowMap() {
  auto* page = Page(MapBackground, "map");
  if (!page) return;
  auto* boardImg = UiKit::Img(page, "Board", BoardColor);
  if (board) {
    boardImg->sprite = board;
    boardImg->type = engine::Image::Type::Simple;
    boardImg->color = White;
  }
  auto* boardRt = UiKit::Place(RectOf(boardImg), {0.5f, 0.5f}, {0, -20}, {1560, 760});
  UiKit::Place(
      RectOf(UiKit::Ar(page, "Title", UiText::Get("map_title"), 52, Dusk, true, A::Center)),
      {0.5f, 1}, {0, -6}, {1000, 70});
  UiKit::Place(RectOf(UiKit::Ar(page, "Coins", UiText::Format("map_coins", PlayerState::Coins()),
                                34, UiKit::Orange, true, A::Left)),
               {0, 1}, {40, -18}, {420, 60});

  const auto& all = GameContent::Stations();
  const std::int32_t count = MapCount();
  for (std::int32_t i = 0; i + 1 < count; ++i) {
    const Vector2 a = MapPos[static_cast<size_t>(i)], b = MapPos[static_cast<size_t>(i + 1)];
    const Vector2 d = b - a;
    const auto n = static_cast<std::int32_t>(std::ceil(std::sqrt(d.x * d.x + d.y * d.y) / 34));
    const Color c = Unlocked(i + 1) ? DashOpen : DashLocked;
    for (std::int32_t j = 1; j < n; ++j) {
      const float k = std::clamp(static_cast<float>(j) / static_cast<float>(n), 0.0f, 1.0f);
      UiKit::Place(RectOf(UiKit::Img(boardRt, "Dash", c)), {0.5f, 0.5f}, a + d * k, {14, 14});
    }
  }

  for (std::int32_t i = 0; i < count; ++i) {
    const auto& s = all[static_cast<size_t>(i)];
    const bool unlocked = Unlocked(i);
    const bool finished = Progress::StationDone(s.id);
    const Vector2 at = MapPos[static_cast<size_t>(i)];
    auto* circle = UiKit::Img(boardRt, "Station" + std::to_string(i),
                              finished   ? UiKit::Good
                              : unlocked ? CircleOpen
                                         : CircleLocked);
    circle->raycastTarget = true;
    if (stationCircle) {
      circle->sprite = stationCircle;
      circle->type = engine::Image::Type::Simple;
    }
    auto* crt = UiKit::Place(RectOf(circle), {0.5f, 0.5f}, at, {150, 150});
    // The padlock behind the words, so a child who cannot read yet still sees it is closed.
    if (!unlocked && lockIcon) {
      auto* pic = UiKit::Img(crt, "Lock", IconTint, false);
      pic->sprite = lockIcon;
      pic->preserveAspect = true;
      UiKit::Place(RectOf(pic), {0.5f, 0.5f}, {0, 4}, {110, 110});
    }
    auto* name = UiKit::Ar(crt, "Name", s.name, 34, White, true, A::Center);
    name->wrap = false;
    name->autoSize = true;  // a long name shrinks to stay inside its circle
    name->minSize = 20;
    name->maxSize = 34;
    UiKit::Place(RectOf(name), {0.5f, 0.5f}, {0, 18}, {136, 60});
    const Progress::StarTally c = Progress::StationStars(s.id);
    engine::Text* sub =
        unlocked ? UiKit::Num(crt, "Sub", std::to_string(c.got) + " / " + std::to_string(c.total),
                              26, White, false)
                 : UiKit::Ar(crt, "Sub", UiText::Get("map_locked"), 24, White, false, A::Center);
    UiKit::Place(RectOf(sub), {0.5f, 0.5f}, {0, -28}, {150, 40});
    const bool badge = Progress::HasBadge(s.id);
    // The caption stands under its circle, or over it where the row of buttons would hide it.
    UiKit::Place(RectOf(UiKit::Ar(boardRt, "Rank" + std::to_string(i),
                                  badge ? UiText::Format("map_badge", s.rank) : s.rank, 26,
                                  UiKit::Brown, badge, A::Center)),
                 {0.5f, 0.5f}, at + Vector2{0, at.y - 100 < -300 ? 100.0f : -100.0f}, {260, 40});
    auto* b = circle->gameObject().AddComponent<engine::Button>();
    b->targetGraphic = circle;
    b->onClick.Subscribe([i] {
      Click();
      if (!Unlocked(i))
        Toast::Show(UiText::Get("map_locked_hint"), 2.5f);
      else
        LoadStation(i);
    });
  }

  // 100 units tall rather than 84: on a wide phone the page frame is hardly scaled up, and a
  // child's fingertip needs about that much.
  // The row sits low and its buttons a little shorter than the row (more so on a phone, where
  // their hit areas still grow to a finger), clear of Tamanrasset's circle just above.
  const bool phone = UiKit::Phone();
  auto* row = UiKit::Place(UiKit::Rect(page, "Buttons"), {0.5f, 0}, {0, phone ? 0.0f : 2.0f},
                           {1500, phone ? 92.0f : 104.0f});
  UiKit::HList(row, 24, true);
  auto button = [row, phone](const char* name, const char* key, Color bg, Color fg, Vector2 size,
                             std::function<void()> act) {
    auto* btn = UiKit::Btn(row, name, UiText::Get(key), bg, fg, 32, [act = std::move(act)] {
      Click();
      act();
    });
    UiKit::Size(btn, size.x, size.y - (phone ? 12 : 4));
  };
  // A story button that could not tell the story would be a button that does nothing.
  if (engine::SceneManager::CanLoad(CinematicScene))
    button("Story", "map_story", UiKit::Orange, White, {300, ButtonH}, [] {
      if (engine::SceneManager::CanLoad(CinematicScene))
        engine::SceneManager::Load(std::string(CinematicScene));
    });
  button("Progress", "menu_progress", UiKit::Orange, White, {260, ButtonH},
         [this] { ShowProgress(); });
  button("Home", "map_home", UiKit::Muted, UiKit::Brown, {260, ButtonH}, [this] { ShowStart(); });
}

}  // namespace kadiro::game
