/*
 * Enters each render component in the shared registry for as long as it lives and gives it a
 * rising number, starting at 1, that settles ties in the drawing order.
 */
#include "engine/render/RenderComponent.h"

#include <algorithm>

#include "engine/render/RenderRegistry.h"

namespace engine {

namespace {
std::uint64_t g_submissions = 0;
}

std::vector<RenderComponent*>& RenderRegistry::All() {
  static std::vector<RenderComponent*> all;
  return all;
}

RenderComponent::RenderComponent() : _submission(++g_submissions) { RenderRegistry::All().push_back(this); }

RenderComponent::~RenderComponent() {
  auto& all = RenderRegistry::All();
  // std::remove keeps the order of the rest, so the registry stays in creation order.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void RenderComponent::VisitFields(FieldVisitor& v) {
  v.Field("sortingLayerName", sortingLayerName);
  v.Field("sortingOrder", sortingOrder);
}

}  // namespace engine
