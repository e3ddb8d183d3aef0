// A sprite repeated over an area: whole tiles, the last row and column cut with their texture
// coordinates, since drawing clamps coordinates outside 0..1 instead of wrapping.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderFixture.h"  // tests/engine/render
#include "engine/render/TiledSpriteRenderer.h"

namespace kadiro::test {
namespace {
using engine::Color32;
using engine::GameObject;
using engine::Rect;
using engine::TiledSpriteRenderer;
using engine::Vector2;

class TiledSpriteTest : public RenderTest {};

// Tiles as (x0, x1, y0, y1) in local units and (u0, u1, v0, v1).
struct Tile {
  float x0, x1, y0, y1, u0, u1, v0, v1;
};
Tile TileAt(const std::vector<TiledSpriteRenderer::Corner>& c, size_t i) {
  const auto& bl = c[i * 4];
  const auto& tr = c[i * 4 + 2];
  return {bl.local.x, tr.local.x, bl.local.y, tr.local.y, bl.uv.x, tr.uv.x, bl.uv.y, tr.uv.y};
}

TEST_F(TiledSpriteTest, TilesCoverTheAreaAndTheLastOnesAreCutWithTheirPicture) {
  // The right half of a 200 x 100 picture: one unit square, u 0.5..1.
  auto tex = engine::Texture::Create(200, 100);
  auto sprite = engine::Sprite::Create(tex, {100, 0, 100, 100}, {0.5f, 0.5f}, 100);
  struct Case {
    const char* name;
    Vector2 size, tileScale, tileOffset;
    size_t tiles;
    Tile last;  // the top-right tile
  };
  const Case cases[] = {
      {"two and a half across", {2.5f, 1}, {1, 1}, {0, 0}, 3, {2, 2.5f, 0, 1, 0.5f, 0.75f, 0, 1}},
      {"half-size tiles",
       {1, 1.25f},
       {0.5f, 0.5f},
       {0, 0},
       6,
       {0.5f, 1, 1, 1.25f, 0.5f, 1, 0, 0.5f}},
      {"pattern shifted half a tile",
       {1, 1},
       {1, 1},
       {0.5f, 0},
       2,
       {0.5f, 1, 0, 1, 0.5f, 0.75f, 0, 1}},
      {"shifted by whole tiles looks the same",
       {1, 1},
       {1, 1},
       {3, -2},
       1,
       {0, 1, 0, 1, 0.5f, 1, 0, 1}},
      {"nothing to cover", {0, 1}, {1, 1}, {0, 0}, 0, {}},
      {"not a size", {NAN, 1}, {1, 1}, {0, 0}, 0, {}},
      {"a tile scale of zero is one", {2, 1}, {0, 0}, {0, 0}, 2, {1, 2, 0, 1, 0.5f, 1, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine::SceneManager::LoadEmpty("Tiles");
    auto* t = GameObject::Create("Ground")->AddComponent<TiledSpriteRenderer>();
    t->sprite = sprite;
    t->pivot = {0, 0};
    t->size = c.size;
    t->tileScale = c.tileScale;
    t->tileOffset = c.tileOffset;
    const auto& corners = t->Tiles();
    ASSERT_EQ(corners.size(), c.tiles * 4);
    if (c.tiles == 0) continue;
    float area = 0;
    for (size_t i = 0; i < c.tiles; ++i) {
      Tile q = TileAt(corners, i);
      area += (q.x1 - q.x0) * (q.y1 - q.y0);
      // Every coordinate stays inside the sprite's own part of the picture.
      for (float u : {q.u0, q.u1}) EXPECT_TRUE(u >= 0.5f - 1e-5f && u <= 1 + 1e-5f) << u;
      for (float v : {q.v0, q.v1}) EXPECT_TRUE(v >= -1e-5f && v <= 1 + 1e-5f) << v;
    }
    EXPECT_NEAR(area, c.size.x * c.size.y, 1e-4f);
    Tile q = TileAt(corners, c.tiles - 1);
    const float got[] = {q.x0, q.x1, q.y0, q.y1, q.u0, q.u1, q.v0, q.v1};
    const float want[] = {c.last.x0, c.last.x1, c.last.y0, c.last.y1,
                          c.last.u0, c.last.u1, c.last.v0, c.last.v1};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(got[k], want[k], 1e-4f) << "value " << k;
  }
}

TEST_F(TiledSpriteTest, AnAbsurdAreaIsDrawnWithFewerLargerTilesAndSaysSo) {
  auto* t = GameObject::Create("Sea")->AddComponent<TiledSpriteRenderer>();
  t->sprite =
      engine::Sprite::Create(engine::Texture::Create(10, 10), {0, 0, 10, 10}, {0.5f, 0.5f}, 100);
  t->size = {1e6f, 3e5f};
  EXPECT_LE(t->Tiles().size() / 4, static_cast<size_t>(TiledSpriteRenderer::kMaxTiles));
  EXPECT_GT(t->Tiles().size(), 0u);
  EXPECT_TRUE(engine::Log::Contains("covers too many tiles"));
}

TEST_F(TiledSpriteTest, TheRepeatedPictureShowsOnScreenWithTheLastTileCut) {
  auto* cam = GameObject::Create("Camera")->AddComponent<engine::Camera>();
  cam->orthographicSize = 4.5f;  // 10 screen pixels a unit
  cam->backgroundColor = engine::Color::Bytes(10, 20, 30);
  auto tex = engine::Texture::Create(2, 1);
  tex->SetPixel32(0, 0, {255, 0, 0, 255});  // left red, right green
  tex->SetPixel32(1, 0, {0, 255, 0, 255});
  tex->filter = engine::Texture::Filter::Point;
  auto* g = GameObject::Create("Band");
  g->transform().localPosition = {-2.5f, 0, 0};
  auto* t = g->AddComponent<TiledSpriteRenderer>();
  t->sprite = engine::Sprite::Create(tex, {0, 0, 2, 1}, {0.5f, 0.5f}, 1);  // a tile of 2 x 1 units
  t->pivot = {0, 0.5f};
  t->size = {5, 1};
  auto px = DrawFrame();
  // World x -2.5 is screen x 55; each unit 10 pixels: red, green, red, green, red (the half tile).
  const int y = kH / 2;
  const Color32 red{255, 0, 0}, green{0, 255, 0}, back{10, 20, 30};
  const struct {
    int x;
    Color32 c;
  } probes[] = {{60, red},  {70, green}, {80, red}, {90, green},
                {100, red}, {110, back}, {50, back}};
  for (const auto& p : probes) EXPECT_TRUE(Near(At(px, p.x, y), p.c)) << "x " << p.x;
  EXPECT_EQ(R().TrianglesLastFrame(), 6);
  Rect b = t->WorldBounds();
  EXPECT_NEAR(b.x, -2.5f, 1e-5f);
  EXPECT_NEAR(b.width, 5, 1e-5f);
}

}  // namespace
}  // namespace kadiro::test
