// A screen of Arabic labels shapes its texts once: a second frame with the same texts shapes
// nothing, and only what changed (a text, or the window and so the pixel size) is shaped again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/text/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiTestSupport.h"

namespace kadiro::test {
namespace {
using engine::Font;
using engine::Text;

class TextShapingTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto regular = Font::Load("Fonts/NotoSansArabic-Regular");
    auto bold = Font::Load("Fonts/NotoSansArabic-Bold");
    ASSERT_TRUE(regular && bold);
    // Texts of their own, so an earlier test's cached layouts do not hide any shaping here.
    for (int i = 0; i < 30; ++i) {
      auto* rt = Node("Label", root, {0, 1}, {0, 1}, {0, 1},
                      {20.0f + 620 * (i % 3), -30.0f - 100 * (i / 3)}, {600, 90});
      Text* t = rt->gameObject().AddComponent<Text>();
      t->font = i % 2 ? bold : regular;
      t->fontSize = 34;
      t->text = "سطر رقم " + std::to_string(i + 1) + " من شاشة التجربة";
      labels.push_back(t);
    }
  }
  // Shapings done by drawing one frame of the screen.
  std::uint64_t ShapesForAFrame() {
    auto before = Font::ShapeCount();
    batch.Clear();
    engine::UiSystem::Build(batch);
    return Font::ShapeCount() - before;
  }
  std::vector<Text*> labels;
  engine::UiBatch batch;
};

TEST_F(TextShapingTest, ASecondFrameWithTheSameTextsShapesNothing) {
  EXPECT_GE(ShapesForAFrame(), 30u);  // every label, at least once
  const int triangles = batch.TriangleCount();
  EXPECT_GT(triangles, 30 * 2 * 5);  // glyph quads of thirty lines
  EXPECT_EQ(ShapesForAFrame(), 0u);
  EXPECT_EQ(batch.TriangleCount(), triangles);  // and it is drawn all the same

  // One label changes: it alone is shaped again, the next frame shapes nothing.
  labels[7]->text = "نص جديد للسطر الثامن";
  std::uint64_t changed = ShapesForAFrame();
  EXPECT_GE(changed, 1u);
  EXPECT_LE(changed, 3u);  // measured and laid out, never the whole screen
  EXPECT_EQ(ShapesForAFrame(), 0u);

  // Back to an earlier text: the font's cache still has it.
  labels[7]->text = "سطر رقم 8 من شاشة التجربة";
  EXPECT_EQ(ShapesForAFrame(), 0u);

  // Another window size is another pixel size: every label is shaped for it, once.
  engine::UiSystem::SetScreenSize({1280, 720});
  EXPECT_GE(ShapesForAFrame(), 30u);
  EXPECT_EQ(ShapesForAFrame(), 0u);
}

}  // namespace
}  // namespace kadiro::test
