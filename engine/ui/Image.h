#pragma once
// An image: a flat rectangle of its colour, a sprite (simple or nine-sliced), or a texture
// shown through a uv rectangle. The colour multiplies the picture.
#include <memory>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image final : public Graphic {
 public:
  enum class Type { Simple, Sliced };

  std::shared_ptr<Sprite> sprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  // Without a sprite: a whole texture, or the part of it `uvRect` names (0..1, v up).
  std::shared_ptr<Texture> texture;
  Rect uvRect{0, 0, 1, 1};
  // Sliced borders are drawn at (canvas units per sprite pixel) = 100 / pixelsPerUnit / this.
  float pixelsPerUnitMultiplier = 1;

  void VisitFields(FieldVisitor& v) override {
    Graphic::VisitFields(v);
    v.Field("sprite", sprite);
    v.Field("imageType", type);  // "type" names the component in scene files
    v.Field("preserveAspect", preserveAspect);
    v.Field("texture", texture);
    v.Field("uvRect", uvRect);
    v.Field("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  }

  void Draw(UiBatch& batch, const UiDrawState& state) override;
  // Where the picture lands inside `box` (pixels): the whole box, or, with preserveAspect,
  // the largest centred rectangle of the picture's shape.
  Rect FitRect(const Rect& box) const;
};

}  // namespace engine
