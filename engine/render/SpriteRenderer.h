#pragma once
// Draws a sprite at its object's transform: the pivot sits on the position, one world unit is
// `pixelsPerUnit` texture pixels, tinted by `color`, mirrored by flipX / flipY.
#include <memory>

#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer : public RenderComponent {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color = Color::White();
  bool flipX = false;
  bool flipY = false;

  Rect WorldBounds() const override;
  void Draw(Renderer& renderer, const WorldView& view) override;
  void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine
