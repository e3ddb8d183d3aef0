#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/text/Font.h"
#include "engine/ui/Canvas.h"

namespace engine {

Rect Image::FitRect(const Rect& box) const {
  if (!preserveAspect) return box;
  float w = 0, h = 0;
  if (sprite) {
    w = sprite->rect.width;
    h = sprite->rect.height;
  } else if (texture) {
    w = texture->Width() * uvRect.width;
    h = texture->Height() * uvRect.height;
  }
  if (w <= 0 || h <= 0 || box.width <= 0 || box.height <= 0) return box;
  // The smaller ratio lets both sides fit: a 200 x 100 picture in a 100 x 100 box gives k = 0.5,
  // so 100 x 50, moved down by 25.
  float k = std::min(box.width / w, box.height / h);
  float fw = w * k, fh = h * k;
  return {box.x + (box.width - fw) * 0.5f, box.y + (box.height - fh) * 0.5f, fw, fh};
}

void Image::Draw(UiBatch& batch, const UiDrawState& state) {
  Rect px = FitRect(PixelRect(state));
  Color c = DrawColor(state);
  if (px.width <= 0 || px.height <= 0 || c.a <= 0) return;
  if (state.clip && !state.clip->Overlaps(px)) return;
  if (sprite && sprite->texture) {
    RectTransform* rt = rectTransform();
    float nodeScale = rt ? rt->ToCanvas().scale.x : 1;
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 100;
    float mul = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // One sprite pixel is (100 / ppu / multiplier) canvas units, as a reference of 100
    // pixels per unit makes it.
    float borderScale = state.canvas->scaleFactor() * nodeScale * (100.0f / ppu) / mul;
    auto s = batch.Begin();
    sprite->AppendQuads(px, c, type == Type::Sliced, borderScale, s.vertices, s.indices);
    // Kit pieces and icons are drawn from the glyph page, where they were copied: a screen's
    // panels, icons and words then share one texture.
    Rect at;
    if (const Texture* page = Font::PlacePicture(sprite->texture, at)) {
      for (Vertex& v : s.vertices) v.uv = Font::PageUv(at, v.uv);
      batch.Commit(page, state.clip);
    } else {
      batch.Commit(sprite->texture.get(), state.clip);
    }
  } else if (texture) {
    Rect at;
    if (const Texture* page = Font::PlacePicture(texture, at)) {
      const Vector2 a = Font::PageUv(at, {uvRect.x, uvRect.y});
      const Vector2 b = Font::PageUv(at, {uvRect.xMax(), uvRect.yMax()});
      batch.Rectangle(page, state.clip, px, {a.x, a.y, b.x - a.x, b.y - a.y}, c);
    } else {
      batch.Rectangle(texture.get(), state.clip, px, uvRect, c);
    }
  } else {
    batch.Rectangle(nullptr, state.clip, px, {0, 0, 1, 1}, c);
  }
}

}  // namespace engine
