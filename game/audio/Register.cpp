// Every component type of this folder that scene files can name.
#include "engine/core/GameObject.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"

namespace kadiro::game {
ENGINE_COMPONENT(AudioManager);
ENGINE_COMPONENT(VoiceGuide);
}  // namespace kadiro::game
