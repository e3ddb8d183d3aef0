/*
 * Copies PlayerState into the scene's texts and heart images, through a subscription held only
 * while the component is enabled.
 */
#include "game/world/Hud.h"

#include "engine/core/GameObject.h"
#include "game/content/GameContent.h"
#include "game/state/PlayerState.h"
#include "game/state/StationInfo.h"

namespace kadiro::game {

void Hud::VisitFields(engine::FieldVisitor& v) {
  v.Field("coins", coins);
  v.Field("keys", keys);
  v.Field("station", station);
  v.Field("hearts", hearts);
  v.Field("heartFull", heartFull);
  v.Field("heartEmpty", heartEmpty);
  v.Field("stationId", stationId);
}

void Hud::OnEnable() {
  // A token of 0 means not subscribed, so enabling twice cannot register two callbacks. The
  // Refresh that follows picks up changes made while the display was disabled.
  if (_sub == 0) _sub = PlayerState::Changed().Subscribe([this] { Refresh(); });
  Refresh();
}

void Hud::OnDisable() {
  if (_sub != 0) PlayerState::Changed().Unsubscribe(_sub);
  _sub = 0;
}

void Hud::Start() {
  if (auto* info = StationInfo::Current()) stationId = info->stationId;
  const auto* s = missions::GameContent::GetStation(stationId);
  // An unknown station leaves the scene's own text in place.
  if (s && station) station->text = s->name + " \u2014 " + s->rank;
  PlayerState::ResetStation(missions::GameContent::HeartsPerStation());
}

void Hud::Refresh() {
  if (auto* c = coins.Get()) {
    std::string t = std::to_string(PlayerState::Coins());
    if (c->text != t) c->text = std::move(t);
  }
  if (auto* k = keys.Get()) {
    std::string t = std::to_string(PlayerState::Keys());
    if (k->text != t) k->text = std::move(t);
  }
  const int have = PlayerState::Hearts();
  // Slots below the heart count are full: with 2 hearts and 3 slots the pictures are full, full,
  // empty.
  for (size_t i = 0; i < hearts.size(); ++i)
    if (auto* img = hearts[i].Get())
      img->sprite = static_cast<int>(i) < have ? heartFull : heartEmpty;
}

}  // namespace kadiro::game
