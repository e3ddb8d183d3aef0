/*
 * Swaps the target's sprite by index, remembering the index even without a target.
 */
#include "game/world/SpriteStates.h"

namespace kadiro::game {

void SpriteStates::Set(std::int32_t i) {
  if (i < 0 || static_cast<size_t>(i) >= states.size()) return;
  _current = i;
  if (auto* t = target.Get()) t->sprite = states[static_cast<size_t>(i)];
}

}  // namespace kadiro::game
