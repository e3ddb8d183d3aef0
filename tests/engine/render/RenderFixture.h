#pragma once
// A headless renderer of a small size for drawing tests, opened once for the whole run (the
// off-screen driver takes a moment to start), with helpers to draw a frame and read it back.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "support/Fixtures.h"

namespace kadiro::test {

// An off-screen renderer of the given size that lives for the whole run (never closed: the
// off-screen driver takes a moment to start, and textures keep their uploads).
inline engine::Renderer* OpenHeadless(int width, int height) {
  auto* r = new engine::Renderer();
  engine::Renderer::Options o;
  o.headless = true;
  o.width = width;
  o.height = height;
  o.vsync = false;
  r->Open(o);
  return r;
}

class RenderTest : public EngineTest {
 protected:
  static constexpr int kW = 160, kH = 90;

  static engine::Renderer& R() {
    static engine::Renderer* r = OpenHeadless(kW, kH);
    return *r;
  }

  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(R().IsOpen());
  }
  void TearDown() override {
    for (int id : _passes) engine::Renderer::RemovePass(id);
    _passes.clear();
    EngineTest::TearDown();
  }

  // A pass for this test only.
  void AddPass(int order, engine::Renderer::Pass p) { _passes.push_back(engine::Renderer::AddPass(order, std::move(p))); }

  // Draws one frame and answers its pixels (RGBA rows top-down) before presenting it.
  std::vector<std::uint8_t> DrawFrame() {
    R().RenderFrame();
    std::vector<std::uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(R().ReadPixels(px, w, h));
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    R().FinishFrame();
    return px;
  }
  static engine::Color32 At(const std::vector<std::uint8_t>& px, int x, int y, int w = kW) {
    const std::uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  std::vector<int> _passes;
};

// Channels within a tolerance (GPU rounding).
inline ::testing::AssertionResult Near(engine::Color32 a, engine::Color32 b, int tol = 3) {
  auto d = [](int x, int y) { return x > y ? x - y : y - x; };
  if (d(a.r, b.r) <= tol && d(a.g, b.g) <= tol && d(a.b, b.b) <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << int(a.r) << "," << int(a.g) << "," << int(a.b) << ") vs (" << int(b.r)
                                       << "," << int(b.g) << "," << int(b.b) << ")";
}

}  // namespace kadiro::test
