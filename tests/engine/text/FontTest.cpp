// Arabic shaping, bidi, wrapping, alignment and the layout cache, on the shipped Noto fonts.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/io/Resources.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"
#include "support/Fixtures.h"

namespace kadiro::test {
namespace {

using engine::Font;
using engine::HorizontalAlign;
using engine::TextDirection;
using engine::TextLayout;
using engine::TextSettings;
using engine::VerticalAlign;

class FontTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    font = Font::Load("Fonts/NotoSansArabic-Regular");
    ASSERT_TRUE(font);
  }
  // The UTF-8 byte offset of each code point of `s`.
  static std::vector<std::uint32_t> CodePointOffsets(const std::string& s) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t i = 0; i < s.size(); ++i)
      if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) out.push_back(i);
    return out;
  }
  std::shared_ptr<Font> font;
};

TEST_F(FontTest, BothShippedFontsLoadAndAMissingOneIsLoggedOnce) {
  EXPECT_TRUE(Font::Load("Fonts/NotoSansArabic-Bold"));
  EXPECT_FALSE(Font::Load("Fonts/NoSuchFont"));
  EXPECT_FALSE(Font::Load("Fonts/NoSuchFont"));
  EXPECT_EQ(engine::Log::Count(engine::LogLevel::Error, "[Text] Missing or unreadable font Fonts/NoSuchFont"), 1);
}

// "بسكرة": ba joins forward (initial), sin and kaf join both ways (medial), ra joins only
// backwards (final) and so ta marbuta after it stands alone (isolated).
TEST_F(FontTest, ArabicLettersTakeTheirJoinedForms) {
  const std::string word = "بسكرة";
  auto shaped = font->Shape(word, 40, TextDirection::RightToLeft);
  ASSERT_EQ(shaped.size(), 5u);
  auto offsets = CodePointOffsets(word);
  struct Case {
    int letter;
    bool joined;  // expected to differ from the letter shaped alone
  } cases[] = {{0, true}, {1, true}, {2, true}, {3, true}, {4, false}};
  for (auto c : cases) {
    std::uint32_t off = offsets[c.letter];
    std::string alone = word.substr(off, (c.letter + 1 < 5 ? offsets[c.letter + 1] : word.size()) - off);
    auto single = font->Shape(alone, 40, TextDirection::RightToLeft);
    ASSERT_EQ(single.size(), 1u);
    auto it = std::find_if(shaped.begin(), shaped.end(), [&](auto& g) { return g.cluster == off; });
    ASSERT_NE(it, shaped.end()) << "letter " << c.letter;
    EXPECT_EQ(it->glyph != single[0].glyph, c.joined) << "letter " << c.letter;
    EXPECT_NE(single[0].glyph, 0u) << "no glyph for letter " << c.letter;
  }
}

TEST_F(FontTest, ArabicGlyphsComeInVisualOrderRightToLeft) {
  auto shaped = font->Shape("بسكرة", 40, TextDirection::RightToLeft);
  ASSERT_EQ(shaped.size(), 5u);
  // Visual order runs left to right on screen, so the first logical letter comes last.
  for (size_t i = 1; i < shaped.size(); ++i) EXPECT_GT(shaped[i - 1].cluster, shaped[i].cluster);
  EXPECT_EQ(shaped.back().cluster, 0u);
}

TEST_F(FontTest, LatinDigitsInsideArabicReadLeftToRight) {
  struct Case {
    std::string text;
    std::string number;
  } cases[] = {
      {"مرحبا 125 بك", "125"},
      {"في بسكرة 12 × 4 = ؟", "12"},
      {"العدد 2024", "2024"},
  };
  for (const auto& c : cases) {
    auto shaped = font->Shape(c.text, 40, TextDirection::RightToLeft);
    std::uint32_t start = static_cast<std::uint32_t>(c.text.find(c.number));
    std::vector<std::uint32_t> digitClusters;
    for (auto& g : shaped)
      if (g.cluster >= start && g.cluster < start + c.number.size()) digitClusters.push_back(g.cluster);
    ASSERT_EQ(digitClusters.size(), c.number.size()) << c.text;
    EXPECT_TRUE(std::is_sorted(digitClusters.begin(), digitClusters.end())) << c.text;
    // ... while the paragraph still reads right to left: its first letter is the rightmost glyph.
    EXPECT_EQ(shaped.back().cluster, 0u) << c.text;
  }
}

TEST_F(FontTest, PlainLeftToRightKeepsLogicalOrder) {
  const std::string formula = "12 × 4 = 48";
  auto shaped = font->Shape(formula, 40, TextDirection::LeftToRight);
  ASSERT_FALSE(shaped.empty());
  for (size_t i = 1; i < shaped.size(); ++i) EXPECT_LT(shaped[i - 1].cluster, shaped[i].cluster);
  for (auto& g : shaped) EXPECT_NE(g.glyph, 0u) << "missing glyph at byte " << g.cluster;
}

