/*
 * Keeps named callbacks in one list sorted by order and runs them in sequence; one that throws a
 * standard exception is logged and the rest still run.
 */
#include "engine/core/StartHooks.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Hook {
  std::string name;
  std::function<void()> fn;
  int order;
};
std::vector<Hook>& Hooks() {
  // Built on first use, so registrars in other source files can add hooks during static
  // initialisation.
  static std::vector<Hook> hooks;
  return hooks;
}
}  // namespace

void StartHooks::Register(std::string name, std::function<void()> fn, int order) {
  auto& h = Hooks();
  // Lands after equal orders: adding 0 to orders 0, 5 inserts at index 1.
  auto at = std::upper_bound(h.begin(), h.end(), order,
                             [](int o, const Hook& x) { return o < x.order; });
  h.insert(at, Hook{std::move(name), std::move(fn), order});
}

void StartHooks::RunAll() {
  for (auto& h : Hooks()) {
    try {
      h.fn();
    } catch (const std::exception& e) {
      Log::Error("[Engine] Start hook " + h.name + " failed: " + e.what());
    }
  }
}

}  // namespace engine
