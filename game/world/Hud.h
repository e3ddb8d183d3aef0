#pragma once
// The station's heads-up display: coins, keys, hearts, and the station's name and rank. It
// redraws whenever the player state changes, and starting it refills the hearts: every station
// begins with its full allowance.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace kadiro::game {

class Hud : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> coins;
  engine::Ref<engine::Text> keys;
  engine::Ref<engine::Text> station;
  std::vector<engine::Ref<engine::Image>> hearts;  // one per slot, in order
  std::shared_ptr<engine::Sprite> heartFull;
  std::shared_ptr<engine::Sprite> heartEmpty;
  std::string stationId = "biskra";  // replaced at start by the scene's station

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  // Shows the player state as it is now.
  void Refresh();

 private:
  engine::SubscriptionToken _sub = 0;
};

}  // namespace kadiro::game