// The Arabic face has digits but none of the operators, Latin letters or the erase key: they
// come from the fallback faces instead of drawing as empty boxes.
TEST_F(FontTest, CharactersTheArabicFaceLacksComeFromFallbacks) {
  for (std::string s : {"+", "−", "×", "÷", "=", "⌫", "A", "%"}) {
    auto shaped = font->Shape("٣ " + s + " 4", 40, TextDirection::LeftToRight);
    auto it = std::find_if(shaped.begin(), shaped.end(), [](auto& g) { return g.cluster == 3; });
    ASSERT_NE(it, shaped.end()) << s;
    EXPECT_NE(it->glyph, 0u) << s;
    EXPECT_NE(it->face, 0) << s;
  }
  // Arabic letters and digits stay in the Arabic face.
  for (auto& g : font->Shape("بسكرة 12", 40, TextDirection::RightToLeft)) EXPECT_EQ(g.face, 0);
  auto bold = Font::Load("Fonts/NotoSansArabic-Bold");
  ASSERT_TRUE(bold->IsBold());
  ASSERT_FALSE(bold->Fallbacks().empty());
  EXPECT_TRUE(bold->Fallbacks()[0]->IsBold());
}

// Every face draws into one glyph page: a fallback face lends its glyphs there and never makes
// a page of its own (megabytes, and as much again in the GPU's memory).
TEST_F(FontTest, AFallbackFaceNeedsNoAtlasOfItsOwn) {
  engine::Resources::ClearCache();
  auto arabic = Font::Load("Fonts/NotoSansArabic-Regular");
  ASSERT_TRUE(arabic);
  TextSettings s;
  s.size = 40;
  auto layout = arabic->Layout("بسكرة A + 4", s);
  ASSERT_TRUE(layout);
  EXPECT_FALSE(layout->quads.empty());
  ASSERT_FALSE(arabic->Fallbacks().empty());
  for (const auto& fallback : arabic->Fallbacks())
    EXPECT_EQ(&fallback->Atlas(), &arabic->Atlas()) << fallback->Name();
  auto bold = Font::Load("Fonts/NotoSansArabic-Bold");
  ASSERT_TRUE(bold);
  EXPECT_EQ(&bold->Atlas(), &arabic->Atlas());
}

TEST_F(FontTest, WrappingBreaksOnlyAtSpaces) {
  const std::string text = "كان أحمد يبيع التمر في سوق بسكرة الكبير كل صباح مع أبيه";
  for (float width : {120.0f, 200.0f, 333.0f, 600.0f}) {
    TextSettings s;
    s.size = 30;
    s.width = width;
    TextLayout l = font->LayoutUncached(text, s);
    ASSERT_FALSE(l.lines.empty());
    std::string joined;
    for (size_t i = 0; i < l.lines.size(); ++i) {
      const auto& line = l.lines[i];
      EXPECT_LE(line.width, width + 0.5f) << "width " << width << " line " << i;
      // Each line starts at the text's start or just after a space, and ends at its end or
      // just before one.
      if (line.byteStart > 0) EXPECT_EQ(text[line.byteStart - 1], ' ');
      if (line.byteEnd < text.size()) EXPECT_EQ(text[line.byteEnd], ' ');
      if (!joined.empty()) joined += ' ';
      joined += text.substr(line.byteStart, line.byteEnd - line.byteStart);
    }
    EXPECT_EQ(joined, text) << "width " << width;
    EXPECT_FALSE(l.overflows);
  }
}

// Wrapping shapes each line as a piece of its paragraph; the piece must be shaped alone, not
// with the text that follows it in memory.
TEST_F(FontTest, APieceOfALongerTextIsShapedAlone) {
  const std::string text = "في واحة بسكرة قطفت سلمى 35 تمرة من النخلة الأولى، و24 تمرة من النخلة الثانية";
  for (size_t cut : {size_t{8}, size_t{72}, text.rfind(' ')}) {
    std::string_view piece = std::string_view(text).substr(0, cut);
    auto shaped = font->Shape(piece, 30, TextDirection::RightToLeft);
    auto alone = font->Shape(std::string(piece), 30, TextDirection::RightToLeft);
    ASSERT_EQ(shaped.size(), alone.size()) << "cut at " << cut;
    for (size_t i = 0; i < shaped.size(); ++i) {
      EXPECT_LT(shaped[i].cluster, cut) << "cut at " << cut;
      EXPECT_EQ(shaped[i].glyph, alone[i].glyph) << "cut at " << cut;
    }
  }
}

TEST_F(FontTest, AWordWiderThanTheBoxStaysWholeAndOverflows) {
  TextSettings s;
  s.size = 40;
  s.width = 30;
  TextLayout l = font->LayoutUncached("بسكرة", s);
  ASSERT_EQ(l.lines.size(), 1u);
  EXPECT_TRUE(l.overflows);
}

