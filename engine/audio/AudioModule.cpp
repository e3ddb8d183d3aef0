// Plugs the sound device into the frame loop: a windowed run plays through the real device when
// there is one; a headless run always keeps the silent clock, so it sounds the same in time.
#include "engine/app/App.h"
#include "engine/app/Module.h"
#include "engine/core/StartClock.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

class AudioModule final : public Module {
 public:
  const char* Name() const override { return "Audio"; }
  int Order() const override { return 40; }
  bool Init(App& app) override {
    if (!app.Headless()) AudioDevice::Open();
    StartClock::Mark(StartClock::kAudio);
    return true;  // no device is not a failure: the game runs silent
  }
  void HandleEvent(const SDL_Event& e) override { AudioDevice::HandleEvent(e); }
  void Shutdown() override { AudioDevice::Close(); }
};

ENGINE_MODULE(AudioModule);

}  // namespace

}  // namespace engine
