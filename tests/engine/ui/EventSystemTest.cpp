// The pointer: the topmost target takes it, canvas groups let it through or stop it, a click
// is a press and a release on the same button, and buttons tint.
#include <gtest/gtest.h>

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiTestSupport.h"

namespace kadiro::test {
namespace {
using engine::Button;
using engine::Image;
using engine::RectTransform;
using engine::Vector2;

class EventSystemTest : public UiTest {
 protected:
  // A button of the given size at canvas units (x, y) from the centre, counting its clicks.
  Button* MakeButton(const char* name, RectTransform* parent, Vector2 pos, Vector2 size, int* clicks) {
    RectTransform* rt = Node(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
    auto* img = rt->gameObject().AddComponent<Image>();
    auto* b = rt->gameObject().AddComponent<Button>();
    b->targetGraphic = img;
    if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
    return b;
  }
  // The window pixel of a canvas point given from the centre (1600 x 900 window).
  static Vector2 Px(Vector2 fromCentre) {
    float k = 1600.0f / 1920.0f;
    return {800 + fromCentre.x * k, 450 - fromCentre.y * k};
  }
};

TEST_F(EventSystemTest, TheTopmostRaycastTargetWins) {
  int under = 0, over = 0;
  MakeButton("Under", root, {0, 0}, {400, 200}, &under);
  MakeButton("Over", root, {100, 0}, {200, 200}, &over);  // drawn later, so on top
  UiFrame();
  Tap(Px({150, 0}));
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 0);
  Tap(Px({-150, 0}));  // only the lower one is there
  EXPECT_EQ(under, 1);
  // A later sibling order changes who is on top.
  root->gameObject().FindChild("Under")->SetAsLastSibling();
  UiFrame();
  Tap(Px({150, 0}));
  EXPECT_EQ(under, 2);
  EXPECT_EQ(over, 1);
}

TEST_F(EventSystemTest, ATargetWithoutAHandlerStillTakesThePointer) {
  int clicks = 0;
  MakeButton("Button", root, {0, 0}, {200, 100}, &clicks);
  RectTransform* dim = Node("Dim", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* img = dim->gameObject().AddComponent<Image>();
  UiFrame();
  Tap(Px({0, 0}));
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(engine::UiSystem::IsPointerOverUI());
  // Not a target: the press goes through to the button below.
  img->raycastTarget = false;
  Tap(Px({0, 0}));
  EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemTest, CanvasGroupsThatDoNotBlockLetTapsThrough) {
  int below = 0, inGroup = 0;
  MakeButton("Below", root, {0, 0}, {300, 300}, &below);
  RectTransform* panel = Node("Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  auto* group = panel->gameObject().AddComponent<engine::CanvasGroup>();
  MakeButton("InGroup", panel, {0, 0}, {300, 300}, &inGroup);
  struct Case {
    bool blocks;
    int below, inGroup;
  } cases[] = {{true, 0, 1}, {false, 1, 1}, {true, 1, 2}};
  UiFrame();
  for (auto& c : cases) {
    group->blocksRaycasts = c.blocks;
    Tap(Px({0, 0}));
    EXPECT_EQ(below, c.below) << "blocks " << c.blocks;
    EXPECT_EQ(inGroup, c.inGroup) << "blocks " << c.blocks;
  }
  // A group that is not interactable still takes the tap but its buttons do nothing.
  group->interactable = false;
  Tap(Px({0, 0}));
  EXPECT_EQ(below, 1);
  EXPECT_EQ(inGroup, 2);
}

TEST_F(EventSystemTest, AClickIsAPressAndAReleaseOnTheSameButton) {
  int a = 0, b = 0;
  MakeButton("A", root, {-300, 0}, {200, 200}, &a);
  MakeButton("B", root, {300, 0}, {200, 200}, &b);
  UiFrame();
  engine::Input::SetMousePosition(Px({-300, 0}));
  engine::Input::SetMouseButton(0, true);
  UiFrame();
  engine::Input::SetMousePosition(Px({300, 0}));  // dragged onto the other button
  UiFrame();
  engine::Input::SetMouseButton(0, false);
  UiFrame();
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  // Touches count the same as the mouse.
  engine::Touch t;
  t.position = Px({300, 0});
  t.phase = engine::TouchPhase::Began;
  engine::Input::AddTouch(t);
  UiFrame();
  t.phase = engine::TouchPhase::Ended;
  engine::Input::AddTouch(t);
  UiFrame();
  EXPECT_EQ(b, 1);
}

TEST_F(EventSystemTest, AButtonWithoutAListenerStillTintsWhilePressed) {
  Button* b = MakeButton("Plain", root, {0, 0}, {200, 100}, nullptr);
  b->colors.pressedColor = {0.85f, 0.85f, 0.85f, 1};
  b->colors.highlightedColor = {1, 1, 1, 1};
  b->colors.fadeDuration = 0.06f;
  UiFrame();
  engine::Input::SetMousePosition(Px({0, 0}));
  engine::Input::SetMouseButton(0, true);
  UiFrame();
  EXPECT_LT(b->targetGraphic->Tint().r, 1.0f);  // the fade has begun
  UiFrames(5);                                    // 0.083 s > 0.06 s
  EXPECT_NEAR(b->targetGraphic->Tint().r, 0.85f, 1e-4);
  engine::Input::SetMouseButton(0, false);
  UiFrames(6);
  EXPECT_NEAR(b->targetGraphic->Tint().r, 1.0f, 1e-4);  // highlighted is white
  // Switched off it fades to the disabled colour, and a tap does nothing (and throws nothing).
  b->interactable = false;
  UiFrames(10);
  EXPECT_NEAR(b->targetGraphic->Tint().a, b->colors.disabledColor.a, 1e-4);
  Tap(Px({0, 0}));
  EXPECT_TRUE(engine::Log::Lines().empty());
}

TEST_F(EventSystemTest, ClippedPartsTakeNoPointer) {
  int clicks = 0;
  RectTransform* view = Node("View", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
  view->gameObject().AddComponent<engine::RectMask>();
  MakeButton("Wide", view, {0, 0}, {600, 100}, &clicks);
  UiFrame();
  Tap(Px({250, 0}));  // on the button, outside the clip
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(engine::UiSystem::IsPointerOverUI());
  Tap(Px({50, 0}));
  EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace kadiro::test
