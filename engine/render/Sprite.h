#pragma once
// A sprite: a rectangle of a texture (in pixels, origin at the bottom-left), a pivot (0..1 of
// the rectangle, the point that sits on the object's position), a scale (pixels per world unit)
// and optional nine-slice borders (left, bottom, right, top, in pixels) that keep corners
// unstretched when the sprite is drawn larger.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

struct Vertex;

struct SpriteBorder {
  float left = 0, bottom = 0, right = 0, top = 0;
  constexpr bool operator==(const SpriteBorder&) const = default;
  bool Empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

class Sprite {
 public:
  Sprite() = default;
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
         float pixelsPerUnit = 100, SpriteBorder border = {});

  // The whole picture asset as a sprite (pivot at its centre, 100 pixels per unit), shared.
  static std::shared_ptr<Sprite> Load(std::string_view path);
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, Rect rect,
                                        Vector2 pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100,
                                        SpriteBorder border = {});

  std::shared_ptr<Texture> texture;
  Rect rect;                    // pixels in the texture, bottom-left origin
  Vector2 pivot{0.5f, 0.5f};    // 0..1 of the rect
  float pixelsPerUnit = 100;
  SpriteBorder border;          // nine-slice borders in pixels
  std::string name;             // asset path or code name; how a scene file names it

  // Size in world units.
  Vector2 WorldSize() const;
  // The texture coordinates of `rect` (u0, v0, width, height in 0..1).
  Rect UvRect() const;

  // Geometry of the sprite stretched over `dst` (screen pixels, y down). `borderScale` turns
  // border pixels into screen pixels; corners keep their size, edges and centre stretch. When
  // the borders are empty, or sliced is false, this is one quad. Appends to the vectors.
  void AppendQuads(Rect dst, Color color, bool sliced, float borderScale,
                   std::vector<Vertex>& vertices, std::vector<int>& indices) const;
};

// A scene field names a sprite by its picture path ("Art/ui/round"), or as an object
// {"texture": path, "rect": [x,y,w,h], "pivot": [x,y], "pixelsPerUnit": n, "border": [l,b,r,t]}.
template <>
struct FieldTraits<std::shared_ptr<Sprite>> {
  static nlohmann::json Save(const std::shared_ptr<Sprite>& s);
  static bool Load(const nlohmann::json& j, std::shared_ptr<Sprite>& s, FieldContext&);
};

}  // namespace engine
