// The UI gallery drawn headless at 1600 x 900 and compared with its reference picture, so a
// broken shaper (letters unjoined, left to right), a lost glyph or a shifted layout fails here.
//
// The frame is deterministic: fixed seed, fixed step of 1/60 s, photographed after 30 frames
// (0.5 s), when the toast has finished fading in and stands still.
//
// To refresh the reference after an intended change of look:
//   KADIRO_UPDATE_REFERENCE=1 ./kadiro_tests --gtest_filter='UiGalleryReference.*'
// then look at tests/reference/ui/UiGallery.png before committing it.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/RenderFixture.h"  // tests/engine/render
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UiKit.h"
#include "support/Fixtures.h"

namespace kadiro::test {
namespace {

namespace fs = std::filesystem;
using kadiro::game::missions::UiKit;

constexpr int kW = 1600, kH = 900;
// What may differ between the frame and the reference: GPU rounding and anti-aliasing give a
// few levels here and there; a glyph out of place gives a patch of large differences. Here
// the same frame drawn twice differs by nothing at all; the digits row drawn on top of itself
// (its sentence and formula overlapping) differs by 0.6 levels and 0.42 % of pixels.
constexpr double kMaxMeanChannelDiff = 0.3;  // mean |a - b| over every RGB channel, in levels
constexpr int kLargeDiff = 40;               // a pixel "differs" when a channel is off by more
constexpr double kMaxShareDiffering = 0.001; // share of such pixels: 0.1 % (1,440 pixels)

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top-down
};

struct Comparison {
  double meanChannelDiff = 0;
  double shareDiffering = 0;
  Picture marked;  // the frame dimmed, differing pixels in red
};

Comparison Compare(const Picture& frame, const Picture& ref) {
  Comparison c;
  c.marked = frame;
  const size_t n = static_cast<size_t>(frame.width) * frame.height;
  std::uint64_t sum = 0, differing = 0;
  for (size_t i = 0; i < n; ++i) {
    const std::uint8_t* a = &frame.rgba[i * 4];
    const std::uint8_t* b = &ref.rgba[i * 4];
    int worst = 0;
    for (int ch = 0; ch < 3; ++ch) {
      int d = std::abs(int(a[ch]) - int(b[ch]));
      sum += static_cast<std::uint64_t>(d);
      worst = std::max(worst, d);
    }
    std::uint8_t* m = &c.marked.rgba[i * 4];
    if (worst > kLargeDiff) {
      ++differing;
      m[0] = 255, m[1] = 0, m[2] = 0;
    } else {
      for (int ch = 0; ch < 3; ++ch) m[ch] = static_cast<std::uint8_t>(m[ch] / 3 + 160);
    }
    m[3] = 255;
  }
  c.meanChannelDiff = static_cast<double>(sum) / (3.0 * static_cast<double>(n));
  c.shareDiffering = static_cast<double>(differing) / static_cast<double>(n);
  return c;
}

bool ReadPng(const fs::path& path, Picture& out) {
  int w = 0, h = 0, comp = 0;
  stbi_uc* px = stbi_load(path.string().c_str(), &w, &h, &comp, 4);
  if (!px) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return true;
}

class UiGalleryReference : public EngineTest {
 protected:
  // One target of the window's size for the whole run; a smaller one other tests opened
  // stays theirs and is handed back afterwards.
  static engine::Renderer& Target() {
    static engine::Renderer* r = OpenHeadless(kW, kH);
    return *r;
  }

  void SetUp() override {
    _previous = engine::Renderer::Current();
    EngineTest::SetUp();
    engine::Log::SetEcho(false);
    ASSERT_TRUE(Target().IsOpen());
    Target().MakeCurrent();
    engine::UiSystem::Reset();
    _uiPass = engine::Renderer::AddPass(engine::Renderer::kUiPass,
                                        [](engine::Renderer& r) { engine::UiSystem::Draw(r); });
  }
  void TearDown() override {
    engine::Renderer::RemovePass(_uiPass);
    engine::UiSystem::Reset();
    EngineTest::TearDown();
    // The gallery handed the kit its fonts and rounded sprite; later cases start without them.
    UiKit::Bold.reset();
    UiKit::Regular.reset();
    UiKit::Round.reset();
    engine::Log::SetEcho(true);
    if (_previous && _previous != &Target()) _previous->MakeCurrent();
  }

