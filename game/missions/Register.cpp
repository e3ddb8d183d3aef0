// Every component type of this folder that scene files can name.
#include "engine/core/GameObject.h"
#include "game/missions/MissionSandbox.h"
#include "game/missions/MissionScreen.h"

namespace kadiro::game::missions {
ENGINE_COMPONENT(MissionSandbox);
ENGINE_COMPONENT(MissionScreen);
}  // namespace kadiro::game::missions