TEST_F(FontTest, LineFeedsAlwaysBreak) {
  TextSettings s;
  s.size = 30;
  TextLayout l = font->LayoutUncached("سطر أول\nسطر ثان\n3", s);
  ASSERT_EQ(l.lines.size(), 3u);
  EXPECT_NEAR(l.lines[1].baseline - l.lines[0].baseline, l.lineHeight, 0.01f);
}

TEST_F(FontTest, AlignmentPlacesLinesInTheBox) {
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
  } cases[] = {{HorizontalAlign::Right, VerticalAlign::Middle}, {HorizontalAlign::Left, VerticalAlign::Top},
               {HorizontalAlign::Center, VerticalAlign::Bottom}, {HorizontalAlign::Right, VerticalAlign::InkMiddle}};
  for (auto c : cases) {
    TextSettings s;
    s.size = 32;
    s.width = 400;
    s.height = 120;
    s.align = c.h;
    s.valign = c.v;
    TextLayout l = font->LayoutUncached("مرحبا بك", s);
    ASSERT_EQ(l.lines.size(), 1u);
    const auto& line = l.lines[0];
    float expectedLeft = c.h == HorizontalAlign::Left ? 0 : c.h == HorizontalAlign::Right ? 400 - line.width : (400 - line.width) / 2;
    EXPECT_NEAR(line.left, expectedLeft, 0.01f);
    float blockTop = line.top, blockBottom = line.top + l.lineHeight;
    switch (c.v) {
      case VerticalAlign::Top: EXPECT_NEAR(blockTop, 0, 0.01f); break;
      case VerticalAlign::Bottom: EXPECT_NEAR(blockBottom, 120, 0.01f); break;
      case VerticalAlign::Middle: EXPECT_NEAR((blockTop + blockBottom) / 2, 60, 0.01f); break;
      case VerticalAlign::InkMiddle: EXPECT_NEAR(l.inkBounds.Center().y, 60, 0.51f); break;
    }
    // The drawn glyphs lie within the line's horizontal extent.
    EXPECT_GE(l.inkBounds.x, line.left - 4);
    EXPECT_LE(l.inkBounds.xMax(), line.left + line.width + 4);
  }
}

TEST_F(FontTest, AutoSizePicksTheLargestSizeThatFits) {
  TextSettings s;
  s.width = 300;
  s.height = 90;
  s.autoSize = true;
  s.minSize = 10;
  s.maxSize = 80;
  const std::string text = "كان أحمد يبيع التمر في سوق بسكرة الكبير";
  TextLayout l = font->LayoutUncached(text, s);
  EXPECT_FALSE(l.overflows);
  EXPECT_GE(l.size, 10);
  EXPECT_LT(l.size, 80);
  TextSettings bigger = s;
  bigger.autoSize = false;
  bigger.size = l.size + 1;
  EXPECT_TRUE(font->LayoutUncached(text, bigger).overflows);
  // A short word in a big box takes the maximum.
  s.height = 400;
  EXPECT_EQ(font->LayoutUncached("نعم", s).size, 80);
}

TEST_F(FontTest, TheCacheAnswersTheSameLayoutWithoutShapingAgain) {
  TextSettings s;
  s.size = 36;
  s.width = 250;
  const std::string text = "مرحبا بك في بسكرة الجميلة يا صديقي";
  auto first = font->Layout(text, s);
  auto before = Font::ShapeCount();
  for (int frame = 0; frame < 10; ++frame) EXPECT_EQ(font->Layout(text, s), first);
  EXPECT_EQ(Font::ShapeCount(), before);
  // Any change of text, size or width lays out again.
  auto other = font->Layout(text + "!", s);
  EXPECT_NE(other, first);
  EXPECT_GT(Font::ShapeCount(), before);
  s.size = 37;
  auto before2 = Font::ShapeCount();
  EXPECT_NE(font->Layout(text, s), first);
  EXPECT_GT(Font::ShapeCount(), before2);
}

TEST_F(FontTest, GlyphsAreRenderedIntoTheAtlasOnce) {
  TextSettings s;
  s.size = 44;
  TextLayout a = font->LayoutUncached("بسكرة", s);
  ASSERT_EQ(a.quads.size(), 5u);
  // Every quad points at ink: some pixel of its atlas rectangle is not transparent.
  for (const auto& q : a.quads) {
    bool ink = false;
    for (int y = static_cast<int>(q.atlas.y); y < static_cast<int>(q.atlas.yMax()) && !ink; ++y)
      for (int x = static_cast<int>(q.atlas.x); x < static_cast<int>(q.atlas.xMax()) && !ink; ++x)
        ink = font->Atlas().RawRowsTopDown()[(static_cast<size_t>(y) * font->Atlas().Width() + x) * 4 + 3] > 0;
    EXPECT_TRUE(ink) << "glyph " << q.glyph;
  }
  TextLayout b = font->LayoutUncached("بسكرة", s);
  for (size_t i = 0; i < a.quads.size(); ++i) EXPECT_EQ(a.quads[i].atlas, b.quads[i].atlas);
}

}  // namespace
}  // namespace kadiro::test
