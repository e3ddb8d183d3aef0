// World code asks Input whether a press lands on the UI, so a tap on a button never walks.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTestSupport.h"

namespace kadiro::test {
namespace {
using engine::Input;
using engine::Vector2;

class PointerOverUiTest : public UiTest {};

TEST_F(PointerOverUiTest, ThePointerAndTheFirstFingerAreOverUiOnlyAboveARaycastTarget) {
  // A 400 x 200 unit panel in the middle of the 1600 x 900 window: 333 x 167 pixels.
  auto* panel = Node("Panel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
  auto* img = panel->gameObject().AddComponent<engine::Image>();
  auto* quiet = Node("Label", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300});
  quiet->gameObject().AddComponent<engine::Image>()->raycastTarget = false;
  UiFrame();
  struct Case {
    Vector2 at;
    bool over;
  };
  const Case cases[] = {
      {{800, 450}, true},  {{960, 450}, true}, {{1000, 450}, false},
      {{800, 100}, false}, {{50, 850}, false},  // on the label that does not take the pointer
  };
  for (const Case& c : cases) {
    Input::Reset();
    Input::SetMousePosition(c.at);
    EXPECT_EQ(Input::IsPointerOverUi(), c.over) << c.at.x << "," << c.at.y;
    EXPECT_FALSE(Input::IsTouchOverUi()) << "no finger is down";
    engine::Touch t;
    t.position = c.at;
    Input::AddTouch(t);
    EXPECT_EQ(Input::IsTouchOverUi(), c.over) << c.at.x << "," << c.at.y;
  }
  // A hidden panel is not there.
  img->gameObject().SetActive(false);
  UiFrame();
  Input::SetMousePosition({800, 450});
  EXPECT_FALSE(Input::IsPointerOverUi());
}

}  // namespace
}  // namespace kadiro::test
