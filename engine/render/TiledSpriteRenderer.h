#pragma once
// A sprite repeated over an area (a ground, a sky band, a wall): one quad per tile, the last
// row and column cut short with texture coordinates cut to match, because drawing clamps
// coordinates outside 0..1 instead of wrapping them. The quads are built once and again only
// when a field changes; each frame only places them on the screen.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

class TiledSpriteRenderer : public RenderComponent {
 public:
  std::shared_ptr<Sprite> sprite;
  // The area covered, in local units, placed so that `pivot` (0..1 of it) is on the position.
  Vector2 size{1, 1};
  Vector2 pivot{0.5f, 0.5f};
  // A tile's size is the sprite's size in world units times this.
  Vector2 tileScale{1, 1};
  // Shifts the pattern within the area, in tiles (0.5 starts half a tile in); a scrolling
  // layer changes it every frame and only the texture coordinates move.
  Vector2 tileOffset;
  Color color = Color::White();

  Rect WorldBounds() const override;
  void Draw(Renderer& renderer, const WorldView& view) override;
  void VisitFields(FieldVisitor& v) override;

  // The tiles as built (local units and texture coordinates), for tests: four corners per
  // tile, bottom-left, bottom-right, top-right, top-left.
  struct Corner {
    Vector2 local;
    Vector2 uv;
  };
  const std::vector<Corner>& Tiles();
  // Tiles across and up; an area of more than kMaxTiles is drawn with larger tiles (and
  // logged once) rather than building millions of quads.
  static constexpr int kMaxTiles = 4096;

 private:
  void Rebuild();
  std::vector<Corner> _corners;
  std::vector<int> _indices;
  // What the quads were built from.
  const Sprite* _builtSprite = nullptr;
  const Texture* _builtTexture = nullptr;
  Rect _builtRect;
  Vector2 _builtSize, _builtPivot, _builtScale, _builtOffset;
  float _builtPpu = 0;
  bool _built = false;
  bool _toldTooMany = false;
};

}  // namespace engine
