// Where taps reach controls on a screen of known size: small art takes taps over a finger's
// 48 dp, neighbours share the gap between them, the art itself always wins, an overlay still
// covers what lies under it, and the driver's check names what is too small.
#include <gtest/gtest.h>

#include "engine/app/Display.h"
#include "engine/app/Driver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiTestSupport.h"

namespace kadiro::test {
namespace {
using engine::Button;
using engine::Display;
using engine::Image;
using engine::Rect;
using engine::RectTransform;
using engine::UiSystem;
using engine::Vector2;

// 1600 x 900 window pixels at 160 per inch: a dp is a window pixel, 48 dp is 57.6 canvas units.
class HitAreaTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    Display::SetPixelsPerInch(160);
  }
  void TearDown() override {
    Display::SetPixelsPerInch(0);
    UiTest::TearDown();
  }
  // A button whose art is `size` window pixels with its top-left corner at window pixel `at`.
  Button* MakeButton(const char* name, RectTransform* parent, Vector2 at, Vector2 size,
                     int* clicks) {
    const float u = 1920.0f / 1600.0f;  // canvas units per window pixel
    RectTransform* rt =
        Node(name, parent, {0, 1}, {0, 1}, {0, 1}, {at.x * u, -at.y * u}, {size.x * u, size.y * u});
    auto* img = rt->gameObject().AddComponent<Image>();
    auto* b = rt->gameObject().AddComponent<Button>();
    b->targetGraphic = img;
    if (clicks) b->onClick.Subscribe([clicks] { ++*clicks; });
    return b;
  }
  static const engine::HitArea* HitOf(const Button* b) {
    for (const auto& h : UiSystem::HitAreas())
      if (h.control == b) return &h;
    return nullptr;
  }
  static void ExpectRect(const Rect& r, Rect want, const char* what) {
    EXPECT_NEAR(r.x, want.x, 0.05f) << what;
    EXPECT_NEAR(r.y, want.y, 0.05f) << what;
    EXPECT_NEAR(r.width, want.width, 0.05f) << what;
    EXPECT_NEAR(r.height, want.height, 0.05f) << what;
  }
};

TEST_F(HitAreaTest, SmallArtTakesTapsOverAFingerAndNoFurther) {
  int clicks = 0;
  Button* b = MakeButton("Small", root, {400, 300}, {30, 20}, &clicks);
  UiFrame();
  const engine::HitArea* h = HitOf(b);
  ASSERT_NE(h, nullptr);
  ExpectRect(h->art, {400, 300, 30, 20}, "art");
  ExpectRect(h->hit, {391, 286, 48, 48}, "grown evenly about the middle");
  struct Case {
    Vector2 at;
    int clicks;
  } cases[] = {
      {{415, 310}, 1}, {{392, 287}, 2}, {{438.5f, 333.5f}, 3}, {{390, 310}, 3}, {{415, 335}, 3}};
  for (const auto& c : cases) {
    Tap(c.at);
    EXPECT_EQ(clicks, c.clicks) << c.at.x << "," << c.at.y;
  }
  // Where the screen's size is unknown, only the art takes taps, as on a desktop.
  Display::SetPixelsPerInch(0);
  EXPECT_EQ(UiSystem::MinHitPixels(), 0);
  Tap({392, 287});
  EXPECT_EQ(clicks, 3);
  Tap({415, 310});
  EXPECT_EQ(clicks, 4);
}

TEST_F(HitAreaTest, NeighboursShareTheGapAndGainOnTheirFarSide) {
  int left = 0, right = 0;
  // Two keys 30 wide, 10 apart: each gets its half of the gap and the rest beyond its far edge.
  Button* a = MakeButton("A", root, {400, 300}, {30, 40}, &left);
  Button* b = MakeButton("B", root, {440, 300}, {30, 40}, &right);
  // A wide button flush under both: they may not grow into it, nor it into them.
  Button* c = MakeButton("C", root, {380, 340}, {120, 40}, nullptr);
  UiFrame();
  // What C took from their lower edges they gain at the top.
  ExpectRect(HitOf(a)->hit, {387, 292, 48, 48}, "A");
  ExpectRect(HitOf(b)->hit, {435, 292, 48, 48}, "B");
  EXPECT_GE(HitOf(c)->hit.y, 340);
  for (const auto* x : {HitOf(a), HitOf(b), HitOf(c)})
    for (const auto* y : {HitOf(a), HitOf(b), HitOf(c)})
      if (x != y) EXPECT_FALSE(x->hit.Overlaps(y->hit)) << x->control->gameObject().Name();
  Tap({434, 320});
  Tap({436, 320});
  EXPECT_EQ(left, 1);
  EXPECT_EQ(right, 1);
  // The drawn key always takes its own taps, whatever a neighbour's area would say.
  Tap({441, 320});
  EXPECT_EQ(right, 2);
}

