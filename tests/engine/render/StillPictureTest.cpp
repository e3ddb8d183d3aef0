// The still picture: when consecutive frames begin with the same calls, those are drawn once
// off-screen and copied. Whatever changes (the moving thing, a still thing in front of it, the
// ground's colour or pixels, the background), the frame must look exactly as when every call
// is drawn, and the picture must be used only while the frames really begin alike.
#include <functional>

#include "engine/render/RenderFixture.h"  // tests/engine/render
#include "engine/render/Texture.h"

namespace kadiro::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::Renderer;
using engine::Texture;

class StillPictureTest : public RenderTest {
 protected:
  void TearDown() override {
    R().SetStillCache(true);
    RenderTest::TearDown();
  }

  // This frame with the picture as it stands, then the same frame with every call drawn.
  void ExpectSameAsDrawn(const char* what, bool cached) {
    auto withPicture = DrawFrame();
    EXPECT_EQ(R().CachedDrawCallsLastFrame() > 0, cached) << what;
    R().SetStillCache(false);
    auto drawn = DrawFrame();
    EXPECT_EQ(R().CachedDrawCallsLastFrame(), 0) << what;
    R().SetStillCache(true);
    DrawFrame();  // the picture starts again from a frame like the next
    int differ = 0;
    for (size_t i = 0; i < drawn.size(); ++i) differ += withPicture[i] != drawn[i];
    EXPECT_EQ(differ, 0) << what;
  }
};

TEST_F(StillPictureTest, AFrameFromThePictureLooksAsEveryCallDrawn) {
  auto ground = Texture::Create(2, 2, {200, 180, 120, 255});
  ground->filter = Texture::Filter::Point;
  auto sand = Texture::Create(2, 2, {255, 255, 255, 128});
  auto rock = Texture::Create(2, 2, {90, 90, 90, 255});
  Color groundTint = Color::White();
  float movingX = 10, frontX = 60;
  AddPass(Renderer::kWorldPass, [&](Renderer& r) {
    // Two screens of still drawing, then a moving thing, then a still one in front of it.
    r.DrawQuad(ground.get(), {0, 0, kW, kH}, groundTint);
    r.DrawQuad(sand.get(), {0, 0, kW, kH}, Color::White());
    r.FillRect({movingX, 30, 30, 30}, Color::Bytes(200, 30, 30));
    r.DrawQuad(rock.get(), {frontX, 20, 20, 50}, Color::White());
  });
  DrawFrame();
  DrawFrame();
  movingX = 12;
  ExpectSameAsDrawn("first moving frame", true);

  struct Step {
    const char* what;
    std::function<void()> apply;
    bool cached;  // the frame may start from the picture
  } steps[] = {
      {"moving thing moves behind the still one in front", [&] { movingX = 55; }, true},
      {"the still thing in front moves", [&] { frontX = 70; }, true},
      {"ground tint", [&] { groundTint = Color::Bytes(180, 220, 255); }, false},
      {"ground pixels",
       [&] {
         ground->SetPixel32(0, 0, {20, 120, 40, 255});
         ground->Apply();
       },
       false},
  };
  for (auto& s : steps) {
    s.apply();
    ExpectSameAsDrawn(s.what, s.cached);
    movingX += 1;  // the frame after: the still part is still again
    ExpectSameAsDrawn(s.what, true);
  }
}

TEST_F(StillPictureTest, LittleStillDrawingIsNotWorthAPicture) {
  float x = 0;
  AddPass(Renderer::kWorldPass, [&](Renderer& r) {
    r.FillRect({0, 0, 40, 40}, Color::Bytes(10, 200, 10));  // a small still corner
    r.FillRect({x, 50, 10, 10}, Color::Bytes(200, 10, 10));
  });
  for (int i = 0; i < 3; ++i) {
    x += 5;
    DrawFrame();
    EXPECT_EQ(R().CachedDrawCallsLastFrame(), 0);
  }
}

}  // namespace
}  // namespace kadiro::test
