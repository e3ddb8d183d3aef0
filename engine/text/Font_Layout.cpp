// Layout: wrapping, alignment, auto-size and the per-font cache of finished layouts.
#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace engine {

namespace {

// One output line. Its byte range and, once the line is stored, its glyph clusters count from the
// start of the whole text, not of the paragraph.
struct ShapedLine {
  std::vector<Font::ShapedGlyph> glyphs;
  std::uint32_t byteStart = 0, byteEnd = 0;
  float width = 0;
};

// A plain sum, so the visual order of the glyphs does not matter. Blank glyphs count through their
// advance.
float Advance(const std::vector<Font::ShapedGlyph>& g) {
  float w = 0;
  for (auto& x : g) w += x.xAdvance;
  return w;
}

// Testing single bytes works on UTF-8 because bytes of multi-byte characters are 0x80 or above. A
// no-break space is such a character, so it does not break a line.
bool IsSpace(char c) { return c == ' ' || c == '\t'; }

}  // namespace

// Both key types hash through here, so a lookup by view lands on the entry stored under an owning
// key. A field that KeyEq compares may be left out here at the cost of collisions, but a field it
// ignores must not be added.
size_t Font::KeyHash::Hash(std::string_view text, const TextSettings& s) {
  size_t h = std::hash<std::string_view>{}(text);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  auto f = [](float x) { return std::hash<float>{}(x); };
  mix(f(s.size));
  mix(f(s.width));
  mix(f(s.height));
  // Small fields share one word, each at its own bit offset. An enum has four bits, so a value of
  // 16 or more would run into its neighbour; wrap, autoSize and kerning take one bit each.
  mix(static_cast<size_t>(s.align) | static_cast<size_t>(s.valign) << 4 | static_cast<size_t>(s.direction) << 8 |
      static_cast<size_t>(s.wrap) << 12 | static_cast<size_t>(s.autoSize) << 13 |
      static_cast<size_t>(s.kerning) << 14);
  mix(f(s.minSize));
  mix(f(s.maxSize));
  mix(f(s.lineSpacing));
  return h;
}

void Font::ClearLayoutCache() { _cache.clear(); }

std::shared_ptr<const TextLayout> Font::Layout(std::string_view text, const TextSettings& settings) {
  // The view borrows the text and settings, so a hit copies no string.
  CacheKeyView view{text, &settings};
  auto it = _cache.find(view);
  if (it != _cache.end()) {
    it->second.lastUse = ++_useClock;
    if (it->second.layout->atlasGeneration == AtlasGeneration()) return it->second.layout;
    // The page was rebuilt: the glyph pictures moved. Laid out again below as a fresh object,
    // since labels may still hold the old one; and the entry goes first, because drawing the
    // glyphs again may rebuild the page and empty this cache under the iterator.
    _cache.erase(it);
  }
  auto layout = std::make_shared<TextLayout>();
  LayoutInto(text, settings, *layout);
  // Room is made only after LayoutInto, which may itself have emptied the cache.
  if (_cache.size() >= kLayoutCacheCapacity) {
    // Drop the least recently used quarter.
    std::vector<std::uint64_t> uses;
    uses.reserve(_cache.size());
    for (auto& [k, e] : _cache) uses.push_back(e.lastUse);
    // Each hit or insertion takes a new clock value, so the values are distinct. With 2048 entries
    // the cut is the value at index 512, and the loop below removes 513 entries, keeping 1535.
    std::nth_element(uses.begin(), uses.begin() + static_cast<long>(uses.size() / 4), uses.end());
    std::uint64_t cut = uses[uses.size() / 4];
    for (auto i = _cache.begin(); i != _cache.end();) i = i->second.lastUse <= cut ? _cache.erase(i) : std::next(i);
  }
  CacheEntry entry{layout, ++_useClock};
  // The key takes its own copy of the text, since the caller's view need not outlive this call.
  _cache.emplace(CacheKey{std::string(text), settings}, std::move(entry));
  return layout;
}

TextLayout Font::LayoutUncached(std::string_view text, const TextSettings& settings) {
  TextLayout out;
  LayoutInto(text, settings, out);
  return out;
}

