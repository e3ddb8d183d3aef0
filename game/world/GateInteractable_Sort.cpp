// The gate's part in depth sorting: it sorts as if it stood further up the screen, so an
// explorer on the road through the arch is drawn in front of its base; and an explorer standing
// in its open doorway is drawn inside the arch, behind its front and in front of the view.
#include <cmath>

#include "game/world/GateInteractable.h"
#include "game/world/PlayerController2D.h"
#include "game/world/YSort.h"

namespace kadiro::game {

void GateInteractable::LiftSort() {
  auto* own = GetComponent<YSort>();
  if (!own) return;
  // sortLift is held to ±50 units, so the order fits an int; halves go to the even neighbour.
  own->offset = -static_cast<int>(std::nearbyint(sortLift * 100));
  own->Apply();
}

void GateInteractable::HoldExplorer(bool hold, int order) {
  if (!_pys) {
    auto* pc = Player();
    if (!pc) return;
    _pys = pc->gameObject().GetComponentInChildren<YSort>(true);
  }
  if (auto* ys = _pys.Get()) {
    ys->hold = hold;
    if (hold) ys->heldOrder = order;
  }
}

}  // namespace kadiro::game
