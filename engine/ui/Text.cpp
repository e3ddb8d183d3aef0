/*
 * Turns a label's fields into shaping settings, has the font lay the text out in window pixels,
 * and adds the glyphs to the frame's batch as textured rectangles. Draw goes through LayoutFor,
 * which reuses the stored layout while its inputs match; PreferredSize builds a separate one and
 * leaves that store alone. Both take their settings from SettingsFor, so the reading floor counts
 * in measuring as well as drawing. LayoutFor reads the node's resolved rectangle, so the layout
 * pass has to run first.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/app/Display.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"

namespace engine {

std::shared_ptr<Font> Text::DefaultFont() {
  // The weak pointer keeps no font alive: once the last owner lets go, the next call loads it
  // again.
  static std::weak_ptr<Font> cached;
  if (auto f = cached.lock()) return f;
  auto f = Font::Load("Fonts/NotoSansArabic-Regular");
  cached = f;
  return f;
}

TextSettings Text::SettingsFor(float width, float height, float ppu) const {
  TextSettings s;
  s.size = fontSize * ppu;
  s.width = width * ppu;
  s.height = height * ppu;
  switch (alignment) {
    case Align::Right: s.align = HorizontalAlign::Right; s.valign = VerticalAlign::Middle; break;
    case Align::Center: s.align = HorizontalAlign::Center; s.valign = VerticalAlign::Middle; break;
    case Align::Left: s.align = HorizontalAlign::Left; s.valign = VerticalAlign::Middle; break;
    case Align::RightOnMidline:
      s.align = HorizontalAlign::Right;
      s.valign = VerticalAlign::InkMiddle;
      break;
  }
  s.direction = rightToLeft ? TextDirection::RightToLeft : TextDirection::LeftToRight;
  s.wrap = wrap;
  s.autoSize = autoSize;
  s.minSize = minSize * ppu;
  s.maxSize = maxSize * ppu;
  s.kerning = kerning;
  s.lineSpacing = lineSpacing > 0 && lineSpacing < 10 ? lineSpacing : 1;
  // Raising the maximum too keeps the range in order: with sizes 10 to 20 and a floor of 30, both
  // ends become 30.
  if (float floor = ReadingFloor(ppu); floor > 0) {
    s.size = std::max(s.size, floor);
    s.minSize = std::max(s.minSize, floor);
    s.maxSize = std::max(s.maxSize, floor);
  }
  return s;
}

float Text::ReadingFloor(float ppu) const {
  if (!reading || !Display::Known() || ppu <= 0) return 0;
  // Shaped at the canvas's scale, then drawn at the node's own: the floor is for what is drawn.
  RectTransform* rt = rectTransform();
  float scale = rt ? rt->ToCanvas().scale.x : 1;
  // Written as a negation so that a NaN scale is turned away along with zero and negative ones,
  // before the division.
  if (!(scale > 0)) return 0;
  return Display::MinReadingDp * Display::PixelsPerDp() / scale;
}

const TextLayout* Text::LayoutFor(float ppu) {
  if (!font && !fontPath.empty()) font = Font::Load(fontPath);
  std::shared_ptr<Font> f = font ? font : DefaultFont();
  RectTransform* rt = rectTransform();
  if (!f || !rt) return nullptr;
  TextSettings s = SettingsFor(rt->rect().width, rt->rect().height, ppu);
  // The quads hold positions in the atlas, so a rebuilt atlas makes the layout stale even when the
  // text and settings are the same.
  if (_layout && _layoutFont == f.get() && _layoutAtlas == f->AtlasGeneration() &&
      _layoutSettings == s && _layoutText == text)
    return _layout.get();
  _layout = f->Layout(text, s);
  _layoutFont = f.get();
  _layoutAtlas = f->AtlasGeneration();
  _layoutSettings = s;
  _layoutText = text;
  return _layout.get();
}

// Wrapping and auto-size are left out because PreferredSize switches both off. A new field that
// affects the natural size must be hashed here.
void Text::HashSizeInputs(FieldHasher& h) const {
  HashField(h, text);
  HashField(h, font);
  HashField(h, fontPath);
  HashField(h, fontSize);
  HashField(h, rightToLeft);
  HashField(h, kerning);
  HashField(h, reading);
  HashField(h, lineSpacing);
}

Vector2 Text::PreferredSize() {
  if (!font && !fontPath.empty()) font = Font::Load(fontPath);
  std::shared_ptr<Font> f = font ? font : DefaultFont();
  if (!f || text.empty()) return {0, 0};
  Canvas* c = rectTransform() ? rectTransform()->RootCanvas() : nullptr;
  float ppu = c ? c->scaleFactor() : 1;
  TextSettings s = SettingsFor(0, 0, ppu);
  s.wrap = false;
  s.autoSize = false;
  auto layout = f->Layout(text, s);
  return layout->preferredSize / ppu;
}

void Text::Draw(UiBatch& batch, const UiDrawState& state) {
  _ink = {};
  if (text.empty() || !state.canvas) return;
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Color c = DrawColor(state);
  const TextLayout* layout = LayoutFor(state.canvas->scaleFactor());
  if (!layout || !layout->font) return;
  Rect box = PixelRect(state);
  float scale = rt->ToCanvas().scale.x;
  _drawnSize = layout->size * scale;
  Vector2 o{box.x, box.y};
  _ink = {o.x + layout->inkBounds.x * scale, o.y + layout->inkBounds.y * scale,
          layout->inkBounds.width * scale, layout->inkBounds.height * scale};
  // Tested only after the ink and size are stored, so both stay current for a fully transparent
  // label.
  if (c.a <= 0) return;
  const Texture& atlas = layout->font->Atlas();
  float aw = static_cast<float>(atlas.Width()), ah = static_cast<float>(atlas.Height());
  if (aw <= 0 || ah <= 0) return;
  for (const GlyphQuad& q : layout->quads) {
    if (q.atlas.width <= 0 || q.atlas.height <= 0) continue;
    Rect px{o.x + q.rect.x * scale, o.y + q.rect.y * scale, q.rect.width * scale,
            q.rect.height * scale};
    // Atlas rows count down from the top, v up from the bottom: in a 100-high atlas, a glyph at y
    // 10 with height 20 starts at v 0.7.
    Rect uv{q.atlas.x / aw, 1 - q.atlas.yMax() / ah, q.atlas.width / aw, q.atlas.height / ah};
    batch.Rectangle(&atlas, state.clip, px, uv, c);
  }
}

}  // namespace engine
