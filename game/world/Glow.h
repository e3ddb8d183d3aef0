#pragma once
// Draws the eye to an object on bright sand: a soft pulsing halo behind it, sparks rising
// around it and, optionally, a bouncing gold arrow pointing down at it. It fades in and out
// over 0.4 s when switched. The pictures are drawn in code once per run and shared.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace kadiro::game {

class Glow : public engine::Behaviour {
 public:
  // Scene fields.
  engine::Color color{1, 0.82f, 0.3f, 1};
  float radius = 1.5f;  // halo radius in world units; also how far the sparks spread
  engine::Vector3 offset{0, 0.5f, 0};
  std::int32_t sparkles = 6;
  bool startOn = true;
  bool arrow = true;

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

  bool On() const { return _on; }
  void SetOn(bool on) { _on = on; }
  float Fade() const { return _fade; }

  engine::SpriteRenderer* Halo() const { return _halo.Get(); }
  engine::SpriteRenderer* Arrow() const { return _arrow.Get(); }
  engine::SpriteRenderer* ArrowShadow() const { return _arrowShadow.Get(); }
  const std::vector<engine::Ref<engine::SpriteRenderer>>& Sparks() const { return _sparks; }

  static std::shared_ptr<engine::Sprite> HaloSprite();
  static std::shared_ptr<engine::Sprite> SparkSprite();
  static std::shared_ptr<engine::Sprite> ArrowSprite();

 private:
  void Apply();
  engine::SpriteRenderer* MakePart(const char* name, const std::shared_ptr<engine::Sprite>& s);
  // 1 over the object's own horizontal scale (its size, mirrored or not), so what the glow
  // draws is measured in world units.
  float Unscale() const;

  // The object's own picture (a sprite, or a character's mesh): the sorting base, and the
  // height the arrow hovers over.
  engine::Ref<engine::RenderComponent> _owner;
  engine::Ref<engine::SpriteRenderer> _halo, _arrow, _arrowShadow;
  std::vector<engine::Ref<engine::SpriteRenderer>> _sparks;
  std::vector<float> _phase;
  float _t = 0;
  float _fade = 0;
  bool _on = true;
  bool _drawn = true;

  static std::shared_ptr<engine::Sprite> _haloSprite, _sparkSprite, _arrowSprite;
};

}  // namespace kadiro::game
