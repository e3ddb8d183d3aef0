// A frame that looks as the one on screen is neither drawn nor presented; any change of
// geometry, colour, clip, background or texture pixels, or the window asking, draws again,
// and reading the pixels of a kept frame still gives the picture.
#include <SDL.h>

#include <functional>

#include "engine/render/RenderFixture.h"  // tests/engine/render
#include "engine/render/Texture.h"

namespace kadiro::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::Renderer;
using engine::Texture;

class UnchangedFrameTest : public RenderTest {
 protected:
  // Runs one frame without reading it back; true when it was presented.
  bool Presented() {
    auto before = R().FramesPresented();
    R().RenderFrame();
    R().FinishFrame();
    return R().FramesPresented() == before + 1;
  }
};

TEST_F(UnchangedFrameTest, OnlyAChangedFrameIsDrawnAgain) {
  auto tex = Texture::Create(2, 2, {255, 0, 0, 255});
  tex->filter = Texture::Filter::Point;
  Color fill = Color::Bytes(0, 200, 0);
  Rect clip{0, 0, 160, 90};
  AddPass(Renderer::kUiPass, [&](Renderer& r) {
    r.PushClip(clip);
    r.FillRect({10, 10, 20, 20}, fill);
    r.DrawQuad(tex.get(), {40, 10, 20, 20}, Color::White());
    r.PopClip();
  });
  Presented();  // whatever the previous test left on screen
  const auto kept = R().FramesKept();
  EXPECT_FALSE(Presented());
  EXPECT_FALSE(Presented());
  EXPECT_EQ(R().FramesKept(), kept + 2);
  EXPECT_EQ(R().DrawCallsLastFrame(), 2);  // recorded all the same

  // A kept frame read back is the picture, drawn for the reading.
  EXPECT_TRUE(Near(At(DrawFrame(), 15, 15), {0, 200, 0}));
  EXPECT_FALSE(Presented());

  struct Change {
    const char* what;
    std::function<void()> apply;
  } changes[] = {
      {"colour", [&] { fill = Color::Bytes(0, 0, 200); }},
      {"clip",
       [&] {
         clip = {0, 0, 35, 90};
       }},
      {"texture pixels",
       [&] {
         tex->SetPixel32(0, 0, {255, 255, 0, 255});
         tex->Apply();
       }},
      {"texture filter", [&] { tex->filter = Texture::Filter::Bilinear; }},
      {"window exposed",
       [&] {
         SDL_Event e{};
         e.type = SDL_WINDOWEVENT;
         e.window.event = SDL_WINDOWEVENT_EXPOSED;
         R().HandleEvent(e);
       }},
  };
  for (auto& c : changes) {
    c.apply();
    EXPECT_TRUE(Presented()) << c.what;
    EXPECT_FALSE(Presented()) << c.what << ", the frame after";
  }
  auto px = DrawFrame();
  EXPECT_TRUE(Near(At(px, 15, 15), {0, 0, 200}));
  EXPECT_TRUE(Near(At(px, 41, 28), {0, 0, 0}));  // clipped away now
}

}  // namespace
}  // namespace kadiro::test
