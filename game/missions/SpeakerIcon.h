#pragma once
// The loudspeaker on the story panels that reads the story aloud: a white shape drawn once in
// code (a speaker and two sound waves), tinted by the image that shows it.
#include <memory>

namespace engine {
class Sprite;
}

namespace kadiro::game::missions {

std::shared_ptr<engine::Sprite> SpeakerIcon();

}  // namespace kadiro::game::missions
