// The gate's part in depth sorting. The depth sorter comes with the walkable station; until
// then a gate keeps its scene order and holds nobody.
#include "game/world/GateInteractable.h"

namespace kadiro::game {

void GateInteractable::LiftSort() {}

void GateInteractable::HoldExplorer(bool, int) {}

}  // namespace kadiro::game
