// Rows, columns and grids: order, alignment, size hints, shrinking and reversed rows.
#include <gtest/gtest.h>

#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/UiTestSupport.h"

namespace kadiro::test {
namespace {
using engine::Rect;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vector2;

// Each test builds a box with a layout group, fills it through Child, runs ForceLayout and reads
// the outcome through InBox. Expected positions count from the box's lower-left corner with y
// running up, so in a box 200 high the top is at y = 200.
class LayoutGroupTest : public UiTest {
 protected:
  // A 1000 x 200 box at the canvas centre: local coordinates run -500..500 and -100..100.
  RectTransform* Box() {
    return Node("Box", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 200});
  }
  RectTransform* Child(RectTransform* box, const char* name, float w, float h) {
    // A position and size unlike any expected result, so a child that the group fails to place
    // shows up as a wrong number.
    RectTransform* c = Node(name, box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {777, 777}, {5, 5});
    auto* le = c->gameObject().AddComponent<engine::LayoutElement>();
    // With minimum equal to preferred a child has no slack to give up; the shrinking test sets the
    // two apart afterwards.
    le->preferredWidth = le->minWidth = w;
    le->preferredHeight = le->minHeight = h;
    return c;
  }
  // A child's rectangle in its box's coordinates.
  static Rect InBox(RectTransform* c, RectTransform* box) {
    Rect cr = c->CanvasRect(), br = box->CanvasRect();
    // Both rectangles are in canvas units, so subtracting the box's corner is enough. For the 1000
    // wide box that corner is at x = 960 - 500 = 460.
    return {cr.x - br.x, cr.y - br.y, cr.width, cr.height};
  }
};

TEST_F(LayoutGroupTest, RowsPutTheFirstChildLeftOrRightByDirection) {
  struct Case {
    bool rightToLeft;
    float firstX, secondX, thirdX;
  } cases[] = {
      // 100 + 200 + 100 with spacing 10 is 420 wide, centred in 1000: starts at 290.
      {false, 290, 400, 610},
      {true, 610, 400, 290},
  };
  for (auto& c : cases) {
    RectTransform* box = Box();
    auto* row = box->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
    row->spacing = 10;
    row->childAlignment = TextAnchor::MiddleCenter;
    // Reversing swaps the order inside the block, not the block's place: the third child starts at
    // 290, the second at 290 + 100 + 10 = 400 and the first at 400 + 200 + 10 = 610.
    row->reverseArrangement = c.rightToLeft;
    RectTransform* a = Child(box, "A", 100, 50);
    RectTransform* b = Child(box, "B", 200, 60);
    RectTransform* d = Child(box, "C", 100, 70);
    engine::UiSystem::ForceLayout();
    EXPECT_NEAR(InBox(a, box).x, c.firstX, 1e-3) << c.rightToLeft;
    EXPECT_NEAR(InBox(b, box).x, c.secondX, 1e-3) << c.rightToLeft;
    EXPECT_NEAR(InBox(d, box).x, c.thirdX, 1e-3) << c.rightToLeft;
    // Sizes come from the hints; the cross axis is centred.
    EXPECT_NEAR(InBox(b, box).width, 200, 1e-3);
    EXPECT_NEAR(InBox(b, box).height, 60, 1e-3);
    // The row is 200 high and the child 60, so (200 - 60) / 2 = 70 is left below it.
    EXPECT_NEAR(InBox(b, box).y, 70, 1e-3);
    EXPECT_TRUE(a->DrivenByLayout());
    // Each case builds its own box, so the old one is destroyed and a frame is run before the next
    // is made.
    engine::GameObject::Destroy(&box->gameObject());
    UiFrame();
  }
}

TEST_F(LayoutGroupTest, ColumnsStartAtTheTopAndAlignAcross) {
  RectTransform* box = Node("Col", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 600});
  auto* col = box->gameObject().AddComponent<engine::VerticalLayoutGroup>();
  col->spacing = 20;
  col->padding = {10, 10, 30, 0};
  col->childAlignment = TextAnchor::UpperRight;
  RectTransform* a = Child(box, "A", 100, 50);
  RectTransform* b = Child(box, "B", 300, 80);
  engine::UiSystem::ForceLayout();
  EXPECT_EQ(InBox(a, box), (Rect{290, 520, 100, 50}));  // right edge at 400 - 10, top at 600 - 30
  // Below the first child and the spacing: 520 - 20 - 80 = 420. Its right edge is also at 390, so
  // x is 390 - 300 = 90.
  EXPECT_EQ(InBox(b, box), (Rect{90, 420, 300, 80}));
}