TEST_F(HitAreaTest, AScreenEdgeGivesItsShareToTheOtherSide) {
  Button* b = MakeButton("Edge", root, {0, 0}, {20, 20}, nullptr);
  UiFrame();
  ExpectRect(HitOf(b)->hit, {0, 0, 48, 48}, "pushed in from the corner");
}

TEST_F(HitAreaTest, AnOverlayCoversTheGrownAreaOfWhatLiesUnder) {
  int page = 0, dialog = 0;
  MakeButton("PageButton", root, {400, 300}, {30, 20}, &page);
  RectTransform* dim = Node("Dim", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  dim->gameObject().AddComponent<Image>();
  Button* ok = MakeButton("Ok", dim, {800, 300}, {30, 20}, &dialog);
  UiFrame();
  // The page's button is out of reach: not listed, and its grown area is the dim's.
  ASSERT_EQ(UiSystem::HitAreas().size(), 1u);
  EXPECT_EQ(UiSystem::HitAreas()[0].control, ok);
  Tap({395, 295});
  Tap({415, 310});
  EXPECT_EQ(page, 0);
  // The dialog's own button grows over the dim below it.
  Tap({795, 295});
  EXPECT_EQ(dialog, 1);
}

TEST_F(HitAreaTest, TheDriverNamesWhatIsTooSmallOrOverlaps) {
  MakeButton("Wide", root, {100, 100}, {200, 60}, nullptr);
  UiFrame();
  EXPECT_EQ(engine::Driver::Execute("expect hits").kind, engine::CommandResult::Kind::Ok);
  // Three keys 30 apart centre to centre: the outer ones grow outwards, the middle one cannot.
  MakeButton("K1", root, {400, 300}, {25, 25}, nullptr);
  MakeButton("K2", root, {430, 300}, {25, 25}, nullptr);
  MakeButton("K3", root, {460, 300}, {25, 25}, nullptr);
  UiFrame();
  auto r = engine::Driver::Execute("expect hits");
  EXPECT_EQ(r.kind, engine::CommandResult::Kind::ExpectFailed);
  EXPECT_NE(r.message.find("Canvas/K2 30.0x48.0"), std::string::npos) << r.message;
  for (const char* fine : {"Wide", "K1", "K3"})
    EXPECT_EQ(r.message.find(fine), std::string::npos) << fine << ": " << r.message;
  EXPECT_EQ(engine::Driver::Execute("expect hits 30").kind, engine::CommandResult::Kind::Ok);
  // Art that overlaps cannot be pulled apart: reported as such.
  MakeButton("Over", root, {110, 110}, {60, 60}, nullptr);
  UiFrame();
  r = engine::Driver::Execute("expect hits 30");
  EXPECT_NE(r.message.find("Canvas/Wide overlaps Canvas/Over"), std::string::npos) << r.message;
  auto p = engine::Driver::Execute("print hits");
  EXPECT_NE(p.output.find("Canvas/K2 hit 30.0x48.0 at 427.5,288.5 art 25.0x25.0"),
            std::string::npos)
      << p.output;
  EXPECT_EQ(engine::Driver::Execute("expect hits x").kind, engine::CommandResult::Kind::Error);
  Display::SetPixelsPerInch(0);
  EXPECT_EQ(engine::Driver::Execute("expect hits").kind, engine::CommandResult::Kind::Error);
}

TEST_F(HitAreaTest, ReadingTextIsDrawnNoSmallerThanAChildReads) {
  // At 320 per inch a dp is 2 window pixels: 14 dp is 28 pixels, 33.6 canvas units.
  Display::SetPixelsPerInch(320);
  auto label = [this](const char* name, float size, bool reading, bool autoSize, float scale) {
    RectTransform* rt =
        Node(name, root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1600, 300});
    rt->gameObject().transform().localScale = {scale, scale, 1};
    auto* t = rt->gameObject().AddComponent<engine::Text>();
    t->text = "في واحة بسكرة";
    t->fontSize = size;
    t->reading = reading;
    t->autoSize = autoSize;
    t->minSize = 10;
    t->maxSize = size;
    return t;
  };
  struct Case {
    const char* name;
    float size;
    bool reading, autoSize;
    float scale, drawnDp;
  } cases[] = {
      {"Big", 48, true, false, 1, 20},          // 48 units = 40 px = 20 dp: as it is
      {"Small", 20, true, false, 1, 14},        // raised to the floor
      {"Scaled", 30, true, false, 0.5f, 14},    // the floor holds for what the node's scale draws
      {"AutoSized", 30, true, true, 1, 14},     // shrinks no further than the floor
      {"Caption", 20, false, false, 1, 8.33f},  // not reading text: untouched
  };
  std::vector<engine::Text*> texts;
  for (const auto& c : cases)
    texts.push_back(label(c.name, c.size, c.reading, c.autoSize, c.scale));
  engine::UiBatch batch;
  UiSystem::Build(batch);
  for (size_t i = 0; i < texts.size(); ++i)
    EXPECT_NEAR(Display::ToDp(texts[i]->DrawnPixelSize()), cases[i].drawnDp, 0.05f)
        << cases[i].name;
  // Where the screen's size is unknown, every label keeps its own size.
  Display::SetPixelsPerInch(0);
  batch.Clear();
  UiSystem::Build(batch);
  EXPECT_NEAR(texts[1]->DrawnPixelSize(), 20 * 1600.0f / 1920.0f, 0.05f);
}

