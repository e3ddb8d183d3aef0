#pragma once
// The game's one mixer and where its sound goes: SDL's audio device when there is one, otherwise
// a silent clock driven by the frame clock's unscaled time. The silent clock is what a headless
// run and every test use, so a sound plays for exactly its length there too.
#include <cstdint>

#include "engine/audio/AudioMixer.h"

union SDL_Event;

namespace engine {

class AudioDevice {
 public:
  // Opens the default output device. Where that fails (no sound card: SDL's ALSA driver then
  // refuses), logs one line and keeps the silent clock. True when a device is playing.
  static bool Open();
  // Closes the device (if open) and goes back to the silent clock.
  static void Close();
  static bool HasDevice();
  // SDL's id of the open device, 0 on the silent clock.
  static std::uint32_t DeviceId();
  // A device that goes away (headphones pulled, a USB card, the sound server gone) stops
  // calling us; without a clock every sound would then "play" for ever and the guide would never
  // finish a line. So its removal closes it, and the default device is tried again, or the
  // silent clock takes over where the sounds were.
  static void HandleEvent(const SDL_Event& e);
  // The mixer every audio source plays through. Before Open it runs on the silent clock.
  static AudioMixer& Mixer();
};

}  // namespace engine
