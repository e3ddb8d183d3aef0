// Every component of the opening film, registered by name for scenes.
#include "engine/core/GameObject.h"
#include "game/cinematic/OpeningCinematic.h"

namespace kadiro::cinematic {

ENGINE_COMPONENT(OpeningCinematic);

}  // namespace kadiro::cinematic