TEST(DisplayTest, DensityFromTheDiagonalAndRefusedNonsense) {
  EXPECT_NEAR(Display::PixelsPerInchFor({2340, 1080}, 6), 429.5f, 0.1f);
  struct Case {
    float ppi, stored;
  } cases[] = {{430, 430}, {0, 0}, {-5, 0}, {NAN, 0}, {INFINITY, 0}};
  for (const auto& c : cases) {
    Display::SetPixelsPerInch(c.ppi);
    EXPECT_EQ(Display::PixelsPerInch(), c.stored) << c.ppi;
  }
  Display::SetWindowUnitsPerCssPixel(2.625f);
  EXPECT_FLOAT_EQ(Display::PixelsPerDp(), 2.625f);
  // A phone's screen is under 600 dp on its shorter side; a tablet's is not.
  struct Screen {
    engine::Vector2 size;
    float inches;
    bool phone;
  } screens[] = {{{2340, 1080}, 6, true}, {{2048, 1536}, 9.7f, false}, {{1600, 900}, 27, false}};
  for (const auto& sc : screens) {
    Display::SetPixelsPerInch(Display::PixelsPerInchFor(sc.size, sc.inches));
    EXPECT_EQ(Display::PhoneSized(sc.size), sc.phone) << sc.size.x << "x" << sc.size.y;
  }
  Display::SetPixelsPerInch(0);
  EXPECT_FALSE(Display::PhoneSized({2340, 1080}));
  // The platform's figure fills in while none was given, and never overrides a given one.
  Display::SetPlatformPixelsPerInch(96);
  EXPECT_EQ(Display::PixelsPerInch(), 96);
  Display::SetWindowUnitsPerCssPixel(2);
  Display::SetPlatformPixelsPerInch(96);
  EXPECT_EQ(Display::PixelsPerInch(), 320);
  Display::SetPixelsPerInch(0);
  Display::SetPlatformPixelsPerInch(96);
  EXPECT_EQ(Display::PixelsPerInch(), 96);
  EXPECT_EQ(Display::PixelsPerInchFor({100, 100}, 0), 0);
  Display::SetPixelsPerInch(0);
}

}  // namespace
}  // namespace kadiro::test
