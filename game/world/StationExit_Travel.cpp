// The travel screen of the station exit: the route of the journey, the missions just finished
// and the two ways on.
#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/GameContent.h"
#include "game/content/MissionData.h"
#include "game/content/UiText.h"
#include "game/missions/MissionUi.h"
#include "game/state/Progress.h"
#include "game/ui/UiKit.h"
#include "game/world/StationExit.h"

namespace kadiro::game {

using engine::Color;
using engine::Vector2;
using missions::GameContent;
using missions::MissionData;
using missions::Progress;
using missions::RectOf;
using missions::StarDim;
using missions::StarGold;
using missions::UiKit;
using missions::UiText;
using missions::White;
using A = UiKit::Align;

namespace {
// Positions and sizes on the page are in this fixed space; FitPage fits it to the real root.
constexpr Vector2 PageSize{1600, 900};
constexpr Color TitleGold{1, 0.85f, 0.45f, 1};
constexpr Color BadgeText{1, 0.92f, 0.7f, 1};
constexpr Color TaskCard{1, 0.95f, 0.82f, 0.95f};
constexpr Color RouteSand{0.93f, 0.8f, 0.58f, 1};
constexpr Color RouteLine{0.62f, 0.45f, 0.26f, 0.7f};
constexpr Color TrailGold{1, 0.72f, 0.1f, 1};
constexpr Color MarkerRed{0.95f, 0.35f, 0.15f, 1};

engine::Image* StarImage(engine::RectTransform* parent, const std::string& name, Color c,
                         float size) {
  auto* img = UiKit::Img(parent, name, c, false);
  img->sprite = UiKit::Star();
  img->preserveAspect = true;
  UiKit::Size(img, size, size);
  return img;
}
}  // namespace

// Called on each Update of a busy exit, so the page keeps to the root when that changes size.
// Without a page, as in StepIn or after Back, it does nothing.
void StationExit::FitPage() {
  auto* page = _page.Get();
  auto* root = _root.Get();
  auto* rootRect = root ? root->GetComponent<engine::RectTransform>() : nullptr;
  if (page && rootRect) UiKit::FitPage(page, *rootRect, PageSize);
}

void StationExit::BuildTravel() {
  auto* root = _root.Get();
  auto* rootRect = root ? root->GetComponent<engine::RectTransform>() : nullptr;
  if (!rootRect) return;
  auto* page = UiKit::CentredPage(rootRect, PageSize);
  _page = page;

  // An unknown id can give null here; the badge is then skipped while the rest of the page is
  // still built.
  const GameContent::Station* here = GameContent::GetStation(stationId);
  const std::string hereName = GameContent::NameOf(stationId);
  const std::string nextName = GameContent::NameOf(nextStationId);
  UiKit::Place(RectOf(UiKit::Ar(page, "Title", UiText::Format("exit_title", hereName), 60,
                                TitleGold, true, A::Center)),
               {0.5f, 1}, {0, -10}, {1500, 84});

  if (here && !here->rank.empty()) {
    auto* badge = UiKit::Place(UiKit::Rect(page, "Badge"), {0.5f, 1}, {0, -88}, {900, 40});
    UiKit::HList(badge, 10, true);
    StarImage(badge, "Icon", StarGold, 38);
    // Set against its star, not centred in a wide box far from it.
    auto* t = UiKit::Ar(badge, "Text", UiText::Format("badge_rank", here->rank), 30, BadgeText,
                        true, A::Right);
    UiKit::Size(t, 320, 40);
    // Only a station with a rank gets its badge here; the treasure path does not build this page
    // and awards its own in Update.
    Progress::AwardBadge(stationId);
  }

  auto* row = UiKit::Place(UiKit::Rect(page, "Missions"), {0.5f, 1}, {0, -140}, {1500, 90});
  UiKit::HList(row, 24, true);
  // These tally the cards: with 4 missions of which 3 have stars, _remaining becomes 1 and Arrive
  // picks the text that takes the number left.
  std::int32_t counted = 0, done = 0;
  for (const auto& task : MissionData::OfStation(stationId)) {
    const std::int32_t s = Progress::Stars(task->id);
    ++counted;
    if (s > 0) ++done;
    auto* card = UiKit::Img(row, "M" + task->id, TaskCard, true);
    UiKit::Size(card, 440, 84);
    auto* cardRect = RectOf(card);
    auto* name = UiKit::Ar(cardRect, "Name", task->title, 28, UiKit::Brown, true, A::Right);
    name->autoSize = true;
    name->minSize = 18;
    name->maxSize = 28;
    UiKit::Place(RectOf(name), {1, 0.5f}, {-18, 0}, {250, 76});
    auto* stars = UiKit::Place(UiKit::Rect(cardRect, "Stars"), {0, 0.5f}, {14, 0}, {160, 60});
    if (s != 0) {
      // The stars fill from the right, as they do everywhere else in the game.
      UiKit::HList(stars, 4, true, engine::TextAnchor::MiddleRight);
      // Three stars are laid out whatever the result, so 2 shows two gold and one dim.
      for (std::int32_t i = 0; i < 3; ++i)
        StarImage(stars, "S" + std::to_string(i), i < s ? StarGold : StarDim, 46);
    } else {
      UiKit::HList(stars, 4, false, engine::TextAnchor::MiddleLeft);
      auto* nd = UiKit::Ar(stars, "NotDone", UiText::Get("exit_not_done"), 22, UiKit::BrownSoft,
                           false, A::Right);
      UiKit::Size(nd, 160, 50);
    }
  }

  auto* route = RectOf(UiKit::Img(page, "Route", RouteSand, true));
  UiKit::Place(route, {0.5f, 0.5f}, {0, -40}, {1500, 300});
  const auto& stations = GameContent::Stations();
  const auto count = static_cast<std::int32_t>(stations.size());
  // An id missing from the list leaves its default, the first town for from and the second for to.
  std::int32_t from = 0, to = 1;
  for (std::int32_t i = 0; i < count; ++i) {
    if (stations[static_cast<size_t>(i)].id == stationId) from = i;
    if (stations[static_cast<size_t>(i)].id == nextStationId) to = i;
  }
  // Width and height match RoutePosition, which spans 1240 units at y 10, so the two must change
  // together.
  UiKit::Place(RectOf(UiKit::Img(route, "Line", RouteLine, false)), {0.5f, 0.5f}, {0, 10},
               {1240, 10});
  // Update reads these two ends each frame to place the marker and size the trail.
  _a = RoutePosition(from, count);
  _b = RoutePosition(to, count);
  auto* trail = RectOf(UiKit::Img(route, "Trail", TrailGold, false));
  UiKit::Place(trail, {0.5f, 0.5f}, _a, {0, 12});
  // The pivot on the right edge pins the trail to this town, so widening it in Update stretches it
  // leftwards. With 5 towns and a hop from the first to the second it grows from 0 to 310.
  trail->pivot = {1, 0.5f};
  _trail = trail;
  for (std::int32_t i = 0; i < count; ++i) {
    const Vector2 at = RoutePosition(i, count);
    const bool next = i == to;
    // The order of the tests matters: a town up to and including this one is Good even if it is
    // also the next.
    const Color dot = i <= from ? UiKit::Good : next ? TrailGold : UiKit::Muted;
    const float d = next ? 54 : 44;
    UiKit::Place(RectOf(UiKit::Img(route, "Dot" + std::to_string(i), dot, true)), {0.5f, 0.5f}, at,
                 {d, d});
    auto* n = UiKit::Ar(route, "Name" + std::to_string(i), stations[static_cast<size_t>(i)].name,
                        next ? 40.0f : 34.0f, i > to ? UiKit::BrownSoft : UiKit::Brown, i <= to,
                        A::Center);
    UiKit::Place(RectOf(n), {0.5f, 0.5f}, at + Vector2{0, -70}, {260, 60});
  }
  auto* markerImg = UiKit::Img(route, "Marker", MarkerRed, false);
  markerImg->sprite = UiKit::Star();
  markerImg->raycastTarget = false;
  auto* marker = UiKit::Place(RectOf(markerImg), {0.5f, 0.5f}, _a, {70, 70});
  // The pivot at the foot lets the star stand on the dot, with the hop height added upwards.
  marker->pivot = {0.5f, 0};
  _marker = marker;

  auto* status = UiKit::Ar(page, "Status", UiText::Format("travel_on_way", nextName), 36, White,
                           true, A::Center);
  UiKit::Place(RectOf(status), {0.5f, 0}, {0, 150}, {1500, 110});
  _status = status;

  // The buttons hold a reference rather than a bare this, so a click that comes after the exit is
  // destroyed does nothing.
  engine::Ref<StationExit> self(this);
  auto* go = UiKit::Btn(page, "Go", UiText::Format("travel_enter", nextName), UiKit::Good, White,
                        38, [self] {
                          if (auto* e = self.Get()) e->Go();
                        });
  UiKit::Place(RectOf(go), {0.5f, 0}, {240, 30}, {440, 90});
  // Hidden until Arrive shows it, and Go checks the phase as well.
  go->gameObject().SetActive(false);
  _go = go;
  auto* back = UiKit::Btn(page, "Back", UiText::Get("exit_back"), UiKit::Orange, White, 36, [self] {
    if (auto* e = self.Get()) e->Back();
  });
  UiKit::Place(RectOf(back), {0.5f, 0}, {-240, 30}, {440, 90});
  back->gameObject().SetActive(false);
  _back = back;

  _remaining = counted - done;
  AudioManager::Play(Sfx::MissionStart, 1);
  // The key is built from the id, so "ouargla" asks for "travel_ouargla".
  VoiceGuide::Say("travel_" + nextStationId, false, 0, 0);
}

// Update calls this just before it sets Arrived, in the same frame, so the buttons appear and
// start to work together.
void StationExit::Arrive() {
  const std::string nextName = GameContent::NameOf(nextStationId);
  auto* go = _go.Get();
  auto* back = _back.Get();
  if (!NextReady()) {
    missions::SetText(_status.Get(), UiText::Format("travel_soon", nextName));
    VoiceGuide::Say("soon", true, 0, 0);
    if (back) {
      // Back stands alone here, so it moves from its left-hand place to the middle, and Go stays
      // hidden.
      if (auto* r = RectOf(back)) r->anchoredPosition = {0, 30};
      back->gameObject().SetActive(true);
    }
    return;
  }
  missions::SetText(_status.Get(),
                    _remaining <= 0 ? UiText::Format("travel_arrived", nextName)
                                    : UiText::Format("travel_arrived_some", nextName, _remaining));
  if (go) go->gameObject().SetActive(true);
  if (back) back->gameObject().SetActive(true);
}

}  // namespace kadiro::game
