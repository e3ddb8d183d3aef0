// Rectangles from anchors, pivots, positions and sizes, alone and through the canvas scaler.
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiTestSupport.h"

namespace kadiro::test {
namespace {
using engine::Rect;
using engine::RectTransform;
using engine::Vector2;

struct ResolveCase {
  const char* what;
  Vector2 aMin, aMax, pivot, pos, size;
  Rect expected;  // in the parent's coordinates; the parent is (0, 0, 1000, 500)
};

const ResolveCase kCases[] = {
    {"centre anchor, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100},
     {400, 200, 200, 100}},
    {"centre anchor, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {30, -20}, {200, 100},
     {430, 180, 200, 100}},
    {"top-right anchor and pivot", {1, 1}, {1, 1}, {1, 1}, {-50, -28}, {560, 64},
     {390, 408, 560, 64}},
    {"bottom-left anchor and pivot", {0, 0}, {0, 0}, {0, 0}, {605, 52}, {420, 46},
     {605, 52, 420, 46}},
    {"top-centre anchor, top-centre pivot", {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -150},
     {600, 128}, {200, 222, 600, 128}},
    {"anchor at the top left, pivot at the centre", {0, 1}, {0, 1}, {0.5f, 0.5f}, {40, -34},
     {150, 60}, {-35, 436, 150, 60}},
    {"full stretch, no margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1000, 500}},
    // Margins 30 left, 20 right, 10 top, 40 bottom: sizeDelta (-50, -50), position (5, 15).
    {"full stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 15}, {-50, -50},
     {30, 40, 950, 450}},
    {"horizontal stretch along the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 80},
     {50, 410, 900, 80}},
    {"vertical stretch on the right, pivot right", {1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {120, 0},
     {880, 0, 120, 500}},
    {"split anchors", {0.25f, 0.5f}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 60},
     {250, 220, 500, 60}},
};

TEST(RectTransformResolve, TableOfAnchorsPivotsAndStretches) {
  const Rect parent{0, 0, 1000, 500};
  for (const auto& c : kCases) {
    Rect r = RectTransform::Resolve(parent, c.aMin, c.aMax, c.pivot, c.pos, c.size);
    EXPECT_NEAR(r.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(r.y, c.expected.y, 1e-3) << c.what;
    EXPECT_NEAR(r.width, c.expected.width, 1e-3) << c.what;
    EXPECT_NEAR(r.height, c.expected.height, 1e-3) << c.what;
  }
}

TEST(RectTransformOffsets, OffsetsMoveTheEdgesAndKeepThePivotRule) {
  // Setting the offsets of a stretched node is what margins are: the edges move, nothing else.
  engine::GameObject* g = engine::GameObject::Create("N");
  auto* rt = g->AddComponent<RectTransform>();
  rt->anchorMin = {0, 0};
  rt->anchorMax = {1, 1};
  rt->pivot = {0.5f, 0.5f};
  rt->SetOffsetMin({30, 40});
  rt->SetOffsetMax({-20, -10});
  EXPECT_EQ(rt->offsetMin(), (Vector2{30, 40}));
  EXPECT_EQ(rt->offsetMax(), (Vector2{-20, -10}));
  Rect r = RectTransform::Resolve({0, 0, 1000, 500}, rt->anchorMin, rt->anchorMax, rt->pivot,
                                  rt->anchoredPosition, rt->sizeDelta);
  EXPECT_EQ(r, (Rect{30, 40, 950, 450}));
  engine::GameObject::Destroy(g);
}

class RectTransformLayout : public UiTest {};

TEST_F(RectTransformLayout, CanvasScalerMapsTheWindowToTheReference) {
  struct Case {
    Vector2 screen;
    float scale;
  } cases[] = {{{1600, 900}, 1600.0f / 1920}, {{1920, 1080}, 1}, {{3840, 2160}, 2},
               // Twice as wide and half as tall as the reference balance out at match 0.5.
               {{3840, 540}, 1}};
  for (auto& c : cases) EXPECT_NEAR(canvas->ScaleFactorFor(c.screen), c.scale, 1e-5);

  engine::UiSystem::ForceLayout();
  EXPECT_NEAR(root->rect().width, 1920, 1e-2);
  EXPECT_NEAR(root->rect().height, 1080, 1e-2);
}

TEST_F(RectTransformLayout, ScaleAppliesAboutThePivotToTheNodeAndItsChildren) {
  RectTransform* card = Node("Card", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -55},
                             {1640, 850});
  RectTransform* title = Node("Title", card, {1, 1}, {1, 1}, {1, 1}, {-50, -28}, {560, 64});
  card->localScale() = {0.5f, 0.5f, 0.5f};
  engine::UiSystem::ForceLayout();
  // The card's centre stays put; its size halves; the title keeps its place on the card.
  Rect c = card->CanvasRect();
  EXPECT_NEAR(c.Center().x, 960, 1e-2);
  EXPECT_NEAR(c.Center().y, 540 - 55, 1e-2);
  EXPECT_NEAR(c.width, 820, 1e-2);
  Rect t = title->CanvasRect();
  EXPECT_NEAR(t.xMax(), c.xMax() - 25, 1e-2);
  EXPECT_NEAR(t.yMax(), c.yMax() - 14, 1e-2);
  EXPECT_NEAR(t.width, 280, 1e-2);
  // Window pixels: y runs down, 1600 / 1920 pixels per unit.
  Rect s = card->ScreenRect();
  EXPECT_NEAR(s.x, c.x * 1600 / 1920, 1e-2);
  EXPECT_NEAR(s.y, 900 - c.yMax() * 1600 / 1920, 1e-2);
}

TEST_F(RectTransformLayout, AnUnchangedScreenIsNotLaidOutAgain) {
  Node("A", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  engine::UiSystem::Layout();
  auto passes = engine::UiSystem::LayoutPasses();
  engine::UiSystem::Layout();
  engine::UiSystem::Layout();
  EXPECT_EQ(engine::UiSystem::LayoutPasses(), passes);
  // Any change to an input is seen: a new size, a new child, a resized window.
  auto* b = Node("B", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  engine::UiSystem::Layout();
  EXPECT_EQ(engine::UiSystem::LayoutPasses(), passes + 1);
  b->sizeDelta = {20, 10};
  engine::UiSystem::Layout();
  EXPECT_EQ(engine::UiSystem::LayoutPasses(), passes + 2);
  EXPECT_NEAR(b->CanvasRect().width, 20, 1e-3);
  engine::UiSystem::SetScreenSize({1000, 700});
  engine::UiSystem::Layout();
  EXPECT_EQ(engine::UiSystem::LayoutPasses(), passes + 3);
}

}  // namespace
}  // namespace kadiro::test
