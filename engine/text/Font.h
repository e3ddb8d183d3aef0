#pragma once
// A font face (FreeType) with shaping and bidi by raqm (HarfBuzz + FriBidi).
//
//   auto font = engine::Font::Load("Fonts/NotoSansArabic-Bold");
//   engine::TextSettings s;  s.size = 40; s.width = 600; s.height = 80;   // right, RTL
//   auto layout = font->Layout("مرحبا بك في بسكرة", s);   // cached: same inputs, same layout
//   engine::DrawText(*engine::Renderer::Current(), *layout, {x, y}, color);
//
// Layouts are cached per (text, settings) on the font, so a label that does not change costs
// a hash lookup per frame and allocates nothing. Glyph pictures are rendered once into the
// font's atlas texture (grey levels into alpha, white colour), keyed by glyph and pixel size.
//
// Wrapping: raqm 0.7 breaks no lines, so a paragraph is shaped once to measure its words,
// broken at spaces (in logical order) to fit the width, and each line is shaped again on its
// own. Arabic never joins across a space, so the breaks change no letter forms. A line
// feed ("\n") always breaks.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/text/TextLayout.h"

struct FT_FaceRec_;

namespace engine {

class Texture;
class Renderer;

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // A font asset by path without extension ("Fonts/NotoSansArabic-Regular"; ".ttf", ".otf"),
  // loaded once and shared. Null, with one log line, when missing or unreadable.
  static std::shared_ptr<Font> Load(std::string_view path);
  static std::shared_ptr<Font> FromMemory(std::string bytes, std::string name);

  const std::string& Name() const { return _name; }

  // Metrics at an em size in pixels.
  float Ascender(float size) const;
  float Descender(float size) const;  // negative: below the baseline
  float LineHeight(float size) const;

  // The cached layout of `text` (UTF-8) with these settings; never null (empty text gives
  // an empty layout).
  std::shared_ptr<const TextLayout> Layout(std::string_view text, const TextSettings& settings);
  // A fresh layout, not cached.
  TextLayout LayoutUncached(std::string_view text, const TextSettings& settings);

  // One line shaped as it will be drawn: glyphs in visual order (left to right on screen),
  // advances and offsets in pixels, clusters as UTF-8 byte offsets into `text`.
  struct ShapedGlyph {
    std::uint32_t glyph = 0;
    std::uint32_t cluster = 0;
    float xAdvance = 0, yAdvance = 0, xOffset = 0, yOffset = 0;
    std::uint8_t face = 0;  // 0: this font; k: its k-th fallback
  };
  std::vector<ShapedGlyph> Shape(std::string_view text, float size, TextDirection direction,
                                 bool kerning = true);
  // The glyph of a character alone (0 when the font lacks it).
  std::uint32_t GlyphIndex(char32_t codepoint) const;

  // Fallbacks draw what the font lacks (the Arabic face has no Latin letters, "+", "×", "÷",
  // "=", "−" or "⌫"): for each character missing here, the first fallback that has it.
  // By default a font takes the fonts named by SetDefaultFallbacks (bold ones for a bold face),
  // loaded the first time a character needs them.
  static void SetDefaultFallbacks(std::vector<std::string> regular, std::vector<std::string> bold);
  void SetFallbacks(std::vector<std::shared_ptr<Font>> fallbacks);
  const std::vector<std::shared_ptr<Font>>& Fallbacks();
  bool IsBold() const;

  // Shapings done by every font since start (a label that does not change adds none).
  static std::uint64_t ShapeCount();

