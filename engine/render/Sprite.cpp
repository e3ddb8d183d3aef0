/*
 * Describes a rectangle of a texture as a drawable picture, turns it into triangles and stores it
 * as JSON. Loading by path gives one shared sprite over the whole texture, while Create makes a
 * separate one each time. UvRect converts the pixel rectangle to texture coordinates, and
 * AppendQuads builds its grid of vertices from them. The JSON side writes a bare name when a
 * sprite matches what Load by path would give, and otherwise an object with the settings that
 * differ; reading fills the omitted ones with the same defaults.
 */
#include "engine/render/Sprite.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

// A pixelsPerUnit that is not positive becomes 100, so WorldSize never divides by a zero given
// here. The name comes from the member because tex has already been moved from.
Sprite::Sprite(std::shared_ptr<Texture> tex, Rect r, Vector2 p, float ppu, SpriteBorder b)
    : texture(std::move(tex)), rect(r), pivot(p), pixelsPerUnit(ppu > 0 ? ppu : 100), border(b) {
  if (texture) name = texture->Name();
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> tex, Rect r, Vector2 p, float ppu,
                                       SpriteBorder b) {
  return std::make_shared<Sprite>(std::move(tex), r, p, ppu, b);
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view path) {
  // Whole-picture sprites are shared per path, like their textures.
  static std::map<std::string, std::weak_ptr<Sprite>, std::less<>> shared;
  // The map holds weak pointers, so it keeps no sprite alive. A living entry is reused only while
  // its texture is the very object Texture::Load answers now; otherwise a new sprite replaces the
  // entry below.
  if (auto it = shared.find(path); it != shared.end())
    if (auto s = it->second.lock(); s && s->texture == Texture::Load(path)) return s;
  auto tex = Texture::Load(path);
  if (!tex) return nullptr;
  auto s = Create(tex, {0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())});
  s->name = std::string(path);
  shared[std::string(path)] = s;
  return s;
}

Vector2 Sprite::WorldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }

// Pixels divided by texture size: a 32x32 rect at (64, 0) in a 128x64 texture gives u 0.5, v 0,
// width 0.25, height 0.5. Without a texture it answers the whole range, which avoids dividing by
// an absent size.
Rect Sprite::UvRect() const {
  if (!texture) return {0, 0, 1, 1};
  float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
  return {rect.x / w, rect.y / h, rect.width / w, rect.height / h};
}

// Appends to verts and idx without clearing them, so several sprites can share the arrays. The
// plain case is a 2x2 grid of stops (4 vertices, 6 indices); the sliced one is 4x4 (16 vertices,
// 54 indices).
void Sprite::AppendQuads(Rect dst, Color color, bool sliced, float borderScale,
                         std::vector<Vertex>& verts, std::vector<int>& idx) const {
  Rect uv = UvRect();
  // Column and row stops: screen x/y (y down) with their texture coordinates (v up).
  float xs[4], us[4], ys[4], vs[4];
  int nx = 2, ny = 2;
  xs[0] = dst.x;
  xs[1] = dst.xMax();
  us[0] = uv.x;
  us[1] = uv.xMax();
  ys[0] = dst.y;  // top of the screen rect is the top of the sprite (v max)
  ys[1] = dst.yMax();
  vs[0] = uv.yMax();
  vs[1] = uv.y;
  if (sliced && !border.Empty() && texture) {
    float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
    float l = border.left * borderScale, r = border.right * borderScale;
    float t = border.top * borderScale, b = border.bottom * borderScale;
    // Borders wider than the rect shrink in proportion so the corners meet, never cross.
    if (l + r > dst.width && l + r > 0) {
      // With l = 30, r = 10 and a width of 20, k is 0.5 and the borders become 15 and 5, so xs[1]
      // equals xs[2] and the middle column has no width. The texture stops below still use the
      // full border, so the corners are squeezed, not cut.
      float k = dst.width / (l + r);
      l *= k;
      r *= k;
    }
    if (t + b > dst.height && t + b > 0) {
      float k = dst.height / (t + b);
      t *= k;
      b *= k;
    }
    xs[0] = dst.x;
    xs[1] = dst.x + l;
    xs[2] = dst.xMax() - r;
    xs[3] = dst.xMax();
    us[0] = uv.x;
    us[1] = uv.x + border.left / tw;
    us[2] = uv.xMax() - border.right / tw;
    us[3] = uv.xMax();
    ys[0] = dst.y;
    ys[1] = dst.y + t;
    ys[2] = dst.yMax() - b;
    ys[3] = dst.yMax();
    vs[0] = uv.yMax();
    vs[1] = uv.yMax() - border.top / th;
    vs[2] = uv.y + border.bottom / th;
    vs[3] = uv.y;
    nx = ny = 4;
  }
  // Indices count from the start of the whole array, so they must be offset by the vertices
  // already there.
  int base = static_cast<int>(verts.size());
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) verts.push_back({{xs[i], ys[j]}, color, {us[i], vs[j]}});
  for (int j = 0; j + 1 < ny; ++j)
    for (int i = 0; i + 1 < nx; ++i) {
      // Corners of one cell: a top left, b top right, c bottom left, d bottom right. In a 4x4 grid
      // with base 0, j = 1 and i = 2 give 6, 7, 10, 11, hence triangles 6-7-11 and 6-11-10.
      int a = base + j * nx + i, b = a + 1, c = a + nx, d = c + 1;
      idx.insert(idx.end(), {a, b, d, a, d, c});
    }
}

