// Every component type of this folder that scene files can name.
#include "engine/core/GameObject.h"
#include "game/state/StationInfo.h"

namespace kadiro::game {
ENGINE_COMPONENT(StationInfo);
}  // namespace kadiro::game