// Fills `out` at the fixed size or at the size found by auto-size. Rasterising glyphs can rebuild
// the atlas, which leaves quads made earlier in the same pass with old coordinates, hence the
// second attempt.
void Font::LayoutInto(std::string_view text, const TextSettings& settings, TextLayout& out) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::uint64_t gen = AtlasGeneration();
    // With neither width nor height there is nothing to fit into, so auto-size falls back to the
    // plain size.
    if (!settings.autoSize || (settings.width <= 0 && settings.height <= 0)) {
      LayoutAtSize(text, settings, settings.size, out);
    } else {
      // The largest whole size that fits, found by halving; the smallest when none fits.
      float lo = std::max(1.0f, std::min(settings.minSize, settings.maxSize));
      float hi = std::max(lo, settings.maxSize);
      if (LayoutAtSize(text, settings, hi, out)) {
        // fits at the largest size
      } else {
        int a = static_cast<int>(std::ceil(lo)), b = static_cast<int>(std::floor(hi)) - 1;
        int best = -1;
        // Relies on smaller sizes fitting whenever a larger one does. With limits 10 and 40 and 30
        // the largest that fits, 40 fails first, then 24 fits, 32 fails, 28 and 30 fit, 31 fails,
        // and best stays 30.
        while (a <= b) {
          int m = (a + b) / 2;
          TextLayout trial;
          if (LayoutAtSize(text, settings, static_cast<float>(m), trial)) {
            best = m;
            a = m + 1;
          } else {
            b = m - 1;
          }
        }
        // The trials were thrown away and `out` still holds the failed largest size, so the chosen
        // size is laid out once more.
        LayoutAtSize(text, settings, best > 0 ? static_cast<float>(best) : lo, out);
      }
    }
    if (gen == AtlasGeneration()) break;  // else the atlas was rebuilt midway: once more
  }
  // Layout and DrawText compare this stamp with the font's current generation to tell whether the
  // atlas rectangles still hold.
  out.atlasGeneration = AtlasGeneration();
}

