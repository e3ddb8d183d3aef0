#pragma once
// Fades a whole subtree and decides whether it takes the pointer and whether its controls work.
// Every setting is inherited: a descendant's effective alpha is the product of its groups'
// alphas, and one group that does not block (or is not interactable) is enough.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  void VisitFields(FieldVisitor& v) override {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
  }

  // The combined settings of every group from `g` up to its root.
  struct Effective {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static Effective For(const GameObject& g);
};

}  // namespace engine
