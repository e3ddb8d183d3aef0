/*
 * Pins down the engine's maths helpers, colour parsing, random ranges and event raising. These are
 * plain tests with no engine fixture, since they use neither scene nor frames. The random
 * generator is shared static state, so a sequence repeats only from a Seed call onwards.
 */
#include <gtest/gtest.h>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

namespace {
using namespace engine;

TEST(MathTest, RoundsHalvesToEven) {
  struct Case {
    float in;
    int out;
  };
  // 1.5 and 2.5 both give 2; rounding halves away from zero would turn 2.5 into 3 and -0.5 into
  // -1.
  const Case cases[] = {{0.5f, 0}, {1.5f, 2}, {2.5f, 2}, {-0.5f, 0}, {-1.5f, -2}, {2.4f, 2}, {2.6f, 3}};
  for (auto c : cases) EXPECT_EQ(math::RoundToInt(c.in), c.out) << c.in;
}

TEST(MathTest, SmoothDampApproachesWithoutOvershoot) {
  // v carries its value from one call to the next, so it must live outside the loop. The 120 steps
  // make 2 s, over six times the 0.3 s smoothing time.
  float v = 0, x = 0;
  for (int i = 0; i < 120; ++i) {
    x = math::SmoothDamp(x, 10, v, 0.3f, 1 / 60.f);
    EXPECT_LE(x, 10.0f);
  }
  EXPECT_NEAR(x, 10, 0.05);
}

TEST(MathTest, MoveTowardsAndLerpClamp) {
  EXPECT_FLOAT_EQ(math::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(math::MoveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(math::MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(math::Lerp(0, 10, 2), 10);
  EXPECT_FLOAT_EQ(math::Clamp01(-1), 0);
}

TEST(MathTest, PerlinNoiseStaysAboutZeroToOneAndVaries) {
  // Starting the wrong way round makes the first sample set both bounds.
  float lo = 10, hi = -10;
  for (int i = 0; i < 2000; ++i) {
    float n = math::PerlinNoise(i * 0.173f, i * 0.071f);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
  }
  EXPECT_GT(lo, -0.1f);
  EXPECT_LT(hi, 1.1f);
  EXPECT_GT(hi - lo, 0.5f);
}

TEST(MathTest, ColorsFromHex) {
  EXPECT_EQ(Color::Hex("#59331A"), Color::Bytes(0x59, 0x33, 0x1A));
  EXPECT_EQ(Color::Hex("#FF000080").a, 128 / 255.0f);
  // A missing '#' and a digit that is not hexadecimal both yield the fallback colour.
  EXPECT_EQ(Color::Hex("59331A", Color::Clear()), Color::Clear());
  EXPECT_EQ(Color::Hex("#GG0000", Color::Clear()), Color::Clear());
}

TEST(RandomTest, SeededRunsRepeatAndRangesHoldTheirBounds) {
  Random::Seed(7);
  std::vector<int> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(2, 5));
  Random::Seed(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(2, 5), a[static_cast<size_t>(i)]);
  bool seen[3] = {};
  for (int v : a) {
    // The upper bound is excluded, so only 2, 3 and 4 may occur. Asserting first keeps v - 2
    // within the three slots of seen.
    ASSERT_GE(v, 2);
    ASSERT_LT(v, 5);
    seen[v - 2] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  EXPECT_EQ(Random::Range(4, 4), 4);
  for (int i = 0; i < 200; ++i) {
    float f = Random::Value();
    ASSERT_GE(f, 0.0f);
    ASSERT_LE(f, 1.0f);
  }
}

TEST(EventTest, HandlersMayUnsubscribeDuringARaise) {
  Event<int> e;
  std::vector<std::string> got;
  // Declared before the first handler, which captures it by reference and reads the real token
  // only once the event is raised.
  SubscriptionToken second = 0;
  e.Subscribe([&](int v) {
    got.push_back("a" + std::to_string(v));
    e.Unsubscribe(second);
  });
  second = e.Subscribe([&](int v) { got.push_back("b" + std::to_string(v)); });
  // The first handler removes the second before its turn, so "b1" is never recorded. The next
  // raise unsubscribes the same token again, which changes nothing.
  e.Invoke(1);
  e.Invoke(2);
  EXPECT_EQ(got, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(e.Count(), 1u);
}

}  // namespace