// Lays the text out at one size and answers whether it fits the box. `out` may hold an earlier
// attempt, so everything in it is reset first. A width or height of 0 leaves that direction
// unbounded.
bool Font::LayoutAtSize(std::string_view text, const TextSettings& s, float size, TextLayout& out) {
  out.quads.clear();
  out.lines.clear();
  out.font = this;
  out.size = size;
  out.boxSize = {s.width, s.height};
  out.lineHeight = LineHeight(size) * s.lineSpacing;
  out.inkBounds = {};
  out.preferredSize = {};
  out.overflows = false;
  if (size <= 0) return true;

  // ---- Lines: paragraphs at line feeds, then breaks at spaces to fit the width ----
  std::vector<ShapedLine> lines;
  bool wrap = s.wrap && s.width > 0;
  size_t pstart = 0;
  // The test is <= so that empty text, or the empty paragraph after a final line feed, still gets
  // its pass: "a\n" gives two lines.
  while (pstart <= text.size()) {
    size_t pend = text.find('\n', pstart);
    if (pend == std::string_view::npos) pend = text.size();
    std::string_view para = text.substr(pstart, pend - pstart);
    ShapedLine whole;
    whole.glyphs = Shape(para, size, s.direction, s.kerning);
    whole.byteStart = static_cast<std::uint32_t>(pstart);
    whole.byteEnd = static_cast<std::uint32_t>(pend);
    whole.width = Advance(whole.glyphs);
    if (!wrap || whole.width <= s.width) {
      // Shape counts clusters from the start of what it was given, so they are moved to offsets in
      // the whole text.
      for (auto& g : whole.glyphs) g.cluster += static_cast<std::uint32_t>(pstart);
      lines.push_back(std::move(whole));
    } else {
      // Measure each byte's advance from the paragraph's own shaping, then sum words.
      std::vector<float> byteAdv(para.size() + 1, 0);
      for (auto& g : whole.glyphs)
        if (g.cluster < byteAdv.size()) byteAdv[g.cluster] += g.xAdvance;
      struct Word {
        size_t start, end;  // bytes of the word, in the paragraph
        float width;
        float spaceAfter;
      };
      std::vector<Word> words;
      for (size_t i = 0; i < para.size();) {
        while (i < para.size() && IsSpace(para[i])) ++i;
        if (i >= para.size()) break;
        Word w{i, i, 0, 0};
        while (i < para.size() && !IsSpace(para[i])) w.width += byteAdv[i++];
        w.end = i;
        words.push_back(w);
      }
      for (size_t j = 0; j < words.size(); ++j) {
        size_t next = j + 1 < words.size() ? words[j + 1].start : para.size();
        for (size_t q = words[j].end; q < next; ++q) words[j].spaceAfter += byteAdv[q];
      }
      if (!words.empty() && words[0].start > 0) {  // leading spaces stay with the first word
        for (size_t q = 0; q < words[0].start; ++q) words[0].width += byteAdv[q];
        words[0].start = 0;
      }
      size_t k = 0;
      while (k < words.size()) {
        size_t first = k;
        float w = words[k].width;
        ++k;
        // Greedy fill: the space after the last word on a line is not counted. At width 100, words
        // of 40, 35 and 30 with spaces of 5 reach 80, then 115, so the third starts a new line. A
        // word wider than the box still gets a line of its own, because the first word is taken
        // untested.
        while (k < words.size() && w + words[k - 1].spaceAfter + words[k].width <= s.width) {
          w += words[k - 1].spaceAfter + words[k].width;
          ++k;
        }
        // The range stops at the last word's end, so the spaces at a break belong to neither line.
        size_t bs = words[first].start, be = words[k - 1].end;
        ShapedLine line;
        line.glyphs = Shape(para.substr(bs, be - bs), size, s.direction, s.kerning);
        for (auto& g : line.glyphs) g.cluster += static_cast<std::uint32_t>(pstart + bs);
        line.byteStart = static_cast<std::uint32_t>(pstart + bs);
        line.byteEnd = static_cast<std::uint32_t>(pstart + be);
        // Measured again from the new shaping, since this is the width that alignment and overflow
        // use.
        line.width = Advance(line.glyphs);
        lines.push_back(std::move(line));
      }
    }
    if (pend >= text.size()) break;
    pstart = pend + 1;
  }

  // ---- Metrics and alignment ----
  float maxW = 0;
  for (auto& l : lines) maxW = std::max(maxW, l.width);
  // Without a box width, lines are aligned against the widest one.
  float boxW = s.width > 0 ? s.width : maxW;
  float blockH = out.lineHeight * static_cast<float>(lines.size());
  out.preferredSize = {maxW, blockH};
  float asc = Ascender(size), desc = Descender(size);
  // With ascender 30, descender -10 and line height 50, the lead is 5 and the baseline lies 35
  // below the line's top. Tight line spacing makes it negative.
  float lead = (out.lineHeight - (asc - desc)) * 0.5f;  // half the line gap above, half below
  float y0 = 0;
  if (s.height > 0) {
    // InkMiddle starts as Middle and is corrected once the ink bounds are known. A block taller
    // than the box gives a negative y0 and sticks out equally at both ends.
    if (s.valign == VerticalAlign::Middle || s.valign == VerticalAlign::InkMiddle) y0 = (s.height - blockH) * 0.5f;
    else if (s.valign == VerticalAlign::Bottom) y0 = s.height - blockH;
  }
  int pixelSize = std::max(1, static_cast<int>(std::lround(size)));
  // Glyphs are rasterised at whole sizes and stretched to the asked one: size 20.4 uses pictures
  // of 20 at scale 1.02.
  float scale = size / static_cast<float>(pixelSize);
  bool haveInk = false;
  float ix0 = 0, iy0 = 0, ix1 = 0, iy1 = 0;
  for (size_t li = 0; li < lines.size(); ++li) {
    const ShapedLine& l = lines[li];
    TextLine tl;
    tl.firstQuad = static_cast<int>(out.quads.size());
    tl.byteStart = l.byteStart;
    tl.byteEnd = l.byteEnd;
    tl.width = l.width;
    tl.left = s.align == HorizontalAlign::Left     ? 0
              : s.align == HorizontalAlign::Right ? boxW - l.width
                                                  : (boxW - l.width) * 0.5f;
    tl.top = y0 + out.lineHeight * static_cast<float>(li);
    tl.baseline = tl.top + lead + asc;
    float pen = tl.left;
    for (const auto& g : l.glyphs) {
      const AtlasGlyph& ag = RasterGlyph(g.face, g.glyph, pixelSize);
      // Blank glyphs make no quad but still move the pen below, so quads and glyphs do not match
      // one to one.
      if (ag.valid && ag.atlas.width > 0) {
        GlyphQuad q;
        q.glyph = g.glyph;
        q.face = g.face;
        q.cluster = g.cluster;
        q.line = static_cast<int>(li);
        // Whole pixels keep the glyphs as sharp as they were rendered.
        float x = pen + g.xOffset + ag.left * scale;
        // y grows downward here, while the glyph's offset and top are measured upward, so both are
        // subtracted.
        float y = tl.baseline - g.yOffset - ag.top * scale;
        if (scale == 1.0f) {
          // Only the quad is rounded. The pen keeps its fraction, so rounding errors do not add up
          // along the line.
          x = std::round(x);
          y = std::round(y);
        }
        q.rect = {x, y, ag.atlas.width * scale, ag.atlas.height * scale};
        q.atlas = ag.atlas;
        out.quads.push_back(q);
        // The first quad seeds the bounds; starting from zeros would stretch them to the box
        // corner.
        if (!haveInk) {
          ix0 = q.rect.x;
          iy0 = q.rect.y;
          ix1 = q.rect.xMax();
          iy1 = q.rect.yMax();
          haveInk = true;
        } else {
          ix0 = std::min(ix0, q.rect.x);
          iy0 = std::min(iy0, q.rect.y);
          ix1 = std::max(ix1, q.rect.xMax());
          iy1 = std::max(iy1, q.rect.yMax());
        }
      }
      pen += g.xAdvance;
    }
    tl.quadCount = static_cast<int>(out.quads.size()) - tl.firstQuad;
    out.lines.push_back(tl);
  }
  out.inkBounds = haveInk ? Rect::MinMax(ix0, iy0, ix1, iy1) : Rect{};
  if (s.valign == VerticalAlign::InkMiddle && s.height > 0 && haveInk) {
    // With height 80 and ink from 20 to 50, the ink centre is 35 and everything moves down by 5.
    // The shift is rounded at scale 1 to keep quads on whole pixels, and lines and bounds move
    // along with them.
    float dy = s.height * 0.5f - out.inkBounds.Center().y;
    if (scale == 1.0f) dy = std::round(dy);
    for (auto& q : out.quads) q.rect.y += dy;
    for (auto& l : out.lines) {
      l.top += dy;
      l.baseline += dy;
    }
    out.inkBounds.y += dy;
  }
  // Half a pixel of slack absorbs rounding: in a 600 wide box, 600.4 fits and 600.6 does not. The
  // height test uses the line block, not the ink.
  out.overflows = (s.width > 0 && maxW > s.width + 0.5f) || (s.height > 0 && blockH > s.height + 0.5f);
  return !out.overflows;
}

