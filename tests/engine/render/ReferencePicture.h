#pragma once
// Comparing a drawn frame with a reference picture within a stated tolerance:
//
//   ReferenceTolerance tol;  // or other numbers, stated where the test states them
//   EXPECT_TRUE(MatchesReference(frame, source / "tests/reference/ui/UiGallery.png", tol));
//
// With KADIRO_UPDATE_REFERENCE=1 the frame is written as the new reference instead (look at it
// before committing). On a mismatch the frame and a picture of the differences (in red, over
// the frame dimmed) are written under the temporary folder, and the message names both.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace kadiro::test {

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // rows top-down
};

struct ReferenceTolerance {
  double maxMeanChannelDiff = 0.3;   // mean |a - b| over every RGB channel, in levels
  int largeDiff = 40;                // a pixel "differs" when a channel is off by more
  double maxShareDiffering = 0.001;  // share of such pixels
  // The reference is kept this many times smaller on each side and the frame is averaged down
  // to it before comparing. World and menu pages are full of painted detail and would weigh
  // megabytes each at full size; a shifted layout or unjoined Arabic still moves the averages.
  int storedScale = 1;
};

struct Comparison {
  double meanChannelDiff = 0;
  double shareDiffering = 0;
  Picture marked;  // the frame dimmed, differing pixels in red
};

inline Comparison ComparePictures(const Picture& frame, const Picture& ref, int largeDiff) {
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
    if (worst > largeDiff) {
      ++differing;
      m[0] = 255, m[1] = 0, m[2] = 0;
    } else {
      for (int ch = 0; ch < 3; ++ch) m[ch] = static_cast<std::uint8_t>(m[ch] / 3 + 160);
    }
    m[3] = 255;
  }
  c.meanChannelDiff = n ? static_cast<double>(sum) / (3.0 * static_cast<double>(n)) : 0;
  c.shareDiffering = n ? static_cast<double>(differing) / static_cast<double>(n) : 0;
  return c;
}

// The picture averaged over squares of factor x factor pixels (a last partial row or column is
// dropped), so a reference can be stored small and still be compared pixel by pixel.
inline Picture Downscaled(const Picture& p, int factor) {
  if (factor <= 1) return p;
  Picture out;
  out.width = p.width / factor;
  out.height = p.height / factor;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  const int area = factor * factor;
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x)
      for (int ch = 0; ch < 4; ++ch) {
        int sum = 0;
        for (int dy = 0; dy < factor; ++dy)
          for (int dx = 0; dx < factor; ++dx)
            sum += p.rgba[(static_cast<size_t>(y * factor + dy) * p.width + x * factor + dx) * 4 + ch];
        out.rgba[(static_cast<size_t>(y) * out.width + x) * 4 + ch] =
            static_cast<std::uint8_t>((sum + area / 2) / area);
      }
  return out;
}

inline bool ReadPng(const std::filesystem::path& path, Picture& out) {
  int w = 0, h = 0, comp = 0;
  stbi_uc* px = stbi_load(path.string().c_str(), &w, &h, &comp, 4);
  if (!px) return false;
  out.width = w;
  out.height = h;
  out.rgba.assign(px, px + static_cast<size_t>(w) * h * 4);
  stbi_image_free(px);
  return true;
}

inline ::testing::AssertionResult MatchesReference(const Picture& drawn,
                                                   const std::filesystem::path& ref,
                                                   const ReferenceTolerance& tol) {
  namespace fs = std::filesystem;
  const Picture frame = Downscaled(drawn, tol.storedScale);
  const char* update = std::getenv("KADIRO_UPDATE_REFERENCE");
  if (update && std::string(update) == "1") {
    fs::create_directories(ref.parent_path());
    if (!engine::Renderer::WritePng(ref.string(), frame.rgba.data(), frame.width, frame.height))
      return ::testing::AssertionFailure() << "Cannot write the reference " << ref;
    std::cout << "Reference written: " << ref << " (look at it before committing)\n";
    return ::testing::AssertionSuccess();
  }
  Picture expected;
  if (!ReadPng(ref, expected))
    return ::testing::AssertionFailure()
           << "No reference picture at " << ref << "; make one with KADIRO_UPDATE_REFERENCE=1";
  if (expected.width != frame.width || expected.height != frame.height)
    return ::testing::AssertionFailure()
           << "The reference " << ref << " is " << expected.width << "x" << expected.height
           << ", the frame " << frame.width << "x" << frame.height;
  Comparison c = ComparePictures(frame, expected, tol.largeDiff);
  if (c.meanChannelDiff <= tol.maxMeanChannelDiff && c.shareDiffering <= tol.maxShareDiffering)
    return ::testing::AssertionSuccess();

  const fs::path out = fs::temp_directory_path() / "kadiro-reference";
  fs::create_directories(out);
  const std::string stem = ref.stem().string();
  const fs::path actual = out / (stem + ".actual.png"), diff = out / (stem + ".diff.png");
  engine::Renderer::WritePng(actual.string(), frame.rgba.data(), frame.width, frame.height);
  engine::Renderer::WritePng(diff.string(), c.marked.rgba.data(), frame.width, frame.height);
  return ::testing::AssertionFailure()
         << "The frame no longer looks like " << ref << ": mean channel difference "
         << c.meanChannelDiff << " (at most " << tol.maxMeanChannelDiff << "), "
         << 100.0 * c.shareDiffering << " % of pixels off by more than " << tol.largeDiff
         << " (at most " << 100.0 * tol.maxShareDiffering << " %).\n"
         << "This frame: " << actual << "\n"
         << "Differences in red: " << diff << "\n"
         << "If the change is intended, refresh with KADIRO_UPDATE_REFERENCE=1.";
}

}  // namespace kadiro::test
