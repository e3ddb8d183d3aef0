// The UI gallery drawn headless at 1600 x 900 (and on a wide phone's 2340 x 1080) and compared
// with its reference pictures, so a broken shaper (letters unjoined, left to right), a lost
// glyph or a shifted layout fails here.
//
// The frame is deterministic: fixed seed, fixed step of 1/60 s, photographed after 30 frames
// (0.5 s), when the toast has finished fading in and stands still.
//
// To refresh the reference after an intended change of look:
//   KADIRO_UPDATE_REFERENCE=1 ./kadiro_tests --gtest_filter='*UiGalleryReference*'
// then look at tests/reference/ui/UiGallery*.png before committing them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/Renderer.h"
#include "game/ui/UiShotFixture.h"  // tests/game/ui
#include "support/Fixtures.h"

namespace kadiro::test {
namespace {

namespace fs = std::filesystem;

constexpr int kW = 1600, kH = 900;
// What may differ between the frame and the reference: GPU rounding and anti-aliasing give a
// few levels here and there; a glyph out of place gives a patch of large differences. Here
// the same frame drawn twice differs by nothing at all; the digits row drawn on top of itself
// (its sentence and formula overlapping) differs by 0.6 levels and 0.42 % of pixels. The
// share is of the frame's pixels, whatever its size (0.1 % at 1600 x 900: 1,440 pixels).
constexpr ReferenceTolerance kTolerance{
    0.3,    // mean |a - b| over every RGB channel, in levels
    40,     // a pixel "differs" when a channel is off by more
    0.001,  // share of such pixels: 0.1 %
};

// A window size and the reference picture drawn at it.
struct Shot {
  int width, height;
  const char* reference;  // under tests/reference/ui
};

class UiGalleryReference : public UiShotTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(UiGalleryReference, MatchesTheReferencePicture) {
  const fs::path ref = fs::path(KADIRO_SOURCE_DIR) / "tests/reference/ui" / GetParam().reference;
  Open(GetParam().width, GetParam().height);
  ASSERT_TRUE(engine::SceneManager::LoadNow("UiGallery"));
  Step(30);
  Picture frame = Photograph();
  ASSERT_EQ(frame.width, GetParam().width);
  ASSERT_EQ(frame.height, GetParam().height);
  for (const auto& line : engine::Log::Lines())
    EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

