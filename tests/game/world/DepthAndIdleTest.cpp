/*
 * Checks how height on the ground becomes drawing order and how standing characters breathe. YSort
 * turns an object's y into one sorting order and writes it to the sprite renderers it captured
 * under that object, once for a static object and again as it moves for the others. NpcIdle scales
 * its object around the scale it had at rest. The tests set fields after adding the component,
 * then run frames and read the renderers or the scale.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/world/NpcIdle.h"
#include "game/world/YSort.h"
#include "support/Fixtures.h"

namespace {

using engine::GameObject;
using engine::SpriteRenderer;
using kadiro::game::NpcIdle;
using kadiro::game::YSort;

class DepthAndIdleTest : public kadiro::test::EngineTest {
 protected:
  // An object at height y with a sprite renderer of its own and one on a child.
  static YSort* Sorted(const char* name, float y, bool isStatic) {
    auto* g = GameObject::Create(name);
    g->transform().localPosition = {0, y, 0};
    g->AddComponent<SpriteRenderer>();
    GameObject::Create("Shadow", g)->AddComponent<SpriteRenderer>();
    auto* s = g->AddComponent<YSort>();
    s->isStatic = isStatic;
    return s;
  }
  static int OrderOf(YSort* s) { return s->GetComponent<SpriteRenderer>()->sortingOrder; }
};

// The order is 10000 minus the height times 100, rounded, plus the offset, so a lower object gets
// a higher order and is drawn in front. Height 2.5 gives 10000 - 250 = 9750.
TEST_F(DepthAndIdleTest, OrderComesFromTheHeightRoundedHalfToEven) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float y;
    int offset;
    int order;
  } cases[] = {
      {0, 0, 10000},
      {2.5f, 0, 9750},
      {-1.234f, 0, 10123},
      {1.004f, 0, 9900},
      {1.005f, 0, 9900},  // 100.5 goes to the even 100
      {1.006f, 0, 9899},
      {1.015f, 0, 9898},  // 101.5 goes to the even 102
      {0, 5, 10005},
      // Far out of the int range: held at its ends instead of undefined rounding.
      {-3e38f, 0, INT_MAX},
      {3e38f, 0, INT_MIN},
      {inf, 0, INT_MIN},
      {-inf, 0, INT_MAX},
      {-2.147e7f, INT_MAX, INT_MAX},
      {2.147e7f, INT_MIN, INT_MIN},
      {std::numeric_limits<float>::quiet_NaN(), 0, 10000},
  };
  // Height -2.147e7 alone comes to about 2147010000, which still fits an int, so the rows with
  // INT_MAX and INT_MIN offsets check that adding the offset is held too. A NaN height counts as
  // zero.
  for (const auto& c : cases)
    EXPECT_EQ(YSort::OrderFor(c.y, c.offset), c.order) << c.y << " " << c.offset;
}

TEST_F(DepthAndIdleTest, EveryRendererUnderTheObjectTakesTheOrderInactiveOnesToo) {
  auto* g = GameObject::Create("Palm");
  g->transform().localPosition = {0, 1.5f, 0};
  auto* own = g->AddComponent<SpriteRenderer>();
  auto* hidden = GameObject::Create("Hidden", g);
  auto* hiddenRenderer = hidden->AddComponent<SpriteRenderer>();
  hidden->SetActive(false);
  g->AddComponent<YSort>();
  // No frame has run yet, so the capture happens while YSort is being added, not at its first
  // update.
  auto* later = GameObject::Create("Prompt", g)->AddComponent<SpriteRenderer>();
  later->sortingOrder = 30000;
  Frames(2);
  EXPECT_EQ(own->sortingOrder, 9850);
  EXPECT_EQ(hiddenRenderer->sortingOrder, 9850);
  EXPECT_EQ(later->sortingOrder, 30000);  // made after the capture: keeps its own
}

// Heights 0.7, 0.5 and 0.49 give the walker 9930, 9950 and 9951 against the tree's fixed 9950.
TEST_F(DepthAndIdleTest, AWalkerPassesInFrontOfAStaticTreeTheFrameItDropsBelowIt) {
  YSort* tree = Sorted("Tree", 0.5f, true);
  YSort* walker = Sorted("Explorer", 0.7f, false);
  Frames(1);
  EXPECT_LT(OrderOf(walker), OrderOf(tree));  // behind
  walker->transform().localPosition = {0, 0.5f, 0};
  Frames(1);
  EXPECT_EQ(OrderOf(walker), OrderOf(tree));
  walker->transform().localPosition = {0, 0.49f, 0};
  Frames(1);
  EXPECT_GT(OrderOf(walker), OrderOf(tree));  // in front
  EXPECT_EQ(walker->gameObject().Child(0)->GetComponent<SpriteRenderer>()->sortingOrder,
            OrderOf(walker));
}

TEST_F(DepthAndIdleTest, AStaticObjectMovedLaterKeepsItsFirstOrder) {
  YSort* rock = Sorted("Rock", 2, true);
  Frames(1);
  // A fresh order here would be 10300.
  rock->transform().localPosition = {0, -3, 0};
  Frames(3);
  EXPECT_EQ(OrderOf(rock), 9800);
}

TEST_F(DepthAndIdleTest, AHeldWalkerKeepsTheHeldOrderUntilReleased) {
  YSort* walker = Sorted("Explorer", 0, false);
  walker->hold = true;
  walker->heldOrder = 4242;
  for (float y : {3.0f, -2.0f, 0.25f}) {
    walker->transform().localPosition = {0, y, 0};
    Frames(1);
    EXPECT_EQ(OrderOf(walker), 4242) << y;
  }
  // Releasing computes from the current height of 0.25: 10000 - 25 = 9975.
  walker->hold = false;
  Frames(1);
  EXPECT_EQ(OrderOf(walker), 9975);
}

// With a breath of 0.012 the height of 2 would swing between 1.976 and 2.024, and at the tallest
// the width would be 1.988. The lowest and highest start outside that range, so the first frame
// sets both.
TEST_F(DepthAndIdleTest, CharactersBreatheAroundTheirRestScale) {
  auto* g = GameObject::Create("Giver");
  g->transform().localScale = {2, 2, 1};
  auto* idle = g->AddComponent<NpcIdle>();
  float lowY = 10, highY = 0;
  for (int i = 0; i < 240; ++i) {  // four seconds, more than one breath
    Frames(1);
    auto s = g->transform().localScale;
    lowY = std::min(lowY, s.y);
    highY = std::max(highY, s.y);
    // Taller means slimmer, by half as much.
    EXPECT_NEAR((s.x - 2) / 2, -0.5f * (s.y - 2) / 2, 1e-5f);
    EXPECT_EQ(s.z, 1);
  }
  EXPECT_NEAR(highY, 2 * (1 + idle->breath), 2e-4f);
  EXPECT_NEAR(lowY, 2 * (1 - idle->breath), 2e-4f);
}

TEST_F(DepthAndIdleTest, NoBreathOrNoPeriodMeansStandingStill) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float breath, period;
  } cases[] = {{0, 3.4f},     {0.012f, 0}, {0.012f, -1},
               {0.012f, nan}, {nan, 3.4f}, {0.012f, std::numeric_limits<float>::infinity()}};
  for (const auto& c : cases) {
    auto* g = GameObject::Create("Giver");
    g->transform().localScale = {1.5f, 1.5f, 1};
    auto* idle = g->AddComponent<NpcIdle>();
    idle->breath = c.breath;
    idle->period = c.period;
    for (int i = 0; i < 90; ++i) {
      Frames(1);
      auto s = g->transform().localScale;
      // Exact equality also catches a NaN reaching the scale, since NaN equals nothing.
      ASSERT_EQ(s.x, 1.5f) << c.breath << " " << c.period;
      ASSERT_EQ(s.y, 1.5f) << c.breath << " " << c.period;
    }
    GameObject::Destroy(g);
  }
}

}  // namespace
