#include "engine/ui/Canvas.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

float Canvas::ScaleFactorFor(Vector2 screen) const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
    return 1;
  // Blending on a log scale keeps the result symmetric: a screen twice as wide and half as tall
  // as the reference gives 1 at a match of 0.5.
  float lw = std::log2(screen.x / referenceResolution.x);
  float lh = std::log2(screen.y / referenceResolution.y);
  float m = math::Clamp01(matchWidthOrHeight);
  return std::exp2(lw + (lh - lw) * m);
}

bool Canvas::IsRoot() const {
  for (GameObject* g = gameObject().Parent(); g; g = g->Parent())
    if (g->GetComponent<Canvas>()) return false;
  return true;
}

CanvasGroup::Effective CanvasGroup::For(const GameObject& g) {
  Effective e;
  for (const GameObject* o = &g; o; o = o->Parent()) {
    // Every button asks this every frame: no list is built on the way up.
    o->ForEachComponent<CanvasGroup>([&e](CanvasGroup* cg) {
      e.alpha *= cg->alpha;
      e.interactable = e.interactable && cg->interactable;
      e.blocksRaycasts = e.blocksRaycasts && cg->blocksRaycasts;
    });
  }
  return e;
}

}  // namespace engine
