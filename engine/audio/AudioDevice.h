#pragma once
// The game's one mixer and where its sound goes: SDL's audio device when there is one, otherwise
// a silent clock driven by the frame clock's unscaled time. The silent clock is what a headless
// run and every test use, so a sound plays for exactly its length there too.
#include "engine/audio/AudioMixer.h"

namespace engine {

class AudioDevice {
 public:
  // Opens the default output device. Where that fails (no sound card: SDL's ALSA driver then
  // refuses), logs one line and keeps the silent clock. True when a device is playing.
  static bool Open();
  // Closes the device (if open) and goes back to the silent clock.
  static void Close();
  static bool HasDevice();
  // The mixer every audio source plays through. Before Open it runs on the silent clock.
  static AudioMixer& Mixer();
};

}  // namespace engine
