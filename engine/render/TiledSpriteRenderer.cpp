/*
 * Covers a rectangle with repeated copies of a sprite by building one quad per whole or cut tile.
 * Rebuild compares the current fields with those of the last build and, when they differ, cuts
 * both axes at tile edges and stores local corners with matching texture coordinates. Draw calls
 * it first, then only transforms the stored corners to the screen and tints them, which is why the
 * colour and the object's transform take no part in the comparison.
 */
#include "engine/render/TiledSpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Affine2.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace engine {

ENGINE_COMPONENT(TiledSpriteRenderer);

namespace {
bool Finite(Vector2 v) {
  return std::isfinite(v.x) && std::isfinite(v.y);
}

// Cuts [0, length) of one axis, measured in tiles from `start`, at the tiles' edges: each
// piece is (from, to) in tiles.
template <class F>
void CutAxis(double start, double length, F&& piece) {
  // A start of 0.25 and a length of 2 give (0.25, 1), (1, 2) and (2, 2.25). The 1e-9 margins keep
  // rounding errors from producing sliver pieces: a `t` just under 3 counts as 3, and a remainder
  // that small is not cut at all.
  double t = start, end = start + length;
  while (t < end - 1e-9) {
    double next = std::min(std::floor(t + 1e-9) + 1.0, end);
    piece(t, next);
    t = next;
  }
}
}  // namespace

Rect TiledSpriteRenderer::WorldBounds() const {
  Vector2 p = transform().Position().XY();
  if (!Finite(size) || !Finite(pivot) || size.x <= 0 || size.y <= 0) return {p.x, p.y, 0, 0};
  return Affine2::Of(transform()).Bounds({-pivot.x * size.x, -pivot.y * size.y, size.x, size.y});
}

const std::vector<TiledSpriteRenderer::Corner>& TiledSpriteRenderer::Tiles() {
  Rebuild();
  return _corners;
}

