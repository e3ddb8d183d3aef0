#pragma once
// Engine subsystems that plug into the frame loop (drawing, sound, UI events, physics). Each
// registers once; the app creates them in order and calls them at fixed points of a frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace engine {

class App;

class Module {
 public:
  virtual ~Module() = default;
  virtual const char* Name() const = 0;
  // Lower runs first in every phase (and is created first).
  virtual int Order() const { return 0; }
  virtual bool Init(App&) { return true; }
  virtual void Shutdown() {}
  virtual void HandleEvent(const SDL_Event&) {}
  virtual void BeginFrame() {}            // input is in; before any moment (UI event dispatch)
  virtual void FixedStep(float /*dt*/) {}  // after each FixedUpdate (physics)
  virtual void AfterFixedSteps() {}        // once the frame's fixed steps are done, before Update
  virtual void Render() {}                // after LateUpdate
  virtual void EndFrame() {}              // after end-of-frame tasks, before destruction

  using Factory = std::function<std::unique_ptr<Module>()>;
  static void Register(Factory factory);
  static const std::vector<Factory>& Factories();

  template <class T>
  struct Registrar {
    Registrar() {
      Register([] { return std::make_unique<T>(); });
    }
  };
};

}  // namespace engine

#define ENGINE_MODULE_CONCAT2(a, b) a##b
#define ENGINE_MODULE_CONCAT(a, b) ENGINE_MODULE_CONCAT2(a, b)
#define ENGINE_MODULE(T) \
  static ::engine::Module::Registrar<T> ENGINE_MODULE_CONCAT(_engine_module_, __LINE__)