  // The atlas of this font's glyphs (alpha in the alpha channel, white RGB): one page shared by
  // every font, so its generation changes for all fonts at once when it is rebuilt.
  Texture& Atlas() const { return *_atlas; }
  std::uint64_t AtlasGeneration() const;
  // The glyph page and the texture coordinate of an opaque white spot in it: a flat colour
  // drawn from there joins the words' draw call (colour times white is the colour).
  static const Texture* WhiteTexel(Vector2& uv);
  // Counts the times the page grew or was rebuilt: texture coordinates into it computed before
  // a change point at the wrong pixels (a screen built across one is built again).
  static std::uint64_t PageChanges();
  // A small picture (UI kit pieces, icons) copied into the page once, so panels, icons and
  // words draw from one texture: answers the page and the picture's pixel rectangle there (top-
  // left origin), or null when it is too large or there is no room. PageUv turns the picture's
  // own texture coordinate (clamped to it, as its own texture would be) into the page's.
  static const Texture* PlacePicture(const std::shared_ptr<Texture>& picture, Rect& at);
  static Vector2 PageUv(const Rect& at, Vector2 uv);
  size_t CachedLayoutCount() const { return _cache.size(); }
  void ClearLayoutCache();
  // Most layouts kept; the least recently used go first beyond it.
  static constexpr size_t kLayoutCacheCapacity = 2048;

  // For the atlas: rasterises a glyph at an integer pixel size (once) and answers where it is.
  struct AtlasGlyph {
    Rect atlas;           // atlas pixels, top-left origin; empty for blank glyphs
    float left = 0;       // bitmap offset from the pen position, pixels
    float top = 0;        // bitmap top above the baseline, pixels
    bool valid = false;
  };
  // `face` as in ShapedGlyph.
  const AtlasGlyph& RasterGlyph(std::uint8_t face, std::uint32_t glyph, int pixelSize);

 private:
  Font() = default;
  struct Impl;
  FT_FaceRec_* UnkernedFace();
  struct Page;
  static Page& SharedPage();
  static void ClearPage(Page& page);
  static bool PageSpace(Page& page, int w, int h, int& x0, int& y0);
  struct CacheKey {
    std::string text;
    TextSettings settings;
  };
  struct CacheKeyView {
    std::string_view text;
    const TextSettings* settings;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(const CacheKey& k) const { return Hash(k.text, k.settings); }
    size_t operator()(const CacheKeyView& k) const { return Hash(k.text, *k.settings); }
    static size_t Hash(std::string_view text, const TextSettings& s);
  };
  struct KeyEq {
    using is_transparent = void;
    bool operator()(const CacheKey& a, const CacheKey& b) const {
      return a.text == b.text && a.settings == b.settings;
    }
    bool operator()(const CacheKeyView& a, const CacheKey& b) const {
      return a.text == b.text && *a.settings == b.settings;
    }
    bool operator()(const CacheKey& a, const CacheKeyView& b) const { return b.text == a.text && *b.settings == a.settings; }
  };
  struct CacheEntry {
    std::shared_ptr<TextLayout> layout;
    std::uint64_t lastUse = 0;
  };

  void LayoutInto(std::string_view text, const TextSettings& settings, TextLayout& out);
  bool LayoutAtSize(std::string_view text, const TextSettings& settings, float size,
                    TextLayout& out);
  void ResetAtlas();

  std::string _name;
  std::string _bytes;
  std::unique_ptr<Impl> _impl;
  std::shared_ptr<Texture> _atlas;
  std::unordered_map<CacheKey, CacheEntry, KeyHash, KeyEq> _cache;
  std::uint64_t _useClock = 0;
  std::vector<std::shared_ptr<Font>> _fallbacks;
  bool _fallbacksResolved = false;
};

// Scene fields name a font by its asset path ("Fonts/NotoSansArabic-Bold").
template <>
struct FieldTraits<std::shared_ptr<Font>> {
  static nlohmann::json Save(const std::shared_ptr<Font>& f);
  static bool Load(const nlohmann::json& j, std::shared_ptr<Font>& f, FieldContext&);
};

// Draws a layout with its top-left box corner at `origin` (output pixels), tinted `color`
// (the glyphs are white, so this is their colour). `scale` shrinks or grows it about origin.
void DrawText(Renderer& renderer, const TextLayout& layout, Vector2 origin, Color color,
              float scale = 1);

}  // namespace engine
