// Textures filled pixel by pixel (rows from the bottom), pictures from PNG, sprites and their
// nine-slice geometry, and texture fields in scenes.
#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <fstream>
#include <iterator>

#include "engine/io/Resources.h"
#include "engine/render/RenderFixture.h"  // tests/engine/render
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace kadiro::test {
namespace {

using engine::Color;
using engine::Color32;
using engine::Texture;

// Works on pixels in memory and on files, without opening the renderer; uploads are tested with
// TextureUploadTest below.
class TextureTest : public EngineTest {};

TEST_F(TextureTest, PixelsRoundTripAndRowZeroIsTheBottom) {
  Texture t(5, 3);
  struct Case {
    int x, y;
    Color32 c;
  } cases[] = {{0, 0, {255, 0, 0, 255}}, {4, 2, {0, 255, 0, 128}}, {2, 1, {1, 2, 3, 4}}, {4, 0, {9, 8, 7, 255}}};
  for (auto& c : cases) t.SetPixel32(c.x, c.y, c.c);
  // Read back after all the writes, so a write that landed on another case's pixel shows.
  for (auto& c : cases) EXPECT_EQ(t.GetPixel32(c.x, c.y), c.c) << c.x << "," << c.y;
  // Row 0 is the bottom row: the last row of the image in memory.
  const std::uint8_t* bottomLeft = t.RawRowsTopDown() + static_cast<size_t>(2) * 5 * 4;
  EXPECT_EQ(bottomLeft[0], 255);
  // Memory row 0, pixel 4, byte 1 is the green channel of the second case.
  EXPECT_EQ(t.RawRowsTopDown()[(4) * 4 + 1], 255);  // (4, 2) is top right
  // Float colours are clamped and rounded to bytes.
  t.SetPixel(1, 1, {2.0f, -1.0f, 0.5f, 1.0f});
  // 2.0 is cut to 1 and -1.0 to 0; 0.5 x 255 = 127.5 rounds up to 128.
  EXPECT_EQ(t.GetPixel32(1, 1), (Color32{255, 0, 128, 255}));
}

TEST_F(TextureTest, ReadsOutsideClampAndWritesOutsideAreIgnored) {
  Texture t(2, 2, {10, 10, 10, 255});
  t.SetPixel32(1, 1, {200, 0, 0, 255});
  EXPECT_EQ(t.GetPixel32(5, 9), t.GetPixel32(1, 1));
  EXPECT_EQ(t.GetPixel32(-3, -3), t.GetPixel32(0, 0));
  t.SetPixel32(2, 0, {1, 1, 1, 1});
  t.SetPixel32(-1, 0, {1, 1, 1, 1});
  // The whole texture is searched, as a write without a range check may land on a neighbour: x -1
  // in the bottom row would be index 1 x 2 - 1 = 1 in memory, which is pixel (1, 1).
  for (auto& p : t.GetPixels32()) EXPECT_NE(p, (Color32{1, 1, 1, 1}));
}

TEST_F(TextureTest, SetPixelsTakesRowsFromTheBottomAndRefusesAWrongCount) {
  Texture t(2, 2);
  std::vector<Color> px = {Color::Bytes(1, 0, 0), Color::Bytes(2, 0, 0), Color::Bytes(3, 0, 0), Color::Bytes(4, 0, 0)};
  t.SetPixels(px);
  EXPECT_EQ(t.GetPixel32(0, 0).r, 1);
  EXPECT_EQ(t.GetPixel32(1, 0).r, 2);
  // Index 2 starts the second row from the bottom: the index is y * width + x.
  EXPECT_EQ(t.GetPixel32(0, 1).r, 3);
  EXPECT_EQ(t.GetPixels32()[3].r, 4);
  // Three colours for four pixels: nothing is written, not even the first three, and the refusal
  // is logged.
  t.SetPixels(std::vector<Color>(3, Color::White()));
  EXPECT_EQ(t.GetPixel32(0, 0).r, 1);  // unchanged
  EXPECT_TRUE(engine::Log::Contains("[Render] SetPixels on a texture: 3 pixels for 2x2"));
}

TEST_F(TextureTest, PicturesLoadByPathWithTheirTopRowAtTheTop) {
  auto t = Texture::Load("Art/ui/heart_full");
  ASSERT_TRUE(t);
  // The same object, not an equal copy, so a change of its pixels is seen by all who loaded it.
  EXPECT_EQ(t, Texture::Load("Art/ui/heart_full"));  // cached, shared
  EXPECT_EQ(t->Name(), "Art/ui/heart_full");
  int w = 0, h = 0, n = 0;
  // The file is decoded a second time, independently of Texture; the 4 asks for RGBA whatever the
  // file holds, so each pixel is four bytes.
  unsigned char* png = stbi_load(KADIRO_ASSETS_DIR "/Art/ui/heart_full.png", &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(t->Width(), w);
  ASSERT_EQ(t->Height(), h);
  // File row r (from the top) is texture row h-1-r.
  for (auto [x, r] : {std::pair{w / 2, h / 2}, std::pair{10, 20}, std::pair{w - 1, 0}}) {
    const unsigned char* p = png + (static_cast<size_t>(r) * w + x) * 4;
    EXPECT_EQ(t->GetPixel32(x, h - 1 - r), (Color32{p[0], p[1], p[2], p[3]})) << x << "," << r;
  }
  stbi_image_free(png);
  // A missing picture and a path that leaves the asset folder both give null.
  EXPECT_FALSE(Texture::Load("Art/ui/no_such_picture"));
  EXPECT_FALSE(Texture::Load("../outside"));
}

TEST_F(TextureTest, SceneFieldsNameTexturesAndSpritesByPath) {
  // Texture and sprite fields name files, not objects, so a context that finds nothing and drops
  // deferred work is enough here.
  struct NoScene : engine::FieldContext {
    engine::GameObject* FindObject(std::string_view) override { return nullptr; }
    void Defer(std::function<std::string()>) override {}
  } ctx;
  std::shared_ptr<Texture> t;
  ASSERT_TRUE(engine::FieldTraits<std::shared_ptr<Texture>>::Load("Art/ui/round", t, ctx));
  ASSERT_TRUE(t);
  EXPECT_EQ(engine::FieldTraits<std::shared_ptr<Texture>>::Save(t), "Art/ui/round");
  EXPECT_FALSE(engine::FieldTraits<std::shared_ptr<Texture>>::Load("Art/none", t, ctx));
  EXPECT_TRUE(t);  // a failed load keeps the value
  // JSON null is a valid value that clears the field, unlike the failed load above.
  EXPECT_TRUE(engine::FieldTraits<std::shared_ptr<Texture>>::Load(nullptr, t, ctx));
  EXPECT_FALSE(t);

  std::shared_ptr<engine::Sprite> s;
  nlohmann::json sliced = {{"texture", "Art/ui/round"}, {"border", {24, 24, 24, 24}}, {"pivot", {0.5, 0}}};
  ASSERT_TRUE(engine::FieldTraits<std::shared_ptr<engine::Sprite>>::Load(sliced, s, ctx));
  EXPECT_EQ(s->border.left, 24);
  // The description gives no rectangle, so the whole 64x64 picture is taken.
  EXPECT_EQ(s->rect, engine::Rect(0, 0, 64, 64));
  auto saved = engine::FieldTraits<std::shared_ptr<engine::Sprite>>::Save(s);
  std::shared_ptr<engine::Sprite> again;
  ASSERT_TRUE(engine::FieldTraits<std::shared_ptr<engine::Sprite>>::Load(saved, again, ctx));
  // The saved forms are compared, so a property lost on the way through saving and loading shows.
  EXPECT_EQ(engine::FieldTraits<std::shared_ptr<engine::Sprite>>::Save(again), saved);
  // A bare path is the short form for a sprite with default settings, and it is saved as a bare
  // path again.
  ASSERT_TRUE(engine::FieldTraits<std::shared_ptr<engine::Sprite>>::Load("Art/ui/heart_full", s, ctx));
  EXPECT_EQ(engine::FieldTraits<std::shared_ptr<engine::Sprite>>::Save(s), "Art/ui/heart_full");
}

TEST_F(TextureTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  auto tex = Texture::Create(64, 64);
  engine::Sprite s(tex, {0, 0, 64, 64}, {0.5f, 0.5f}, 100, {24, 24, 24, 24});
  std::vector<engine::Vertex> v;
  std::vector<int> idx;
  s.AppendQuads({100, 50, 300, 120}, Color::White(), true, 0.5f, v, idx);
  // A grid of 4 x 4 vertices shared by 9 cells, each of two triangles: 9 x 6 = 54 indices.
  ASSERT_EQ(v.size(), 16u);
  ASSERT_EQ(idx.size(), 54u);
  // Columns at 100, 112, 388, 400 (corners of 24 px at half scale); rows likewise from the top.
  float xs[] = {100, 112, 388, 400}, ys[] = {50, 62, 158, 170};
  // Texture rows count from the bottom while the vertices run from the top, so v falls from 1 to 0
  // as y grows.
  float us[] = {0, 24.0f / 64, 40.0f / 64, 1}, vs[] = {1, 40.0f / 64, 24.0f / 64, 0};
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      const auto& p = v[static_cast<size_t>(j * 4 + i)];
      EXPECT_FLOAT_EQ(p.position.x, xs[i]);
      EXPECT_FLOAT_EQ(p.position.y, ys[j]);
      EXPECT_FLOAT_EQ(p.uv.x, us[i]);
      EXPECT_FLOAT_EQ(p.uv.y, vs[j]);
    }
  // Too small a rectangle for the borders: the corners shrink to meet, never cross.
  v.clear();
  // AppendQuads adds to what the lists hold, so they are emptied before each call.
  idx.clear();
  s.AppendQuads({0, 0, 20, 20}, Color::White(), true, 1, v, idx);
  // The borders need 24 + 24 = 48 pixels but have 20, so each shrinks to 10 and the two inner
  // columns fall together.
  EXPECT_FLOAT_EQ(v[1].position.x, 10);
  EXPECT_FLOAT_EQ(v[2].position.x, 10);
  // Not sliced: one quad.
  v.clear();
  idx.clear();
  s.AppendQuads({0, 0, 20, 20}, Color::White(), false, 1, v, idx);
  EXPECT_EQ(v.size(), 4u);
}

// Uploading needs an open renderer, hence RenderTest as the base.
class TextureUploadTest : public RenderTest {};

TEST_F(TextureUploadTest, ApplySendsChangesOnceAndDrawingShowsThem) {
  auto tex = Texture::Create(4, 4, {255, 0, 0, 255});
  tex->filter = Texture::Filter::Point;
  AddPass(engine::Renderer::kUiPass, [&](engine::Renderer& r) { r.DrawQuad(tex.get(), {0, 0, 40, 40}, Color::White()); });
  auto px = DrawFrame();
  // Each texture pixel covers 10x10 on screen, so this probe lies in the bottom left one, (0, 0).
  EXPECT_TRUE(Near(At(px, 5, 35), {255, 0, 0}));
  // Taken after the first drawing, which has already sent the texture; the checks below count from
  // here.
  int uploads = tex->UploadCount();
  DrawFrame();
  EXPECT_EQ(tex->UploadCount(), uploads);  // nothing changed, nothing sent
  tex->SetPixel32(0, 0, {0, 0, 255, 255});  // bottom-left pixel: screen bottom-left 10x10
  DrawFrame();
  EXPECT_EQ(tex->UploadCount(), uploads);  // not applied yet
  // SetPixel32 changes the pixels in memory; Apply marks them for sending with the next drawing.
  tex->Apply();
  px = DrawFrame();
  EXPECT_EQ(tex->UploadCount(), uploads + 1);
  EXPECT_TRUE(Near(At(px, 5, 35), {0, 0, 255}));
  // The pixels that were not changed are still there after the second upload.
  EXPECT_TRUE(Near(At(px, 5, 5), {255, 0, 0}));
}

// A loaded picture is decoded when first drawn and lets its pixels go once uploaded; a read
// decodes the file again, and pixels code writes stay. What is drawn is the same either way.
TEST_F(TextureUploadTest, LoadedPicturesDecodeWhenDrawnAndLetTheirPixelsGo) {
  engine::Resources::ClearCache();
  auto lazy = Texture::Load("Art/ui/heart_full");
  ASSERT_TRUE(lazy);
  EXPECT_FALSE(lazy->HoldsPixels());  // only its size so far
  std::ifstream in(KADIRO_ASSETS_DIR "/Art/ui/heart_full.png", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  auto eager = Texture::FromMemory(bytes.data(), bytes.size(), "eager");
  ASSERT_TRUE(eager);
  EXPECT_EQ(lazy->Width(), eager->Width());
  EXPECT_EQ(lazy->Height(), eager->Height());
  const Texture* shown = lazy.get();
  AddPass(engine::Renderer::kUiPass, [&](engine::Renderer& r) {
    r.DrawQuad(shown, {0, 0, kW, kH}, Color::White());
  });
  const auto fromLazy = DrawFrame();
  EXPECT_FALSE(lazy->HoldsPixels());  // the GPU has them
  shown = eager.get();
  EXPECT_EQ(DrawFrame(), fromLazy);
  EXPECT_TRUE(eager->HoldsPixels());  // made from memory: nothing to decode again from
  for (auto [x, y] : {std::pair{3, 4}, std::pair{lazy->Width() / 2, lazy->Height() / 2}})
    EXPECT_EQ(lazy->GetPixel32(x, y), eager->GetPixel32(x, y)) << x << "," << y;
  EXPECT_TRUE(lazy->HoldsPixels());  // read once, likely read again

  auto written = Texture::Load("Art/ui/round");
  ASSERT_TRUE(written);
  written->SetPixel32(0, 0, {1, 2, 3, 255});
  written->Apply();
  shown = written.get();
  DrawFrame();
  EXPECT_TRUE(written->HoldsPixels());
  EXPECT_EQ(written->GetPixel32(0, 0), (Color32{1, 2, 3, 255}));
}

}  // namespace
}  // namespace kadiro::test
