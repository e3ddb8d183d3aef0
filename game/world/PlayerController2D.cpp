/*
 * Applies the engine's component macro to PlayerController2D, whose members are all defined in the
 * header.
 */
#include "game/world/PlayerController2D.h"

#include "engine/core/GameObject.h"

namespace kadiro::game {

ENGINE_COMPONENT(PlayerController2D);

}  // namespace kadiro::game
