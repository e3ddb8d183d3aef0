// "where node" and "where text" tell a driver outside the program (the browser test's touch
// screen) where to tap: the rectangle they print is where a tap reaches the control.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/app/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTestSupport.h"

namespace kadiro::test {
namespace {
using engine::CommandResult;
using engine::Driver;
using engine::Vector2;

class WhereCommandsTest : public UiTest {
 protected:
  engine::Button* MakeButton(const char* name, engine::RectTransform* parent, Vector2 pos,
                             const char* label) {
    auto* rt = Node(name, parent, {0, 0}, {0, 0}, {0, 0}, pos, {240, 120});
    rt->gameObject().AddComponent<engine::Image>();
    auto* b = rt->gameObject().AddComponent<engine::Button>();
    auto* text = Node("Label", rt, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    text->gameObject().AddComponent<engine::Text>()->text = label;
    return b;
  }
  // The middle of a "where" answer, or nothing when it is not four numbers.
  static bool Middle(const CommandResult& r, Vector2& out) {
    float x = 0, y = 0, w = 0, h = 0;
    if (r.kind != CommandResult::Kind::Ok ||
        std::sscanf(r.output.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4 || w <= 0 || h <= 0)
      return false;
    out = {x + w / 2, y + h / 2};
    return true;
  }
};

TEST_F(WhereCommandsTest, TheRectangleItPrintsIsWhereATapPressesTheControl) {
  auto* panel = Node("Panel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
  int yes = 0, no = 0;
  MakeButton("Yes", panel, {300, 200}, "نعم")->onClick.Subscribe([&] { ++yes; });
  MakeButton("No", panel, {1300, 700}, "لا")->onClick.Subscribe([&] { ++no; });
  UiFrame();
  for (const char* line : {"where node Panel/Yes", "where text نعم"}) {
    Vector2 at;
    ASSERT_TRUE(Middle(Driver::Execute(line), at)) << line;
    Tap(at);
  }
  EXPECT_EQ(yes, 2);
  EXPECT_EQ(no, 0);
  Vector2 at;
  ASSERT_TRUE(Middle(Driver::Execute("where text لا"), at));
  // 1300 + 120 canvas units of 1920 across a 1600-pixel window.
  EXPECT_NEAR(at.x, (1300 + 120) * 1600.0f / 1920.0f, 1);
  Tap(at);
  EXPECT_EQ(no, 1);
}

TEST_F(WhereCommandsTest, WhatIsNotOnScreenIsAnError) {
  auto* panel = Node("Panel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
  MakeButton("Hidden", panel, {300, 200}, "مخفي")->gameObject().SetActive(false);
  UiFrame();
  for (const char* line : {"where node Panel/Hidden", "where text مخفي", "where node Nowhere",
                           "where text", "where node"})
    EXPECT_EQ(Driver::Execute(line).kind, CommandResult::Kind::Error) << line;
}

}  // namespace
}  // namespace kadiro::test
