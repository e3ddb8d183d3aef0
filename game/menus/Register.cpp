// The scene components of the menus.
#include "engine/core/GameObject.h"
#include "game/menus/MainMenu.h"
#include "game/menus/MapButton.h"

namespace kadiro::game {

ENGINE_COMPONENT(MainMenu);
ENGINE_COMPONENT(MapButton);

}  // namespace kadiro::game
