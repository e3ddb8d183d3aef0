/*
 * Checks how dates and times are parsed, held and stamped by the wall clock, and how the renderer
 * enlarges a small picture. The held moment is static state, so the test that sets it also
 * releases it.
 */
#include "engine/core/WallClock.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Renderer.h"

namespace {

using engine::LocalDateTime;
using engine::WallClock;

// Fields have fixed widths and separators, and the date must exist: 2000 is a leap year because
// 400 divides it, while 1900 is not.
TEST(WallClockTest, ReadsOnlyRealDatesAndTimesWrittenInFull) {
  struct Row {
    const char* text;
    bool ok;
    LocalDateTime at;
  } rows[] = {
      {"2027-01-01 12:00:00", true, {2027, 1, 1, 12, 0, 0}},
      {"2024-02-29 23:59:59", true, {2024, 2, 29, 23, 59, 59}},
      {"2000-02-29 00:00:00", true, {2000, 2, 29, 0, 0, 0}},
      {"1900-02-29 00:00:00", false, {}},  // not a leap year
      {"2027-02-29 10:00:00", false, {}},
      {"2027-04-31 10:00:00", false, {}},
      {"2027-13-01 10:00:00", false, {}},
      {"2027-00-10 10:00:00", false, {}},
      {"2027-01-01 24:00:00", false, {}},
      {"2027-01-01 12:60:00", false, {}},
      {"2027-1-01 12:00:00", false, {}},
      {"2027-01-01T12:00:00", false, {}},
      {"2027-01-01 12:00:00 ", false, {}},
      {"2027-01-01 12:00:-1", false, {}},
      {"", false, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.text);
    // Starts from recognisable values, so a failed parse that wrote even one field would show.
    LocalDateTime t{1, 2, 3, 4, 5, 6};
    EXPECT_EQ(WallClock::Parse(r.text, t), r.ok);
    if (r.ok)
      EXPECT_EQ(t, r.at);
    else
      EXPECT_EQ(t, (LocalDateTime{1, 2, 3, 4, 5, 6}));  // untouched
  }
}

// An impossible date such as 30 February is refused and leaves the clock running freely.
TEST(WallClockTest, AHeldClockStaysAtItsMomentUntilReleased) {
  EXPECT_FALSE(WallClock::Hold({2027, 2, 30, 0, 0, 0}));
  EXPECT_FALSE(WallClock::Held());
  ASSERT_TRUE(WallClock::Hold({2027, 1, 2, 3, 4, 5}));
  EXPECT_EQ(WallClock::Stamp(WallClock::Now()), "20270102_030405");
  WallClock::Release();
  EXPECT_FALSE(WallClock::Held());
  EXPECT_TRUE(WallClock::Valid(WallClock::Now()));
}

// The factor is the larger of the two ratios, and at least 1. For 1280x800 they are 1.25 and
// 1.125, so 1.25 gives 1600x1000; 2340x1080 already passes both minimums and keeps its size.
TEST(EnlargeTest, ASmallFrameGrowsByOneFactorUntilBothSidesReachTheMinimum) {
  struct Row {
    int w, h, minW, minH, outW, outH;
  } rows[] = {{800, 450, 1600, 900, 1600, 900},
              {1280, 800, 1600, 900, 1600, 1000},
              {2000, 600, 1600, 900, 3000, 900},
              {2340, 1080, 1600, 900, 2340, 1080}};
  for (const auto& r : rows) {
    std::vector<std::uint8_t> px(static_cast<size_t>(r.w) * r.h * 4, 200);
    int w = r.w, h = r.h;
    engine::Renderer::EnlargeTo(px, w, h, r.minW, r.minH);
    EXPECT_EQ(w, r.outW) << r.w << "x" << r.h;
    EXPECT_EQ(h, r.outH) << r.w << "x" << r.h;
    EXPECT_EQ(px.size(), static_cast<size_t>(w) * h * 4);
    EXPECT_EQ(px[px.size() / 2], 200);  // a flat picture stays flat
  }
}

}  // namespace
