// Labels laid out without kerning: shaped from a view of the font whose kerning feature is
// renamed, which must give exactly what raqm's own "-kern" feature gives (that feature leaks
// in raqm 0.7, so the game no longer uses it).
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <raqm.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/text/Font.h"
#include "engine/text/Utf8.h"
#include "support/Fixtures.h"

namespace kadiro::test {
namespace {

using engine::Font;
using engine::TextDirection;

float Advance(const std::vector<Font::ShapedGlyph>& glyphs) {
  float sum = 0;
  for (const auto& g : glyphs) sum += g.xAdvance;
  return sum;
}

// What the library's feature makes of `text` on a face of the same file: the reference.
std::vector<Font::ShapedGlyph> ShapeWithTheFeature(FT_Face face, const std::string& text,
                                                   TextDirection dir) {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_disable();  // raqm 0.7 never frees the feature list; this reference path alone uses it
#endif
  FT_Set_Char_Size(face, 0, 40 * 64, 72, 72);
  raqm_t* rq = raqm_create();
  raqm_set_text_utf8(rq, text.data(), text.size());
  raqm_set_freetype_face(rq, face);
  raqm_set_par_direction(
      rq, dir == TextDirection::RightToLeft ? RAQM_DIRECTION_RTL : RAQM_DIRECTION_LTR);
  raqm_set_freetype_load_flags(rq, FT_LOAD_NO_HINTING);
  if (dir == TextDirection::RightToLeft) raqm_set_language(rq, "ar", 0, text.size());
  raqm_add_font_feature(rq, "-kern", -1);
  std::vector<Font::ShapedGlyph> out;
  size_t count = 0;
  raqm_glyph_t* g = raqm_layout(rq) ? raqm_get_glyphs(rq, &count) : nullptr;
  for (size_t i = 0; g && i < count; ++i)
    out.push_back({g[i].index, g[i].cluster, g[i].x_advance / 64.0f, g[i].y_advance / 64.0f,
                   g[i].x_offset / 64.0f, g[i].y_offset / 64.0f, 0});
  raqm_destroy(rq);
#if defined(__SANITIZE_ADDRESS__)
  __lsan_enable();
#endif
  return out;
}

void CollectStrings(const nlohmann::json& j, std::vector<std::string>& out) {
  if (j.is_string()) out.push_back(j.get<std::string>());
  for (const auto& child : j)
    if (j.is_structured()) CollectStrings(child, out);
}

class KerningTest : public EngineTest {};

// Pairs a Latin face kerns: with kerning on some pair closes up, with it off each pair is as
// wide as its two letters shaped apart, in the font itself and as the Arabic face's fallback.
TEST_F(KerningTest, WithoutKerningAPairIsAsWideAsItsLettersApart) {
  auto latin = Font::Load("Fonts/NotoSans-Regular");
  auto arabic = Font::Load("Fonts/NotoSansArabic-Regular");
  ASSERT_TRUE(latin && arabic);
  for (const auto& font : {latin, arabic}) {
    SCOPED_TRACE(font->Name());
    bool someKerned = false;
    for (std::string pair : {"AV", "To", "Ty", "LT", "Wa", "Yo"}) {
      const auto dir = TextDirection::LeftToRight;
      const float apart = Advance(font->Shape(pair.substr(0, 1), 40, dir, false)) +
                          Advance(font->Shape(pair.substr(1), 40, dir, false));
      EXPECT_FLOAT_EQ(Advance(font->Shape(pair, 40, dir, false)), apart) << pair;
      someKerned = someKerned || Advance(font->Shape(pair, 40, dir, true)) < apart - 0.5f;
    }
    EXPECT_TRUE(someKerned);
  }
}

// Every text of the shipped content, in both Arabic faces, shaped without kerning, glyph for
// glyph as the library's feature shapes it (texts with a character the face lacks go to the
// fallbacks, which the reference does not do, and are left out).
TEST_F(KerningTest, WithoutKerningTheContentShapesAsTheLibraryFeatureShapesIt) {
  std::vector<std::string> texts{"Kadiro: AVATAR, Today, Wavy Lettering", "To 12 + 7 = 19"};
  for (const char* file : {"/Content/ui_ar.json", "/Content/kadiro_content.json"}) {
    std::ifstream in(std::string(KADIRO_ASSETS_DIR) + file);
    ASSERT_TRUE(in) << file;
    CollectStrings(nlohmann::json::parse(in), texts);
  }
  FT_Library lib = nullptr;
  ASSERT_EQ(FT_Init_FreeType(&lib), 0);
  size_t compared = 0;
  for (const char* name : {"NotoSansArabic-Regular", "NotoSansArabic-Bold", "NotoSans-Regular"}) {
    SCOPED_TRACE(name);
    auto font = Font::Load(std::string("Fonts/") + name);
    ASSERT_TRUE(font);
    font->SetFallbacks({});
    FT_Face face = nullptr;
    ASSERT_EQ(FT_New_Face(lib, (std::string(KADIRO_ASSETS_DIR) + "/Fonts/" + name + ".ttf").c_str(),
                          0, &face),
              0);
    for (const auto& text : texts) {
      bool covered = !text.empty();
      for (size_t i = 0; i < text.size() && covered;) {
        char32_t cp = engine::utf8::Next(text, i);
        covered = cp == ' ' || cp == '\n' || FT_Get_Char_Index(face, cp) != 0;
      }
      if (!covered) continue;
      for (auto dir : {TextDirection::RightToLeft, TextDirection::LeftToRight}) {
        const auto want = ShapeWithTheFeature(face, text, dir);
        const auto got = font->Shape(text, 40, dir, false);
        ASSERT_EQ(got.size(), want.size()) << text;
        for (size_t i = 0; i < got.size(); ++i) {
          ASSERT_EQ(got[i].glyph, want[i].glyph) << text << " glyph " << i;
          ASSERT_EQ(got[i].cluster, want[i].cluster) << text << " glyph " << i;
          ASSERT_EQ(got[i].xAdvance, want[i].xAdvance) << text << " glyph " << i;
          ASSERT_EQ(got[i].xOffset, want[i].xOffset) << text << " glyph " << i;
          ASSERT_EQ(got[i].yOffset, want[i].yOffset) << text << " glyph " << i;
        }
      }
      ++compared;
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(lib);
  EXPECT_GT(compared, 200u);  // the content's texts were really read and compared
}

}  // namespace
}  // namespace kadiro::test
