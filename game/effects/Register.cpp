// Every component of the wind and ambient effects, registered by name for scenes.
#include "engine/core/GameObject.h"
#include "game/effects/CinematicParallax.h"
#include "game/effects/WindParticles.h"
#include "game/effects/WindSway2D.h"

namespace kadiro::cinematic {

ENGINE_COMPONENT(WindSway2D);
ENGINE_COMPONENT(CinematicParallax);
ENGINE_COMPONENT(WindParticles);

}  // namespace kadiro::cinematic