void DrawText(Renderer& renderer, const TextLayout& layout, Vector2 origin, Color color, float scale) {
  if (!layout.font || layout.quads.empty()) return;
  if (layout.atlasGeneration != layout.font->AtlasGeneration()) return;  // stale: ask again
  const Texture& atlas = layout.font->Atlas();
  float iw = 1.0f / static_cast<float>(atlas.Width()), ih = 1.0f / static_cast<float>(atlas.Height());
  // The buffers are kept between calls to reuse their memory, so two calls must not run at the
  // same time.
  static std::vector<Vertex> verts;
  static std::vector<int> idx;
  verts.clear();
  idx.clear();
  for (const GlyphQuad& q : layout.quads) {
    float x0 = origin.x + q.rect.x * scale, y0 = origin.y + q.rect.y * scale;
    float x1 = origin.x + q.rect.xMax() * scale, y1 = origin.y + q.rect.yMax() * scale;
    float u0 = q.atlas.x * iw, u1 = q.atlas.xMax() * iw;
    // Atlas rows count from the top but v from the bottom: row 256 of a 1024 high page is v 0.75.
    float vTop = 1.0f - q.atlas.y * ih, vBottom = 1.0f - q.atlas.yMax() * ih;
    int b = static_cast<int>(verts.size());
    verts.push_back({{x0, y0}, color, {u0, vTop}});
    verts.push_back({{x1, y0}, color, {u1, vTop}});
    verts.push_back({{x1, y1}, color, {u1, vBottom}});
    verts.push_back({{x0, y1}, color, {u0, vBottom}});
    // Two triangles share the diagonal from top left to bottom right; b offsets them to this
    // quad's four vertices.
    idx.insert(idx.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  renderer.DrawTriangles(&atlas, verts.data(), static_cast<int>(verts.size()), idx.data(),
                         static_cast<int>(idx.size()));
}

}  // namespace engine
