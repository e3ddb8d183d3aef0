#pragma once
// Depth in a top-down town: what stands lower on the screen is drawn in front. Every renderer
// on the object and its children takes a sorting order from the object's height; moving
// things re-sort after every frame, fixed scenery once. A gate can lift the sort point
// (`offset`) or pin the explorer's order while it stands in the doorway (`hold`).
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/RenderComponent.h"

namespace kadiro::game {

class YSort : public engine::Behaviour {
 public:
  bool isStatic = true;
  int offset = 0;
  // Written by code (the gate), never saved with the scene.
  bool hold = false;
  int heldOrder = 0;

  // 10000 - round(y * 100), halves to the even neighbour: each 0.01 units lower is one order
  // further in front. Held to the int range, so no height (nor a NaN) leaves it undefined.
  static int OrderFor(float y);
  // OrderFor plus an offset, held to the int range as well.
  static int OrderFor(float y, int offset);

  void VisitFields(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void LateUpdate() override;
  // Sorts now.
  void Apply();

 private:
  // Captured when enabled, inactive ones too; renderers added later keep their own orders.
  std::vector<engine::Ref<engine::RenderComponent>> _renderers;
  bool _captured = false;
};

}  // namespace kadiro::game
