// Lets world code ask Input whether the pointer or a finger is over the UI, without the input
// layer knowing the UI: a raycast target under the point says yes.
#include "engine/input/Input.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {
const bool g_installed = [] {
  Input::SetUiHitTest([](Vector2 p) { return UiSystem::Raycast(p) != nullptr; });
  return true;
}();
}  // namespace
}  // namespace engine
