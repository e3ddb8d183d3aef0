#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

SDL_AudioDeviceID g_device = 0;
bool g_initedSubsystem = false;
// The subsystem stays up after a device that would not open: quitting it joins the ALSA
// driver's hot-plug thread, which sleeps a tenth of a second between looks, and a machine
// without sound would wait that long at every start. A later Open tries again on it.
bool g_keptWithoutDevice = false;

double FrameClock() {
  return static_cast<double>(Time::UnscaledTime());
}

void Callback(void* user, Uint8* stream, int len) {
  auto* mixer = static_cast<AudioMixer*>(user);
  int frames = len / static_cast<int>(sizeof(float) * mixer->Channels());
  mixer->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace

AudioMixer& AudioDevice::Mixer() {
  // Never destroyed: the device thread may still be finishing a block while statics unwind.
  static AudioMixer* mixer = [] {
    auto* m = new AudioMixer(48000, 2);
    m->SetClock(FrameClock);
    return m;
  }();
  return *mixer;
}

bool AudioDevice::HasDevice() {
  return g_device != 0;
}

std::uint32_t AudioDevice::DeviceId() {
  return g_device;
}

void AudioDevice::HandleEvent(const SDL_Event& e) {
  if (e.type != SDL_AUDIODEVICEREMOVED || e.adevice.iscapture || !g_device ||
      e.adevice.which != g_device)
    return;
  Log::Info("[Audio] The sound device went away");
  Close();
  Open();
}

bool AudioDevice::Open() {
  if (g_device) return true;
  AudioMixer& mixer = Mixer();
  if (!SDL_WasInit(SDL_INIT_AUDIO)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      Log::Info(std::string("[Audio] No sound device (") + SDL_GetError() + "); sound runs silent");
      return false;
    }
    g_initedSubsystem = true;
  }
  SDL_AudioSpec want{}, have{};
  want.freq = 48000;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  want.userdata = &mixer;
  // The rate may differ from what we ask (the mixer follows it). The channels may not: a
  // surround output would offer six, and SDL spreads our stereo over them itself.
  SDL_AudioDeviceID dev =
      SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
  if (dev == 0 || (have.channels != 1 && have.channels != 2)) {
    Log::Info(std::string("[Audio] No sound device (") + SDL_GetError() + "); sound runs silent");
    if (dev) SDL_CloseAudioDevice(dev);
    g_keptWithoutDevice = g_initedSubsystem;
    return false;
  }
  // Sounds already playing on the silent clock carry on from where they are.
  mixer.IsPlaying(0);
  mixer.SetClock(nullptr);
  mixer.SetFormat(have.freq, have.channels);
  g_device = dev;
  g_keptWithoutDevice = false;
  SDL_PauseAudioDevice(dev, 0);
  Log::Info(std::string("[Audio] Sound device: ") + SDL_GetCurrentAudioDriver() + ", " +
            std::to_string(have.freq) + " Hz");
  return true;
}

void AudioDevice::Close() {
  if (g_device) {
    SDL_CloseAudioDevice(g_device);  // waits for the callback to return
    g_device = 0;
  }
  // A subsystem that never gave a device is left to the end of the process (see above).
  if (g_initedSubsystem && !g_keptWithoutDevice) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_initedSubsystem = false;
  }
  Mixer().SetClock(FrameClock);
}

}  // namespace engine
