// The UI kit: placement, palette, lists, clearing, buttons, the Arabic input field, the star.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/Texture.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiTestSupport.h"
#include "game/ui/UiKit.h"

namespace kadiro::test {
namespace {
using engine::RectTransform;
using engine::Vector2;
using kadiro::game::missions::UiKit;

// Cases that build kit widgets under the fixture's canvas and read them back, after a layout or a
// frame wherever positions matter.
class UiKitTest : public UiTest {
 protected:
  // The kit's fonts and rounded sprite outlive scenes: start without what an earlier screen
  // handed in.
  void SetUp() override {
    UiTest::SetUp();
    UiKit::Bold.reset();
    UiKit::Regular.reset();
    UiKit::Round.reset();
  }
  // The middle of the rect on screen, where the pointer has to go to hit it. Callers run UiFrame
  // first, so that the rect already follows from its placement.
  static Vector2 Centre(RectTransform* rt) { return rt->ScreenRect().Center(); }
};

// Channels are floats from 0 to 1, so each is scaled and rounded before it is compared: a stored
// 0.35 gives 89.25 and counts as 89. Alpha must be exactly 1.
TEST(UiKitPalette, BytesAreTheDocumentedOnes) {
  struct Case {
    const char* name;
    engine::Color c;
    int r, g, b;
  } cases[] = {
      {"Parchment", UiKit::Parchment, 250, 237, 209}, {"Brown", UiKit::Brown, 89, 51, 20},
      {"BrownSoft", UiKit::BrownSoft, 140, 97, 51},   {"Orange", UiKit::Orange, 217, 140, 38},
      {"Option", UiKit::Option, 255, 247, 229},       {"Selected", UiKit::Selected, 247, 199, 107},
      {"Good", UiKit::Good, 92, 163, 77},             {"Bad", UiKit::Bad, 209, 84, 64},
      {"Muted", UiKit::Muted, 204, 189, 163},
  };
  for (auto& c : cases) {
    EXPECT_EQ(std::lround(double{c.c.r} * 255), c.r) << c.name;
    EXPECT_EQ(std::lround(double{c.c.g} * 255), c.g) << c.name;
    EXPECT_EQ(std::lround(double{c.c.b} * 255), c.b) << c.name;
    EXPECT_EQ(c.c.a, 1.0f) << c.name;
  }
}

// Place puts both anchors and the pivot on one point, so the position is the gap between the
// parent's corner and the child's own: {-50, -28} at {1, 1} leaves 50 units at the right and 28 at
// the top.
TEST_F(UiKitTest, PlaceAndStretchSetAnchorsPivotAndMargins) {
  RectTransform* card = UiKit::Place(UiKit::Rect(root, "Card"), {0.5f, 0.5f}, {0, -55}, {1640, 850});
  RectTransform* title = UiKit::Place(UiKit::Rect(card, "Title"), {1, 1}, {-50, -28}, {560, 64});
  // The margins go left, right, top, bottom. As y grows upwards, the bottom 40 lands in offsetMin
  // and the top 10, negated, in offsetMax.
  RectTransform* story = UiKit::Stretch(UiKit::Rect(card, "Story"), 30, 20, 10, 40);
  EXPECT_EQ(title->pivot, (Vector2{1, 1}));
  EXPECT_EQ(title->anchorMin, (Vector2{1, 1}));
  EXPECT_EQ(title->anchorMax, (Vector2{1, 1}));
  EXPECT_EQ(story->offsetMin(), (Vector2{30, 40}));
  EXPECT_EQ(story->offsetMax(), (Vector2{-20, -10}));
  // Offsets can be read as soon as they are set; the canvas rects below are compared only after a
  // layout has resolved them through the parents.
  engine::UiSystem::ForceLayout();
  engine::Rect c = card->CanvasRect(), t = title->CanvasRect(), s = story->CanvasRect();
  EXPECT_NEAR(t.xMax(), c.xMax() - 50, 1e-3);
  EXPECT_NEAR(t.yMax(), c.yMax() - 28, 1e-3);
  EXPECT_NEAR(s.x, c.x + 30, 1e-3);
  EXPECT_NEAR(s.xMax(), c.xMax() - 20, 1e-3);
  EXPECT_NEAR(s.y, c.y + 40, 1e-3);
  EXPECT_NEAR(s.yMax(), c.yMax() - 10, 1e-3);
  EXPECT_EQ(title->gameObject().Parent(), &card->gameObject());
  EXPECT_EQ(title->localScale(), (engine::Vector3{1, 1, 1}));
}

TEST_F(UiKitTest, ImagesAreNeverPointerTargetsAndRoundOnlyWhenThereIsASprite) {
  engine::Image* flat = UiKit::Img(root, "Flat", UiKit::Good, false);
  // Img asks for rounded corners unless its last argument is false. With no sprite in UiKit::Round
  // it falls back to a plain rectangle.
  engine::Image* noRound = UiKit::Img(root, "Sliced", UiKit::Good);
  EXPECT_FALSE(flat->raycastTarget);
  EXPECT_EQ(flat->sprite, nullptr);
  EXPECT_EQ(noRound->type, engine::Image::Type::Simple);  // no rounded sprite handed in
  // The sprite has to be handed in before Img runs for the next image to be sliced. Its 24-pixel
  // borders on a 64-pixel square leave a 16-pixel middle to stretch.
  UiKit::Round = engine::Sprite::Create(engine::Texture::Create(64, 64), {0, 0, 64, 64}, {0.5f, 0.5f},
                                        100, {24, 24, 24, 24});
  engine::Image* round = UiKit::Img(root, "Round", UiKit::Good);
  EXPECT_EQ(round->type, engine::Image::Type::Sliced);
  EXPECT_EQ(round->sprite, UiKit::Round);
  EXPECT_FALSE(round->raycastTarget);
  // Round is static, so it would otherwise stay set for cases of other fixtures that run later in
  // the same program.
  UiKit::Round.reset();
}

TEST_F(UiKitTest, RightToLeftListsPutTheFirstChildAtTheRight) {
  for (bool rtl : {true, false}) {
    RectTransform* track = UiKit::Place(UiKit::Rect(root, "Track"), {0.5f, 1}, {-110, -40}, {940, 54});
    UiKit::HList(track, 8, rtl);
    std::vector<engine::Image*> chips;
    for (int i = 0; i < 3; ++i) {
      chips.push_back(UiKit::Img(track, "Chip" + std::to_string(i), UiKit::Muted));
      // Three chips of 100 and two gaps of 8 make 316 units, which leaves 312 of the track's 940
      // free on each side.
      UiKit::Size(chips.back(), 100, 48);
    }
    engine::UiSystem::ForceLayout();
    float x0 = chips[0]->rectTransform()->CanvasRect().x;
    float x2 = chips[2]->rectTransform()->CanvasRect().x;
    if (rtl) EXPECT_GT(x0, x2);
    else EXPECT_LT(x0, x2);
    // The three chips and two gaps (316 units) are centred in the track either way.
    engine::Rect t = track->CanvasRect();
    // The leftmost chip is the last one in a right-to-left list and the first one otherwise.
    float left = std::min(x0, x2);
    EXPECT_NEAR(left - t.x, (940 - 316) / 2.0f, 1e-3);
    // The second round builds a track of the same name and place, so the first one is taken out of
    // the canvas here.
    UiKit::Clear(root);
  }
}

TEST_F(UiKitTest, ClearLeavesTheNodeEmptyAtOnceAndARebuildLaysOutOnlyTheNewChildren) {
  RectTransform* list = UiKit::Place(UiKit::Rect(root, "List"), {0.5f, 0.5f}, {0, 0}, {600, 400});
  UiKit::VList(list, 10);
  // These references can still be asked after their objects are destroyed and then turn false,
  // which the last loop relies on; plain pointers would dangle.
  std::vector<engine::Ref<engine::GameObject>> old;
  for (int i = 0; i < 3; ++i) {
    auto* img = UiKit::Img(list, "Old", UiKit::Option);
    UiKit::Size(img, 200, 50);
    old.push_back(&img->gameObject());
  }
  UiFrame();
  UiKit::Clear(list);
  EXPECT_EQ(list->gameObject().ChildCount(), 0u);
  for (auto& o : old) {
    ASSERT_TRUE(o);  // destruction waits for the end of the frame
    EXPECT_FALSE(o->ActiveSelf());
    EXPECT_EQ(o->Parent(), nullptr);
  }
  // Added while the old rows still exist. Clear has detached them, so the list does not count
  // them; otherwise this row would start 3 * (50 + 10) = 180 units lower.
  auto* fresh = UiKit::Img(list, "New", UiKit::Option);
  UiKit::Size(fresh, 200, 50);
  engine::UiSystem::ForceLayout();
  // The new child is first in the list: at the top, not below three ghosts.
  EXPECT_NEAR(fresh->rectTransform()->CanvasRect().yMax(), list->CanvasRect().yMax(), 1e-3);
  // The end of this frame carries out the destruction that Clear asked for.
  UiFrame();
  for (auto& o : old) EXPECT_FALSE(o);
}

// A size of zero or less means "leave this axis alone". The two calls therefore add up on one
// LayoutElement: 120 wide from the first, 48 high from the second.
TEST_F(UiKitTest, SizeSetsOnlyTheAxesItIsGiven) {
  auto* img = UiKit::Img(root, "Cell", UiKit::Option);
  engine::LayoutElement* le = UiKit::Size(img, 120, 0);
  EXPECT_EQ(le->preferredWidth, 120);
  EXPECT_EQ(le->minWidth, 120);
  // A negative preferred size is the unset state; a stored 0 would instead ask for a row without
  // height.
  EXPECT_LT(le->preferredHeight, 0);
  EXPECT_EQ(UiKit::Size(img, -1, 48), le);  // the same element, fetched again
  EXPECT_EQ(le->preferredWidth, 120);
  EXPECT_EQ(le->preferredHeight, 48);
  EXPECT_EQ(le->minHeight, 48);
}

TEST_F(UiKitTest, AButtonWithoutAClickListenerStillShowsItsPressTint) {
  engine::Button* b = UiKit::Btn(root, "Close", "إغلاق", UiKit::Muted, UiKit::Brown, 28, nullptr);
  UiKit::Place(b->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, {150, 60});
  engine::Text* label = UiKit::LabelOf(b);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->gameObject().Name(), "Label");
  EXPECT_EQ(label->text, "إغلاق");
  EXPECT_EQ(label->alignment, engine::Text::Align::Center);
  // The label is stretched over the button with 16 units free at the sides and 4 above and below,
  // so a 150 x 60 button leaves 118 x 52 for its text.
  EXPECT_EQ(label->rectTransform()->offsetMin(), (Vector2{16, 4}));
  EXPECT_EQ(label->rectTransform()->offsetMax(), (Vector2{-16, -4}));
  EXPECT_EQ(b->targetGraphic.Get(), b->GetComponent<engine::Image>());
  EXPECT_TRUE(b->GetComponent<engine::Image>()->raycastTarget);
  UiFrame();
  // The press is made by hand instead of with Tap, because the tint has to be read while the
  // button is still held.
  engine::Input::SetMousePosition(Centre(b->GetComponent<RectTransform>()));
  engine::Input::SetMouseButton(0, true);
  UiFrames(6);  // beyond the 0.06 s fade
  EXPECT_NEAR(b->targetGraphic->Tint().r, 0.85f, 1e-4);
  engine::Input::SetMouseButton(0, false);
  UiFrames(6);
  EXPECT_NEAR(b->targetGraphic->Tint().r, 1.0f, 1e-4);
  // A press and release without a listener must not log anything either.
  EXPECT_TRUE(engine::Log::Lines().empty());
  // An inactive label is still the button's label.
  label->gameObject().SetActive(false);
  EXPECT_EQ(UiKit::LabelOf(b), label);
}

TEST_F(UiKitTest, AClickListenerRunsOnATap) {
  int clicks = 0;
  engine::Button* b =
      UiKit::Btn(root, "Ok", "12", UiKit::Good, {1, 1, 1, 1}, 40, [&] { ++clicks; }, false);
  UiKit::Place(b->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, {200, 80});
  EXPECT_FALSE(UiKit::LabelOf(b)->rightToLeft);
  UiFrame();
  Tap(Centre(b->GetComponent<RectTransform>()));
  EXPECT_EQ(clicks, 1);
}

// An Arabic field keeps two labels for its text: "Text" is fully transparent, while "Shaped" is
// the one the player sees. Both the field's text and the shaped label must hold the code points as
// typed.
TEST_F(UiKitTest, AnArabicFieldHidesItsPlaceholderOnTheFirstCharacterAndKeepsTheTypedText) {
  engine::InputField* f = UiKit::Input(root, "Name", "اكتب اسمك", true, 18, 46);
  UiKit::Place(f->GetComponent<RectTransform>(), {0.5f, 1}, {0, -150}, {760, 110});
  auto* area = f->gameObject().FindChild("TextArea");
  ASSERT_NE(area, nullptr);
  EXPECT_NE(area->GetComponent<engine::RectMask>(), nullptr);
  auto* ph = area->FindChild("Placeholder")->GetComponent<engine::Text>();
  auto* shaped = area->FindChild("Shaped")->GetComponent<engine::Text>();
  auto* plain = area->FindChild("Text")->GetComponent<engine::Text>();
  EXPECT_EQ(plain->color, (engine::Color{0, 0, 0, 0}));
  // The placeholder is drawn at 85 % of the field's size: 39.1 for 46.
  EXPECT_NEAR(ph->fontSize, 46 * 0.85f, 1e-4);
  EXPECT_EQ(f->characterLimit, 18);
  EXPECT_EQ(f->caretWidth, 3);
  EXPECT_EQ(f->caretColor, UiKit::Brown);

  UiFrame();
  EXPECT_TRUE(ph->enabled());
  // Only a focused field takes typed text, so the tap comes before any typing.
  Tap(Centre(f->GetComponent<RectTransform>()));
  ASSERT_TRUE(f->isFocused());
  engine::Input::AddTypedText("س");
  UiFrame();
  EXPECT_FALSE(ph->enabled());
  EXPECT_EQ(shaped->text, "س");
  engine::Input::AddTypedText("ارة");
  UiFrame();
  EXPECT_EQ(f->text(), "سارة");  // the code points as typed, not presentation forms
  EXPECT_EQ(shaped->text, "سارة");

  // Backspace takes one character (two bytes here); emptied, the placeholder returns.
  for (int i = 0; i < 4; ++i) {
    // Each round presses the key for one frame and releases it for the next, so the four rounds
    // are four separate presses, one for each letter of the word.
    engine::Input::SetKey(engine::Key::Backspace, true);
    UiFrame();
    engine::Input::SetKey(engine::Key::Backspace, false);
    UiFrame();
    if (i == 0) EXPECT_EQ(f->text(), "سار");
  }
  EXPECT_EQ(f->text(), "");
  EXPECT_TRUE(ph->enabled());

  // The limit counts characters, not bytes.
  engine::Input::AddTypedText("أبجدهوزحطيكلمنسعفصقرشت");
  UiFrame();
  // Of the 22 letters typed the first 18 stay. They take 36 bytes in UTF-8, so a limit counted in
  // bytes would have stopped after nine letters.
  EXPECT_EQ(f->text(), "أبجدهوزحطيكلمنسعفص");
}

// Without the Arabic option there is no "Shaped" child: "Text" is visible itself and shows the
// value, here cut to the limit of four characters.
TEST_F(UiKitTest, APlainFieldShowsWhatIsTypedInItsOwnLabel) {
  engine::InputField* f = UiKit::Input(root, "Answer", "؟", false, 4);
  UiKit::Place(f->GetComponent<RectTransform>(), {0.5f, 0.5f}, {0, 0}, {300, 90});
  auto* area = f->gameObject().FindChild("TextArea");
  EXPECT_EQ(area->FindChild("Shaped"), nullptr);
  auto* plain = area->FindChild("Text")->GetComponent<engine::Text>();
  EXPECT_EQ(plain->color, UiKit::Brown);
  EXPECT_EQ(plain->alignment, engine::Text::Align::Center);
  UiFrame();
  Tap(Centre(f->GetComponent<RectTransform>()));
  engine::Input::AddTypedText("12345");
  UiFrame();
  EXPECT_EQ(f->text(), "1234");
  EXPECT_EQ(plain->text, "1234");
  // A tap elsewhere ends editing: typing goes nowhere.
  Tap({5, 5});
  EXPECT_FALSE(f->isFocused());
  engine::Input::AddTypedText("9");
  UiFrame();
  EXPECT_EQ(f->text(), "1234");
}

// A point is inside when the outline crosses its horizontal line an odd number of times on one
// side. At y = 5 the notched shape is crossed at x = 0 and x = 5: from x = 2 there is one crossing
// on each side, so it is inside; from x = 7 both lie to the left, so it is outside.
TEST(UiKitInside, CrossingNumberTest) {
  const std::vector<Vector2> square{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  // A "C" shape: the notch (5..10, 3..7) is outside.
  const std::vector<Vector2> notch{{0, 0}, {10, 0}, {10, 3}, {5, 3}, {5, 7}, {10, 7}, {10, 10}, {0, 10}};
  struct Case {
    const std::vector<Vector2>* poly;
    float x, y;
    bool inside;
  } cases[] = {
      {&square, 5, 5, true},   {&square, -1, 5, false}, {&square, 11, 5, false},
      {&square, 5, 11, false}, {&square, 0.01f, 9.99f, true},
      {&notch, 2, 5, true},    {&notch, 7, 5, false},   {&notch, 7, 1, true},
      {&notch, 7, 9, true},    {&notch, 12, 5, false},
      // On the outline the crossing rule is half-open: the bottom and left edges are inside,
      // the top and right edges outside (the star's edge pixels depend on this).
      {&square, 5, 0, true},   {&square, 5, 10, false}, {&square, 0, 5, true},
      {&square, 10, 5, false},
  };
  for (auto& c : cases)
    EXPECT_EQ(UiKit::Inside(*c.poly, c.x, c.y), c.inside) << c.x << "," << c.y;
}

// The star's outline, computed here independently (winding number, double precision).
bool InStarOutline(double x, double y) {
  const double pi = 3.14159265358979323846;
  double vx[10], vy[10];
  // Ten corners, 36 degrees apart and counter-clockwise from straight up, alternate between the
  // outer and the inner radius. The first is the top point at (64, 60.16 + 61.44) = (64, 121.6).
  for (int i = 0; i < 10; ++i) {
    double a = i * pi / 5 + pi / 2, r = i % 2 == 0 ? 61.44 : 25.6;
    vx[i] = 64 + r * std::cos(a);
    vy[i] = 60.16 + r * std::sin(a);
  }
  int wn = 0;
  for (int i = 0; i < 10; ++i) {
    int j = (i + 1) % 10;
    // The sign tells on which side of the edge the point lies, positive being left. Only edges to
    // the right of the point count: rising ones add one, falling ones take one away. The half-open
    // test on y counts a corner shared by two edges once.
    double cross = (vx[j] - vx[i]) * (y - vy[i]) - (x - vx[i]) * (vy[j] - vy[i]);
    if (vy[i] <= y && vy[j] > y && cross > 0) ++wn;
    if (vy[i] > y && vy[j] <= y && cross < 0) --wn;
  }
  return wn != 0;
}

TEST(UiKitStar, PixelsTakeTheQuarterAlphasOfTheirSamples) {
  auto star = UiKit::Star();
  ASSERT_NE(star, nullptr);
  EXPECT_EQ(UiKit::Star(), star);  // drawn once, shared
  ASSERT_NE(star->texture, nullptr);
  const engine::Texture& tex = *star->texture;
  ASSERT_EQ(tex.Width(), 128);
  ASSERT_EQ(tex.Height(), 128);
  EXPECT_EQ(star->rect, (engine::Rect{0, 0, 128, 128}));
  EXPECT_EQ(star->pivot, (Vector2{0.5f, 0.5f}));
  EXPECT_EQ(star->pixelsPerUnit, 100);

  std::set<int> seen;
  // Counted instead of expected pixel by pixel, so a shifted outline gives one failure with its
  // extent, not thousands.
  int mismatches = 0;
  for (int i = 0; i < 128; ++i) {
    for (int j = 0; j < 128; ++j) {
      // The number of the pixel's four sample points, at 0.25 and 0.75 along each axis, that fall
      // inside the outline.
      int n = 0;
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b) n += InStarOutline(j + 0.25 + 0.5 * a, i + 0.25 + 0.5 * b);
      engine::Color32 p = tex.GetPixel32(j, i);
      // The colour is white even where alpha is 0, so only alpha carries the shape.
      EXPECT_EQ(p.r, 255);
      EXPECT_EQ(p.g, 255);
      EXPECT_EQ(p.b, 255);
      seen.insert(p.a);
      // The division drops the fraction: one sample of four gives 63.75, stored as 63, and three
      // give 191.25, stored as 191.
      if (p.a != n * 255 / 4) ++mismatches;
    }
  }
  EXPECT_EQ(mismatches, 0);
  // Each of the five coverages occurs somewhere and no other alpha does.
  EXPECT_EQ(seen, (std::set<int>{0, 63, 127, 191, 255}));
  // The middle is solid, the corners and the gaps between the points are clear, the top point
  // reaches the row just under 121.6.
  EXPECT_EQ(tex.GetPixel32(64, 60).a, 255);
  EXPECT_EQ(tex.GetPixel32(0, 0).a, 0);
  EXPECT_EQ(tex.GetPixel32(127, 127).a, 0);
  EXPECT_EQ(tex.GetPixel32(64, 10).a, 0);  // between the two lower points
  // The samples of row 120 lie at 120.25 and 120.75, below the tip; those of row 122 start at
  // 122.25, above it.
  EXPECT_GT(tex.GetPixel32(64, 120).a, 0);
  EXPECT_EQ(tex.GetPixel32(64, 122).a, 0);
}

// The two kinds of label differ in their defaults: Ar runs right to left and wraps, Num runs left
// to right on one line, centred. Neither takes the pointer.
TEST_F(UiKitTest, LabelsCarryTheirSettings) {
  engine::Text* ar = UiKit::Ar(root, "Story", "كان يا ما كان", 31, UiKit::Brown, false,
                               UiKit::Align::RightOnMidline);
  engine::Text* num = UiKit::Num(root, "Count", "12 + 7", 40, UiKit::Orange);
  EXPECT_TRUE(ar->rightToLeft);
  EXPECT_TRUE(ar->wrap);
  EXPECT_FALSE(ar->raycastTarget);
  EXPECT_FALSE(ar->kerning);
  EXPECT_EQ(ar->alignment, UiKit::Align::RightOnMidline);
  EXPECT_FALSE(num->rightToLeft);
  EXPECT_FALSE(num->wrap);
  EXPECT_EQ(num->alignment, UiKit::Align::Center);
  EXPECT_FALSE(num->raycastTarget);
  // Bold picks the bold face, which is a different font from the regular one.
  EXPECT_NE(num->font, ar->font);
  EXPECT_EQ(UiKit::Ar(root, "B", "ب", 20, UiKit::Brown, true)->font, num->font);
}

}  // namespace
}  // namespace kadiro::test
