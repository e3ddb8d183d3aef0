// Drawing joins an earlier draw call of the same picture only past drawing that covers other
// pixels: fewer calls, the same picture.
#include "engine/render/RenderFixture.h"  // tests/engine/render
#include "engine/render/Texture.h"

namespace kadiro::test {
namespace {

using engine::Color;
using engine::Rect;
using engine::Renderer;

struct Quad {
  int picture;  // 0: red, 1: blue (two textures)
  Rect at;
};

struct BatchCase {
  const char* name;
  std::vector<Quad> quads;
  int calls;
};

class BatchOrderTest : public RenderTest, public ::testing::WithParamInterface<BatchCase> {};

TEST_P(BatchOrderTest, JoinsOnlyWhatNothingBetweenCovers) {
  static auto red = engine::Texture::Create(2, 2, {220, 30, 30, 255});
  static auto blue = engine::Texture::Create(2, 2, {30, 30, 220, 255});
  const BatchCase& c = GetParam();
  AddPass(Renderer::kUiPass, [&c](Renderer& r) {
    for (const Quad& q : c.quads) r.DrawQuad(q.picture ? blue.get() : red.get(), q.at, Color::White());
  });
  auto px = DrawFrame();
  EXPECT_EQ(R().DrawCallsLastFrame(), c.calls);
  EXPECT_EQ(R().PassDrawCallsLastFrame(Renderer::kUiPass), c.calls);
  // Every pixel shows the last quad drawn over it, as drawn one by one.
  for (int y = 0; y < kH; y += 3)
    for (int x = 0; x < kW; x += 3) {
      engine::Color32 want{0, 0, 0, 255};
      for (const Quad& q : c.quads)
        if (q.at.Contains({x + 0.5f, y + 0.5f}))
          want = q.picture ? engine::Color32{30, 30, 220, 255} : engine::Color32{220, 30, 30, 255};
      ASSERT_TRUE(Near(At(px, x, y), want)) << c.name << " at " << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BatchOrderTest,
    ::testing::Values(
        // Red, blue, red side by side: the second red joins the first.
        BatchCase{"apart", {{0, {0, 0, 30, 30}}, {1, {40, 0, 30, 30}}, {0, {80, 0, 30, 30}}}, 2},
        // The second red lies over the blue: it must come after it.
        BatchCase{"over", {{0, {0, 0, 30, 30}}, {1, {20, 0, 30, 30}}, {0, {40, 10, 30, 30}}}, 3},
        // Touching edges count as covering (a pixel of margin).
        BatchCase{"touching", {{0, {0, 0, 30, 30}}, {1, {30, 0, 30, 30}}, {0, {60, 0, 30, 30}}}, 3},
        // Buttons with labels: every plate in one call, every label in another.
        BatchCase{"buttons",
                  {{0, {0, 40, 40, 30}}, {1, {10, 50, 20, 10}}, {0, {50, 40, 40, 30}}, {1, {60, 50, 20, 10}},
                   {0, {100, 40, 40, 30}}, {1, {110, 50, 20, 10}}},
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kadiro::test