  EXPECT_TRUE(MatchesReference(frame, ref, kTolerance));
}

// The design's window, and a wide phone whose canvas is shorter than the page.
INSTANTIATE_TEST_SUITE_P(Sizes, UiGalleryReference,
                         ::testing::Values(Shot{1600, 900, "UiGallery.png"},
                                           Shot{2340, 1080, "UiGallery_2340x1080.png"}),
                         [](const ::testing::TestParamInfo<Shot>& i) {
                           return std::to_string(i.param.width) + "x" +
                                  std::to_string(i.param.height);
                         });

// The comparison itself: a picture matches itself, and a patch the size of one label moved
// away is caught by the stated tolerance.
TEST(UiReferenceCompare, ALabelSizedPatchExceedsTheTolerance) {
  Picture a;
  a.width = kW;
  a.height = kH;
  a.rgba.assign(static_cast<size_t>(kW) * kH * 4, 200);
  Comparison same = ComparePictures(a, a, kTolerance.largeDiff);
  EXPECT_EQ(same.meanChannelDiff, 0);
  EXPECT_EQ(same.shareDiffering, 0);

  // Rounding noise of a level on every other pixel stays within the tolerance.
  Picture noisy = a;
  for (size_t i = 0; i < noisy.rgba.size(); i += 4)
    noisy.rgba[i] = static_cast<std::uint8_t>(200 + (i / 4) % 2);
  Comparison noise = ComparePictures(noisy, a, kTolerance.largeDiff);
  EXPECT_LE(noise.meanChannelDiff, kTolerance.maxMeanChannelDiff);
  EXPECT_EQ(noise.shareDiffering, 0);

  // Dark ink of a word 150 x 30 pixels where there was none.
  Picture ink = a;
  for (int y = 100; y < 130; ++y)
    for (int x = 400; x < 550; ++x)
      for (int ch = 0; ch < 3; ++ch) ink.rgba[(static_cast<size_t>(y) * kW + x) * 4 + ch] = 40;
  Comparison c = ComparePictures(ink, a, kTolerance.largeDiff);
  EXPECT_GT(c.shareDiffering, kTolerance.maxShareDiffering);
  EXPECT_EQ(c.marked.rgba[(static_cast<size_t>(110) * kW + 410) * 4], 255);  // marked red
}

TEST(UiReferenceCompare, AMismatchSaysWhatDifferedAndWhereToLook) {
  // Compare even in a run that refreshes the references.
  const char* update = std::getenv("KADIRO_UPDATE_REFERENCE");
  const std::string saved = update ? update : "";
  ::unsetenv("KADIRO_UPDATE_REFERENCE");
  TempDir dir;
  Picture a;
  a.width = 64;
  a.height = 32;
  a.rgba.assign(static_cast<size_t>(64) * 32 * 4, 200);
  const fs::path ref = dir.path() / "Small.png";
  ASSERT_TRUE(engine::Renderer::WritePng(ref.string(), a.rgba.data(), a.width, a.height));
  EXPECT_TRUE(MatchesReference(a, ref, kTolerance));

  Picture b = a;
  for (int x = 0; x < 64; ++x) b.rgba[static_cast<size_t>(x) * 4] = 0;  // the top row red-less
  ::testing::AssertionResult r = MatchesReference(b, ref, kTolerance);
  EXPECT_FALSE(r);
  const std::string msg = r.message();
  EXPECT_NE(msg.find("3.125 % of pixels"), std::string::npos) << msg;
  EXPECT_NE(msg.find("KADIRO_UPDATE_REFERENCE=1"), std::string::npos) << msg;
  EXPECT_TRUE(fs::exists(fs::temp_directory_path() / "kadiro-reference" / "Small.diff.png"));

  EXPECT_FALSE(MatchesReference(a, dir.path() / "Missing.png", kTolerance));
  Picture wide = a;
  wide.width = 32;
  wide.height = 64;
  EXPECT_FALSE(MatchesReference(wide, ref, kTolerance));
  if (update) ::setenv("KADIRO_UPDATE_REFERENCE", saved.c_str(), 1);
}

// A reference kept at half size: the frame is averaged down before comparing, so two frames
// that differ by one-pixel rounding still match, and a word of ink moved still fails.
TEST(UiReferenceCompare, AHalfSizeReferenceStillSeesAWordMoved) {
  Picture a;
  a.width = 6;
  a.height = 4;
  a.rgba.assign(static_cast<size_t>(6) * 4 * 4, 0);
  for (size_t i = 0; i < a.rgba.size(); i += 4) a.rgba[i] = static_cast<std::uint8_t>(i);  // red ramp
  Picture half = Downscaled(a, 2);
  ASSERT_EQ(half.width, 3);
  ASSERT_EQ(half.height, 2);
  // Top-left square: pixels 0, 1, 6, 7 of the ramp (red 0, 4, 24, 28) average to 14.
  EXPECT_EQ(half.rgba[0], 14);
  EXPECT_EQ(Downscaled(a, 1).rgba, a.rgba);

  const char* update = std::getenv("KADIRO_UPDATE_REFERENCE");
  const std::string saved = update ? update : "";
  ::unsetenv("KADIRO_UPDATE_REFERENCE");
  TempDir dir;
  ReferenceTolerance tol = kTolerance;
  tol.storedScale = 2;
  Picture page;
  page.width = 400;
  page.height = 200;
  page.rgba.assign(static_cast<size_t>(400) * 200 * 4, 200);
  auto ink = [](Picture& p, int x0) {
    for (int y = 50; y < 70; ++y)
      for (int x = x0; x < x0 + 80; ++x)
        for (int ch = 0; ch < 3; ++ch) p.rgba[(static_cast<size_t>(y) * p.width + x) * 4 + ch] = 40;
  };
  Picture word = page;
  ink(word, 100);
  const fs::path ref = dir.path() / "Half.png";
  Picture stored = Downscaled(word, 2);
  ASSERT_TRUE(engine::Renderer::WritePng(ref.string(), stored.rgba.data(), stored.width, stored.height));
  EXPECT_TRUE(MatchesReference(word, ref, tol));
  Picture moved = page;
  ink(moved, 160);
  EXPECT_FALSE(MatchesReference(moved, ref, tol));
  if (update) ::setenv("KADIRO_UPDATE_REFERENCE", saved.c_str(), 1);
}

}  // namespace
}  // namespace kadiro::test
