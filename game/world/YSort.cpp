/*
 * Gives the renderers under an object one sorting order taken from its height, so that a lower
 * object gets a higher order. OnEnable gathers the renderers and Apply writes the order, again on
 * each LateUpdate unless isStatic.
 */
#include "game/world/YSort.h"

#include <climits>
#include <cmath>

#include "engine/core/GameObject.h"

namespace kadiro::game {

namespace {

// The bounds are tested first because casting an out-of-range double to int is undefined.
int Saturate(double v) {
  if (std::isnan(v)) return 0;
  if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}

}  // namespace

int YSort::OrderFor(float y) {
  return OrderFor(y, 0);
}

// A y of 1.5 gives 10000 - 150 = 9850, and 1.0 gives 9900, before the offset is added.
int YSort::OrderFor(float y, int offset) {
  // The product is taken in single precision, as a height is stored: 1.005 * 100 is then
  // exactly 100.5 and goes to the even 100.
  const float scaled = y * 100.0f;
  if (std::isnan(scaled)) return Saturate(10000.0 + offset);
  const double rounded = std::nearbyint(static_cast<double>(scaled));  // ties to even
  return Saturate(10000.0 - rounded + static_cast<double>(offset));
}

void YSort::VisitFields(engine::FieldVisitor& v) {
  v.Field("isStatic", isStatic);
  v.Field("offset", offset);
}

void YSort::OnEnable() {
  _renderers.clear();
  std::vector<engine::RenderComponent*> found;
  gameObject().GetComponentsInChildren(found, true);
  _renderers.reserve(found.size());
  // Renderers added to the object later are not in this list until it is enabled again.
  for (auto* r : found) _renderers.emplace_back(r);
  _captured = true;
  Apply();
}

void YSort::LateUpdate() {
  if (!isStatic) Apply();
}

void YSort::Apply() {
  if (!_captured) return;
  const int order = hold ? heldOrder : OrderFor(transform().Position().y, offset);
  for (auto& r : _renderers)
    if (auto* rc = r.Get()) rc->sortingOrder = order;
}

}  // namespace kadiro::game