TEST_F(LayoutGroupTest, InactiveAndIgnoredChildrenTakeNoPlace) {
  RectTransform* box = Box();
  auto* row = box->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  row->childAlignment = TextAnchor::MiddleLeft;
  RectTransform* a = Child(box, "A", 100, 50);
  RectTransform* hidden = Child(box, "Hidden", 100, 50);
  RectTransform* free = Child(box, "Free", 100, 50);
  // The flag sits on the child's own LayoutElement, so it opts out while still active, unlike the
  // hidden one.
  free->gameObject().GetComponent<engine::LayoutElement>()->ignoreLayout = true;
  RectTransform* b = Child(box, "B", 100, 50);
  hidden->gameObject().SetActive(false);
  engine::UiSystem::ForceLayout();
  EXPECT_NEAR(InBox(a, box).x, 0, 1e-3);
  // Directly after A, with no spacing set. Had either skipped child kept a place, this would be
  // 200 or more.
  EXPECT_NEAR(InBox(b, box).x, 100, 1e-3);
  // An ignored child keeps its own anchors and position.
  EXPECT_FALSE(free->DrivenByLayout());
  // The box shares the canvas centre at x = 960, so the offset of 777 given in Child is still in
  // force.
  EXPECT_NEAR(free->CanvasRect().Center().x, 960 + 777, 1e-3);
}

TEST_F(LayoutGroupTest, ATooShortRowShrinksFromPreferredTowardsMinimum) {
  RectTransform* box = Box();
  box->sizeDelta = {300, 100};
  auto* row = box->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  RectTransform* a = Child(box, "A", 0, 50);
  RectTransform* b = Child(box, "B", 0, 50);
  for (auto* c : {a, b}) {
    auto* le = c->gameObject().GetComponent<engine::LayoutElement>();
    // These replace the zero widths from Child and open a gap of 100 between minimum and preferred
    // for each child.
    le->minWidth = 100;
    le->preferredWidth = 200;
  }
  (void)row;
  engine::UiSystem::ForceLayout();
  // Minimum 200 in all, preferred 400, room 300: each gets half of its extra.
  EXPECT_NEAR(InBox(a, box).width, 150, 1e-3);
  // B starts where A ends: the room covers (300 - 200) / (400 - 200) = half of the extra, so A is
  // 100 + 0.5 * 100 = 150 wide.
  EXPECT_NEAR(InBox(b, box).x, 150, 1e-3);
}

TEST_F(LayoutGroupTest, FlexibleChildrenShareTheSpareRoom) {
  RectTransform* box = Box();
  box->gameObject().AddComponent<engine::HorizontalLayoutGroup>();
  RectTransform* a = Child(box, "A", 100, 50);
  RectTransform* b = Child(box, "B", 100, 50);
  a->gameObject().GetComponent<engine::LayoutElement>()->flexibleWidth = 1;
  b->gameObject().GetComponent<engine::LayoutElement>()->flexibleWidth = 3;
  engine::UiSystem::ForceLayout();
  // The preferred widths are served first, leaving 1000 - 200 = 800. The weights 1 and 3 split
  // that into 200 and 600, giving 300 here and 700 for B.
  EXPECT_NEAR(InBox(a, box).width, 300, 1e-3);
  EXPECT_NEAR(InBox(b, box).width, 700, 1e-3);
}

TEST_F(LayoutGroupTest, GridsFillRowsFromTheTopInEitherDirection) {
  for (bool rtl : {false, true}) {
    RectTransform* box = Node("Grid", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {320, 320});
    auto* grid = box->gameObject().AddComponent<engine::GridLayoutGroup>();
    // Cells take this size whatever the children ask for; theirs is 1 x 1. Three columns and two
    // gaps fill the box exactly: 3 * 100 + 2 * 10 = 320.
    grid->cellSize = {100, 50};
    grid->spacing = {10, 20};
    grid->constraint = engine::GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->rightToLeft = rtl;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Child(box, "Cell", 1, 1));
    engine::UiSystem::ForceLayout();
    // The top row sits at 320 - 50 = 270. The third column starts at 2 * (100 + 10) = 220, which
    // is where the first cell goes from right to left.
    EXPECT_EQ(InBox(cells[0], box), (Rect{rtl ? 220.0f : 0.0f, 270, 100, 50}));
    EXPECT_EQ(InBox(cells[2], box), (Rect{rtl ? 0.0f : 220.0f, 270, 100, 50}));
    // The fourth cell wraps to the next row, at 270 - 20 - 50 = 200, and starts again from the
    // same side as the first.
    EXPECT_EQ(InBox(cells[3], box), (Rect{rtl ? 220.0f : 0.0f, 200, 100, 50}));
    engine::GameObject::Destroy(&box->gameObject());
    UiFrame();
  }
}

TEST_F(LayoutGroupTest, NestedGroupsMeasureTheirChildren) {
  // A column of two rows: the rows' natural widths come from their children.
  RectTransform* box = Node("Col", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1000, 400});
  box->gameObject().AddComponent<engine::VerticalLayoutGroup>()->childAlignment = TextAnchor::UpperLeft;
  // It has no LayoutElement and its own 1 x 1 size is not used, so the column must ask the row's
  // group how large it is.
  RectTransform* row = Node("Row", box, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
  row->gameObject().AddComponent<engine::HorizontalLayoutGroup>()->spacing = 5;
  Child(row, "A", 100, 40);
  Child(row, "B", 50, 60);
  engine::UiSystem::ForceLayout();
  // Width is 100 + 5 + 50 = 155 and height is the taller child's 60, so under the top edge y is
  // 400 - 60 = 340.
  EXPECT_EQ(InBox(row, box), (Rect{0, 340, 155, 60}));
}

}  // namespace
}  // namespace kadiro::test
