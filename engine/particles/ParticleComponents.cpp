// Every particle component type that scene files can name.
#include "engine/core/GameObject.h"
#include "engine/particles/ParticleSystem.h"

namespace engine {
ENGINE_COMPONENT(ParticleSystem);
}  // namespace engine
