/*
 * Draws a sprite as one textured quad: its rectangle is laid around the pivot in local units,
 * carried into the world by the object's affine transform and then to screen pixels by the view.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Affine2.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_COMPONENT(SpriteRenderer);

namespace {
// The sprite's rectangle in local units, the pivot at the origin.
Rect LocalRect(const Sprite& s) {
  Vector2 size = s.WorldSize();
  // Example: 200x100 pixels at 100 per unit with pivot (0.5, 0) give (-1, 0, 2, 1).
  return {-s.pivot.x * size.x, -s.pivot.y * size.y, size.x, size.y};
}
}  // namespace

Rect SpriteRenderer::WorldBounds() const {
  if (!sprite) return {transform().Position().x, transform().Position().y, 0, 0};
  return Affine2::Of(transform()).Bounds(LocalRect(*sprite));
}

void SpriteRenderer::Draw(Renderer& renderer, const WorldView& view) {
  if (!sprite) return;
  Affine2 m = Affine2::Of(transform());
  // Mirroring turns the picture about the pivot, as if the object's scale were negative.
  if (flipX) m.ex = -m.ex;
  if (flipY) m.ey = -m.ey;
  Rect r = LocalRect(*sprite);
  Rect uv = sprite->UvRect();
  // Corners run from the top left along the top and back along the bottom. Local y and v both grow
  // upwards, so yMax pairs with the largest v.
  Vertex v[4] = {
      {view.ToScreen(m.Apply({r.x, r.yMax()})), color, {uv.x, uv.yMax()}},
      {view.ToScreen(m.Apply({r.xMax(), r.yMax()})), color, {uv.xMax(), uv.yMax()}},
      {view.ToScreen(m.Apply({r.xMax(), r.y})), color, {uv.xMax(), uv.y}},
      {view.ToScreen(m.Apply({r.x, r.y})), color, {uv.x, uv.y}},
  };
  static const int idx[6] = {0, 1, 2, 0, 2, 3};
  renderer.DrawTriangles(sprite->texture.get(), v, 4, idx, 6);
}

void SpriteRenderer::VisitFields(FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("color", color);
  v.Field("flipX", flipX);
  v.Field("flipY", flipY);
  RenderComponent::VisitFields(v);
}

}  // namespace engine
