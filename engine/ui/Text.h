#pragma once
// A text label on a UI node: Arabic shaped right to left, or plain left to right for numbers
// and formulas; aligned right, left or centred, vertically on the line boxes or on the drawn
// glyphs; wrapped at the node's width or on one line; optionally auto-sized between two sizes.
//
// The label keeps the layout it last asked its font for and asks again only when one of its
// inputs changes (text, font, size, box, settings) or the font's atlas was rebuilt, so an
// unchanged screen shapes nothing.
#include <memory>
#include <string>

#include "engine/text/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Text final : public Graphic {
 public:
  enum class Align {
    Right,          // right, centred on the line boxes
    Center,         // centred both ways
    Left,           // left, centred on the line boxes
    RightOnMidline  // right, centred on the drawn glyphs
  };

  std::string text;
  std::shared_ptr<Font> font;
  // Scenes name the font by its asset path ("Fonts/NotoSansArabic-Bold"); it is loaded when
  // first needed, unless code set `font`.
  std::string fontPath;
  float fontSize = 36;
  Align alignment = Align::Right;
  bool rightToLeft = true;  // Arabic shaping; false: plain left to right
  bool wrap = true;
  bool autoSize = false;
  float minSize = 10;
  float maxSize = 72;
  bool kerning = true;  // font layout features (kerning, ligatures); joining always applies
  // Text a child reads (a story, a hint): where the screen's size is known it is drawn no
  // smaller than Display::MinReadingDp, an auto-sized one shrinking no further than that.
  bool reading = false;
  float lineSpacing = 1;  // multiplies the font's line height

  Text() { raycastTarget = false; }

  void VisitFields(FieldVisitor& v) override {
    Graphic::VisitFields(v);
    v.Field("text", text);
    v.Field("font", fontPath);
    v.Field("fontSize", fontSize);
    v.Field("alignment", alignment);
    v.Field("rightToLeft", rightToLeft);
    v.Field("wrap", wrap);
    v.Field("autoSize", autoSize);
    v.Field("minSize", minSize);
    v.Field("maxSize", maxSize);
    v.Field("kerning", kerning);
    v.Field("reading", reading);
    v.Field("lineSpacing", lineSpacing);
  }

  // The layout for the node's current rectangle at `pixelsPerUnit` window pixels per canvas
  // unit (null without a font). Shaped in window pixels, so glyphs are sharp at any scale.
  const TextLayout* LayoutFor(float pixelsPerUnit);
  // The natural size in canvas units (widest line, all lines), for layout groups.
  Vector2 PreferredSize();
  // What PreferredSize depends on (text, font, size, shaping), so a change of colour or
  // alignment does not lay its list out again.
  void HashSizeInputs(FieldHasher& h) const;
  // The drawn glyphs' bounds in window pixels as last drawn (empty before the first draw).
  const Rect& InkPixels() const { return _ink; }
  // The size its glyphs were last drawn at in window pixels (after auto-size and the node's
  // scale); 0 before the first draw.
  float DrawnPixelSize() const { return _drawnSize; }

  void Draw(UiBatch& batch, const UiDrawState& state) override;

  // The font every label without one uses (the first Arabic-capable font loaded).
  static std::shared_ptr<Font> DefaultFont();

 private:
  TextSettings SettingsFor(float width, float height, float pixelsPerUnit) const;
  // The smallest size a reading text is shaped at, in the layout's pixels (0: none).
  float ReadingFloor(float pixelsPerUnit) const;
  std::shared_ptr<const TextLayout> _layout;
  std::string _layoutText;
  TextSettings _layoutSettings;
  const Font* _layoutFont = nullptr;
  std::uint64_t _layoutAtlas = 0;
  Rect _ink;
  float _drawnSize = 0;
};

}  // namespace engine
