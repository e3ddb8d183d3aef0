#pragma once
// Every render component alive, in creation order (the renderer filters and sorts them).
#include <vector>

namespace engine {
class RenderComponent;
struct RenderRegistry {
  static std::vector<RenderComponent*>& All();
};
}  // namespace engine
