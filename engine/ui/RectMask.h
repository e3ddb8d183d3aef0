#pragma once
// Clips the drawing (and the pointer) of everything under this node to its rectangle.
#include "engine/core/Component.h"

namespace engine {

class RectMask final : public Component {
 public:
  void VisitFields(FieldVisitor&) override {}
};

}  // namespace engine