void TiledSpriteRenderer::Rebuild() {
  const Sprite* s = sprite.get();
  const float ppu = s ? s->pixelsPerUnit : 0;
  const Rect rect = s ? s->rect : Rect{};
  // Anything the build below reads from the fields has to appear both in this test and in the
  // assignments after it, or a change to it would leave old quads on screen.
  if (_built && s == _builtSprite && ppu == _builtPpu && rect == _builtRect && size == _builtSize &&
      pivot == _builtPivot && tileScale == _builtScale && tileOffset == _builtOffset &&
      (!s || s->texture.get() == _builtTexture))
    return;
  _built = true;
  _builtSprite = s;
  _builtPpu = ppu;
  _builtRect = rect;
  _builtSize = size;
  _builtPivot = pivot;
  _builtScale = tileScale;
  _builtOffset = tileOffset;
  _builtTexture = s ? s->texture.get() : nullptr;
  // The inputs are recorded before the checks below, so unusable values leave an empty list that
  // is not recomputed until something changes.
  _corners.clear();
  _indices.clear();
  if (!s || !Finite(size) || !Finite(pivot) || !Finite(tileOffset) || !(size.x > 0) ||
      !(size.y > 0))
    return;
  Vector2 tile = s->WorldSize();
  tile.x *= (std::isfinite(tileScale.x) && tileScale.x > 0) ? tileScale.x : 1;
  tile.y *= (std::isfinite(tileScale.y) && tileScale.y > 0) ? tileScale.y : 1;
  if (!(tile.x > 0) || !(tile.y > 0) || !std::isfinite(tile.x) || !std::isfinite(tile.y)) return;
  double across = static_cast<double>(size.x) / tile.x, up = static_cast<double>(size.y) / tile.y;
  // A shifted pattern cuts at most one more tile along each axis.
  auto tilesFor = [&](double k) { return (std::ceil(across / k) + 1) * (std::ceil(up / k) + 1); };
  // For 100 x 100 tiles the estimate is 101 * 101 = 10201, so k is ceil(sqrt(2.49)) = 2 and 51 *
  // 51 = 2601 fits. Long strips need the loop, since the extra tile per axis does not shrink with
  // k. Both axes share k, so tiles keep their proportions.
  if (tilesFor(1) > kMaxTiles) {
    // Far too many tiles for a picture anyone sees: larger tiles keep the frame affordable.
    double k = std::ceil(std::sqrt(tilesFor(1) / kMaxTiles));
    while (tilesFor(k) > kMaxTiles) k *= 1.25;
    tile.x = static_cast<float>(tile.x * k);
    tile.y = static_cast<float>(tile.y * k);
    across /= k;
    up /= k;
    if (!_toldTooMany)
      Log::Warning("[Engine] TiledSpriteRenderer on '" + gameObject().Path() +
                   "' covers too many tiles; drawn with tiles " +
                   std::to_string(static_cast<long long>(std::ceil(k))) + " times larger");
    _toldTooMany = true;
  }
  const Rect uv = s->UvRect();
  const float x0 = -pivot.x * size.x, y0 = -pivot.y * size.y;
  auto fraction = [](double v) { return v - std::floor(v); };
  // Whole tiles of offset change nothing, so only the fraction counts; floor makes -0.25 into
  // 0.75, a valid start for CutAxis.
  const double ox = fraction(tileOffset.x), oy = fraction(tileOffset.y);
  CutAxis(oy, up, [&](double ta, double tb) {
    // Subtracting the tile's own index turns positions into 0..1 of the sprite: the piece (2,
    // 2.25) samples from 0 to 0.25. The geometry subtracts oy instead, so the first piece begins
    // exactly at the area's edge.
    double base = std::floor(ta + 1e-9);
    float ly0 = static_cast<float>(y0 + (ta - oy) * tile.y),
          ly1 = static_cast<float>(y0 + (tb - oy) * tile.y);
    float v0 = uv.y + static_cast<float>(ta - base) * uv.height,
          v1 = uv.y + static_cast<float>(tb - base) * uv.height;
    CutAxis(ox, across, [&](double sa, double sb) {
      double b = std::floor(sa + 1e-9);
      float lx0 = static_cast<float>(x0 + (sa - ox) * tile.x),
            lx1 = static_cast<float>(x0 + (sb - ox) * tile.x);
      float u0 = uv.x + static_cast<float>(sa - b) * uv.width,
            u1 = uv.x + static_cast<float>(sb - b) * uv.width;
      // Taken before the four corners are added, so the two triangles index this tile's own
      // corners.
      int first = static_cast<int>(_corners.size());
      _corners.push_back({{lx0, ly0}, {u0, v0}});
      _corners.push_back({{lx1, ly0}, {u1, v0}});
      _corners.push_back({{lx1, ly1}, {u1, v1}});
      _corners.push_back({{lx0, ly1}, {u0, v1}});
      _indices.insert(_indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    });
  });
}

void TiledSpriteRenderer::Draw(Renderer& renderer, const WorldView& view) {
  Rebuild();
  // Without a sprite Rebuild leaves no corners, so this return also guards the use of `sprite` in
  // the draw call.
  if (_corners.empty()) return;
  Affine2 m = Affine2::Of(transform());
  static std::vector<Vertex> verts;  // reused: drawing is single-threaded
  verts.resize(_corners.size());
  for (size_t i = 0; i < _corners.size(); ++i) {
    verts[i].position = view.ToScreen(m.Apply(_corners[i].local));
    verts[i].uv = _corners[i].uv;
    verts[i].color = color;
  }
  renderer.DrawTriangles(sprite->texture.get(), verts.data(), static_cast<int>(verts.size()),
                         _indices.data(), static_cast<int>(_indices.size()));
}

void TiledSpriteRenderer::VisitFields(FieldVisitor& v) {
  v.Field("sprite", sprite);
  v.Field("size", size);
  v.Field("pivot", pivot);
  v.Field("tileScale", tileScale);
  v.Field("tileOffset", tileOffset);
  v.Field("color", color);
  RenderComponent::VisitFields(v);
}

}  // namespace engine
