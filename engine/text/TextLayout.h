#pragma once
// A laid-out text: positioned glyph quads and line metrics, in pixels relative to the top-left
// corner of the text's box (x right, y down). Built by Font::Layout and drawn by DrawText.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Font;

enum class TextDirection : std::uint8_t {
  RightToLeft,  // Arabic labels: bidi with a right-to-left paragraph, joined letter forms
  LeftToRight,  // numbers and formulas: still shaped, left-to-right paragraph
};
enum class HorizontalAlign : std::uint8_t { Left, Center, Right };
enum class VerticalAlign : std::uint8_t {
  Top,
  Middle,     // the block of line boxes centred in the box
  Bottom,
  InkMiddle,  // the drawn glyphs (their ink bounds) centred in the box: "right on midline"
};

struct TextSettings {
  float size = 36;   // em size in pixels (the font's requested pixel size)
  float width = 0;   // box width: wrapping and horizontal alignment (0: no box, no wrapping)
  float height = 0;  // box height: vertical alignment and auto-size (0: aligned to the top)
  HorizontalAlign align = HorizontalAlign::Right;
  VerticalAlign valign = VerticalAlign::Middle;
  TextDirection direction = TextDirection::RightToLeft;
  bool wrap = true;      // break at spaces to fit `width`
  bool autoSize = false;  // the largest size in [minSize, maxSize] that fits the box
  float minSize = 10;
  float maxSize = 72;
  float lineSpacing = 1;  // multiplies the font's line height
  bool kerning = true;    // font layout features; joining and marks always apply

  bool operator==(const TextSettings&) const = default;
};

// One glyph: where it is drawn (layout pixels) and where its picture is in the font's atlas
// (atlas pixels, origin top-left). `cluster` is the UTF-8 byte offset of its first character.
struct GlyphQuad {
  Rect rect;
  Rect atlas;
  std::uint32_t glyph = 0;
  std::uint32_t cluster = 0;
  int line = 0;
  std::uint8_t face = 0;  // 0: the font itself; k: its k-th fallback
};

struct TextLine {
  int firstQuad = 0;
  int quadCount = 0;
  std::uint32_t byteStart = 0;  // the line's text: [byteStart, byteEnd) of the source
  std::uint32_t byteEnd = 0;
  float left = 0;      // x of the line's left edge after alignment
  float width = 0;     // advance width of the line
  float top = 0;       // y of the line box's top
  float baseline = 0;  // y of the baseline
};

struct TextLayout {
  std::vector<GlyphQuad> quads;  // in visual order, line by line
  std::vector<TextLine> lines;
  float size = 0;           // the size used (after auto-size)
  float lineHeight = 0;     // distance between baselines
  Vector2 boxSize;          // the box given (width, height)
  Vector2 preferredSize;    // widest line, height of all line boxes
  Rect inkBounds;           // union of the drawn glyphs
  bool overflows = false;   // does not fit the box (too wide a word, too many lines)
  const Font* font = nullptr;
  std::uint64_t atlasGeneration = 0;
};

}  // namespace engine
