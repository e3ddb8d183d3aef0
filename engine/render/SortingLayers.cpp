/*
 * Keeps one process-wide list of layer names whose index is the drawing order, and turns names
 * into indices by linear search. Define replaces the whole list, so an index obtained before it
 * may afterwards mean another layer.
 */
#include "engine/render/SortingLayers.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"

namespace engine {

namespace {
std::vector<std::string>& List() {
  static std::vector<std::string> l{"Default"};
  return l;
}
}  // namespace

void SortingLayers::Define(const std::vector<std::string>& backToFront) {
  auto& l = List();
  l = backToFront;
  // Defining Sky, Ground gives Default 0, Sky 1, Ground 2; a list that already names Default keeps
  // it where it stands.
  if (std::find(l.begin(), l.end(), "Default") == l.end()) l.insert(l.begin(), "Default");
}

const std::vector<std::string>& SortingLayers::Names() { return List(); }

bool SortingLayers::Has(std::string_view name) {
  auto& l = List();
  return std::find(l.begin(), l.end(), name) != l.end();
}

int SortingLayers::IndexOf(std::string_view name) {
  auto& l = List();
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == name) return static_cast<int>(i);
  static std::set<std::string, std::less<>> told;
  if (told.find(name) == told.end()) {
    told.insert(std::string(name));
    Log::Warning("[Render] Unknown sorting layer '" + std::string(name) + "'; drawn in Default");
  }
  for (size_t i = 0; i < l.size(); ++i)
    if (l[i] == "Default") return static_cast<int>(i);
  return 0;
}

}  // namespace engine
