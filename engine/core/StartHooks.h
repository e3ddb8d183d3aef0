#pragma once
// Functions the app runs once before the first scene loads (static stores resetting themselves,
// controls subscribing to scene loads). Tests run the same list to begin each case clean.
#include <functional>
#include <string>

namespace engine {

class StartHooks {
 public:
  // Lower `order` runs first; equal orders run in registration order.
  static void Register(std::string name, std::function<void()> fn, int order = 0);
  static void RunAll();

  struct Registrar {
    Registrar(const char* name, std::function<void()> fn, int order = 0) {
      Register(name, std::move(fn), order);
    }
  };
};

}  // namespace engine

#define ENGINE_HOOK_CONCAT2(a, b) a##b
#define ENGINE_HOOK_CONCAT(a, b) ENGINE_HOOK_CONCAT2(a, b)
// At namespace scope in a .cpp: ENGINE_START_HOOK(MyStore::ResetStatics);
#define ENGINE_START_HOOK(fn)                                                           \
  static ::engine::StartHooks::Registrar ENGINE_HOOK_CONCAT(_engine_start_hook_, __LINE__)( \
      #fn, [] { fn(); })