nlohmann::json FieldTraits<std::shared_ptr<Sprite>>::Save(const std::shared_ptr<Sprite>& s) {
  if (!s) return nullptr;
  bool whole = s->texture && s->rect == Rect(0, 0, static_cast<float>(s->texture->Width()),
                                             static_cast<float>(s->texture->Height()));
  // The short form is used only when nothing would be lost by loading the name again: any custom
  // rect, pivot, scale, border or name forces the object form.
  if (whole && s->pivot == Vector2(0.5f, 0.5f) && s->pixelsPerUnit == 100 && s->border.Empty() &&
      s->texture->Name() == s->name)
    return s->name;
  // Only what differs from what the object form defaults to, as a person writes it.
  nlohmann::json j;
  j["texture"] = s->texture ? nlohmann::json(s->texture->Name()) : nlohmann::json(nullptr);
  if (!whole) j["rect"] = FieldTraits<Rect>::Save(s->rect);
  if (s->pivot != Vector2(0.5f, 0.5f)) j["pivot"] = FieldTraits<Vector2>::Save(s->pivot);
  if (s->pixelsPerUnit != 100) j["pixelsPerUnit"] = detail::FloatJson(s->pixelsPerUnit);
  if (!s->border.Empty())
    j["border"] = nlohmann::json::array({detail::FloatJson(s->border.left), detail::FloatJson(s->border.bottom),
                                         detail::FloatJson(s->border.right), detail::FloatJson(s->border.top)});
  return j;
}

// Every failure returns before s is assigned, so a rejected value leaves the caller's sprite as it
// was. Null or an empty string is a valid "no sprite" and clears it.
bool FieldTraits<std::shared_ptr<Sprite>>::Load(const nlohmann::json& j, std::shared_ptr<Sprite>& s,
                                                FieldContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    s = nullptr;
    return true;
  }
  if (j.is_string()) {
    auto loaded = Sprite::Load(j.get<std::string>());
    if (!loaded) return false;
    s = loaded;
    return true;
  }
  if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string()) return false;
  auto tex = Texture::Load(j["texture"].get<std::string>());
  if (!tex) return false;
  // These starting values must match the ones Save leaves out, or an omitted key would load as
  // something else.
  Rect rect{0, 0, static_cast<float>(tex->Width()), static_cast<float>(tex->Height())};
  Vector2 pivot{0.5f, 0.5f};
  float ppu = 100;
  if (j.contains("rect") && !FieldTraits<Rect>::Load(j["rect"], rect, ctx)) return false;
  if (j.contains("pivot") && !FieldTraits<Vector2>::Load(j["pivot"], pivot, ctx)) return false;
  if (j.contains("pixelsPerUnit") && !FieldTraits<float>::Load(j["pixelsPerUnit"], ppu, ctx)) return false;
  SpriteBorder border;
  if (j.contains("border")) {
    // The border borrows Rect's reader for its four numbers: x, y, width and height carry left,
    // bottom, right and top, the order Save writes.
    Rect b;
    if (!FieldTraits<Rect>::Load(j["border"], b, ctx)) return false;
    border = {b.x, b.y, b.width, b.height};
  }
  s = Sprite::Create(tex, rect, pivot, ppu, border);
  return true;
}

}  // namespace engine