  // The gallery after `frames` frames of 1/60 s, as the app runs them.
  Picture Photograph(int frames) {
    EXPECT_TRUE(engine::SceneManager::LoadNow("UiGallery"));
    for (int i = 0; i < frames; ++i) {
      engine::UiSystem::BeginFrame();
      engine::Runtime::StepFrame(1.0f / 60.0f);
    }
    Picture p;
    Target().RenderFrame();
    EXPECT_TRUE(Target().ReadPixels(p.rgba, p.width, p.height));
    Target().FinishFrame();
    return p;
  }

 private:
  engine::Renderer* _previous = nullptr;
  int _uiPass = -1;
};

TEST_F(UiGalleryReference, MatchesTheReferencePicture) {
  const fs::path ref = fs::path(KADIRO_SOURCE_DIR) / "tests/reference/ui/UiGallery.png";
  Picture frame = Photograph(30);
  ASSERT_EQ(frame.width, kW);
  ASSERT_EQ(frame.height, kH);
  for (const auto& line : engine::Log::Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

  const char* update = std::getenv("KADIRO_UPDATE_REFERENCE");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(engine::Renderer::WritePng(ref.string(), frame.rgba.data(), frame.width, frame.height));
    std::cout << "Reference written: " << ref << " (look at it before committing)\n";
    return;
  }

  Picture expected;
  ASSERT_TRUE(ReadPng(ref, expected))
      << "No reference picture at " << ref << "; make one with KADIRO_UPDATE_REFERENCE=1";
  ASSERT_EQ(expected.width, frame.width);
  ASSERT_EQ(expected.height, frame.height);

  Comparison c = Compare(frame, expected);
  const bool ok = c.meanChannelDiff <= kMaxMeanChannelDiff && c.shareDiffering <= kMaxShareDiffering;
  if (!ok) {
    const fs::path out = fs::temp_directory_path() / "kadiro-reference";
    fs::create_directories(out);
    engine::Renderer::WritePng((out / "UiGallery.actual.png").string(), frame.rgba.data(), frame.width,
                               frame.height);
    engine::Renderer::WritePng((out / "UiGallery.diff.png").string(), c.marked.rgba.data(), frame.width,
                               frame.height);
    std::ostringstream msg;
    msg << "The gallery no longer looks like its reference: mean channel difference "
        << c.meanChannelDiff << " (at most " << kMaxMeanChannelDiff << "), "
        << 100.0 * c.shareDiffering << " % of pixels off by more than " << kLargeDiff
        << " (at most " << 100.0 * kMaxShareDiffering << " %).\n"
        << "This frame: " << (out / "UiGallery.actual.png") << "\n"
        << "Differences in red: " << (out / "UiGallery.diff.png") << "\n"
        << "If the change is intended, refresh with KADIRO_UPDATE_REFERENCE=1.";
    ADD_FAILURE() << msg.str();
  }
}

// The comparison itself: a picture matches itself, and a patch the size of one label moved
// away is caught by the stated tolerance.
TEST(UiReferenceCompare, ALabelSizedPatchExceedsTheTolerance) {
  Picture a;
  a.width = kW;
  a.height = kH;
  a.rgba.assign(static_cast<size_t>(kW) * kH * 4, 200);
  Comparison same = Compare(a, a);
  EXPECT_EQ(same.meanChannelDiff, 0);
  EXPECT_EQ(same.shareDiffering, 0);

  // Rounding noise of a level on every other pixel stays within the tolerance.
  Picture noisy = a;
  for (size_t i = 0; i < noisy.rgba.size(); i += 4) noisy.rgba[i] = static_cast<std::uint8_t>(200 + (i / 4) % 2);
  EXPECT_LE(Compare(noisy, a).meanChannelDiff, kMaxMeanChannelDiff);
  EXPECT_EQ(Compare(noisy, a).shareDiffering, 0);

  // Dark ink of a word 150 x 30 pixels where there was none.
  Picture ink = a;
  for (int y = 100; y < 130; ++y)
    for (int x = 400; x < 550; ++x)
      for (int ch = 0; ch < 3; ++ch) ink.rgba[(static_cast<size_t>(y) * kW + x) * 4 + ch] = 40;
  Comparison c = Compare(ink, a);
  EXPECT_GT(c.shareDiffering, kMaxShareDiffering);
  EXPECT_EQ(c.marked.rgba[(static_cast<size_t>(110) * kW + 410) * 4], 255);  // marked red
}

}  // namespace
}  // namespace kadiro::test
