// Every component type of this folder that scene files can name.
#include "engine/core/GameObject.h"
#include "game/ui/Toast.h"
#include "game/ui/UiGallery.h"

namespace kadiro::game::missions {
ENGINE_COMPONENT(Toast);
ENGINE_COMPONENT(UiGallery);
}  // namespace kadiro::game::missions
