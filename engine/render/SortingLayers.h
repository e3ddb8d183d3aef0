#pragma once
// Sorting layers by name, drawn in the order they are defined; "Default" always exists.
// The game defines its layers once at start; a renderer naming an unknown layer is drawn in
// "Default" (and the name is logged once).
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
 public:
  // Replaces the list (back to front). "Default" is added at the front when missing.
  static void Define(const std::vector<std::string>& backToFront);
  static const std::vector<std::string>& Names();
  // Position of the layer in drawing order; unknown names answer the position of "Default".
  static int IndexOf(std::string_view name);
  static bool Has(std::string_view name);
};

}  // namespace engine
