// Every component of the station world, registered by name for scenes.
#include "engine/core/GameObject.h"
#include "game/world/CameraFollow2D.h"
#include "game/world/DateBoxInteractable.h"
#include "game/world/GateInteractable.h"
#include "game/world/GameControls.h"
#include "game/world/Glow.h"
#include "game/world/Hud.h"
#include "game/world/MissionGiver.h"
#include "game/world/MissionPanel.h"
#include "game/world/NpcIdle.h"
#include "game/world/Pickup.h"
#include "game/world/PlayerController2D.h"
#include "game/world/PlayerSkin.h"
#include "game/world/SpriteStates.h"
#include "game/world/StationExit.h"
#include "game/world/WaterTankInteractable.h"
#include "game/world/YSort.h"

namespace kadiro::game {

// Scenes refer to these components by name, so renaming a class also concerns the scenes that use
// it. A new component needs its header included above and a line in this list. SpriteStates
// belongs here although it derives from Component and not Behaviour: it has no Update, but scenes
// still fill in its target and states.
ENGINE_COMPONENT(MissionGiver);
ENGINE_COMPONENT(PlayerController2D);
ENGINE_COMPONENT(PlayerSkin);
ENGINE_COMPONENT(CameraFollow2D);
ENGINE_COMPONENT(Hud);
ENGINE_COMPONENT(YSort);
ENGINE_COMPONENT(NpcIdle);
ENGINE_COMPONENT(MissionPanel);
ENGINE_COMPONENT(Pickup);
ENGINE_COMPONENT(SpriteStates);
ENGINE_COMPONENT(GateInteractable);
ENGINE_COMPONENT(DateBoxInteractable);
ENGINE_COMPONENT(WaterTankInteractable);
ENGINE_COMPONENT(Glow);
ENGINE_COMPONENT(StationExit);
ENGINE_COMPONENT(GameControls);

}  // namespace kadiro::game
