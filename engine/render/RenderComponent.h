#pragma once
// Base of everything drawn in the world through the camera (sprite and mesh renderers,
// particle systems). The world pass draws every active, enabled one whose bounds meet the
// view, sorted by sorting layer, then sorting order, then submission (creation order).
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;
struct WorldView;

class RenderComponent : public Behaviour {
 public:
  RenderComponent();
  ~RenderComponent() override;

  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // Axis-aligned bounds in world units (for culling and for game code).
  virtual Rect WorldBounds() const = 0;
  // Draws through the view (world -> screen pixels).
  virtual void Draw(Renderer& renderer, const WorldView& view) = 0;

  void VisitFields(FieldVisitor& v) override;

  // Creation number: the last key of the drawing order.
  std::uint64_t SubmissionIndex() const { return _submission; }

 private:
  std::uint64_t _submission = 0;
};

}  // namespace engine
