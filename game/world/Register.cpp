// The station world's components, by the names scenes give them.
#include "game/world/DateBoxInteractable.h"
#include "game/world/GateInteractable.h"
#include "game/world/Glow.h"
#include "game/world/MissionGiver.h"
#include "game/world/MissionPanel.h"
#include "game/world/Pickup.h"
#include "game/world/SpriteStates.h"
#include "game/world/WaterTankInteractable.h"

namespace kadiro::game {

ENGINE_COMPONENT(MissionGiver);
ENGINE_COMPONENT(MissionPanel);
ENGINE_COMPONENT(Pickup);
ENGINE_COMPONENT(SpriteStates);
ENGINE_COMPONENT(GateInteractable);
ENGINE_COMPONENT(DateBoxInteractable);
ENGINE_COMPONENT(WaterTankInteractable);
ENGINE_COMPONENT(Glow);

}  // namespace kadiro::game
