/*
 * Builds a set of child pictures once and restyles them every frame. Start clamps the scene
 * fields, creates the halo, the optional arrow with its shadow and the sparks, then calls Apply;
 * LateUpdate advances the clock _t and the fade before calling Apply again. Apply works out
 * positions, colours and sorting orders from _t, _fade and the owner's picture, so SetOn only has
 * to flip _on. The sprites are generated on first request and kept in statics.
 */
#include "game/world/Glow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/world/GeneratedSprite.h"
#include "game/world/SceneNumbers.h"

namespace kadiro::game {

using engine::Color;
using engine::Vector3;

std::shared_ptr<engine::Sprite> Glow::_haloSprite, Glow::_sparkSprite, Glow::_arrowSprite;

namespace {
using engine::math::Clamp01;
constexpr float kVisible = 0.001f;
}  // namespace

std::shared_ptr<engine::Sprite> Glow::HaloSprite() {
  if (!_haloSprite)
    _haloSprite = GenerateSprite("GlowHalo", 128, 128, {0.5f, 0.5f}, 128, [](int x, int y) {
      float u = 2 * (static_cast<float>(x) + 0.5f) / 128 - 1;
      // Stretching v by 1.6 makes the visible shape an ellipse 1 / 1.6 = 0.625 as tall as it is
      // wide. Halfway out along x, c = 0.5 gives an alpha of 0.25 * 2 = 0.5.
      float v = 1.6f * (2 * (static_cast<float>(y) + 0.5f) / 128 - 1);
      float c = Clamp01(1 - std::sqrt(u * u + v * v));
      return engine::Color32{255, 255, 255, Byte(c * c * (3 - 2 * c))};
    });
  return _haloSprite;
}

std::shared_ptr<engine::Sprite> Glow::ArrowSprite() {
  if (!_arrowSprite)
    _arrowSprite = GenerateSprite("GlowArrow", 64, 64, {0.5f, 0}, 64, [](int x, int y) {
      float a = (static_cast<float>(y) + 0.5f) / 64;
      float b = std::abs((static_cast<float>(x) + 0.5f) / 64 - 0.5f);
      // Shaft and head overlap between a = 0.5 and 0.55, so no gap shows where they meet.
      bool shaft = a >= 0.5f && a < 0.95f && b < 0.14f;
      bool head = b < 0.85f * (a - 0.06f) && a < 0.55f;
      return engine::Color32{255, 255, 255, static_cast<std::uint8_t>(shaft || head ? 255 : 0)};
    });
  return _arrowSprite;
}

std::shared_ptr<engine::Sprite> Glow::SparkSprite() {
  if (!_sparkSprite)
    _sparkSprite = GenerateSprite("GlowSpark", 32, 32, {0.5f, 0.5f}, 32, [](int x, int y) {
      float u = std::abs(2 * (static_cast<float>(x) + 0.5f) / 32 - 1);
      float v = std::abs(2 * (static_cast<float>(y) + 0.5f) / 32 - 1);
      // The factor 6 on the smaller coordinate leaves four thin points along the axes: (0.5, 0)
      // gives 0.5, while (0.5, 0.5) gives 1 - 3.5, clamped to 0.
      float star = Clamp01(1 - (std::max(u, v) + 6 * std::min(u, v)));
      float core = Clamp01(1 - 2.2f * std::sqrt(u * u + v * v));
      return engine::Color32{255, 255, 255, Byte(std::max(star, core))};
    });
  return _sparkSprite;
}

void Glow::VisitFields(engine::FieldVisitor& v) {
  v.Field("color", color);
  v.Field("radius", radius);
  v.Field("offset", offset);
  v.Field("sparkles", sparkles);
  v.Field("startOn", startOn);
  v.Field("arrow", arrow);
}

engine::SpriteRenderer* Glow::MakePart(const char* name, const std::shared_ptr<engine::Sprite>& s) {
  auto* g = engine::GameObject::Create(name, &gameObject());
  auto* sr = g->AddComponent<engine::SpriteRenderer>();
  sr->sprite = s;
  return sr;
}

// A scale of 2 gives 0.5. The floor of 0.01 caps the result at 100, so a zero scale does not
// divide by zero.
float Glow::Unscale() const {
  float sx = std::abs(transform().LossyScale().x);
  if (!std::isfinite(sx)) sx = 1;
  return 1 / std::max(sx, 0.01f);
}

void Glow::Start() {
  // Clamping comes before any use: a negative sparkles would turn into a huge size_t in the
  // reserve calls below.
  radius = scene_numbers::Clamp(radius, 0.05f, 20, 1.5f);
  offset = scene_numbers::Clamp(offset, 50, {0, 0.5f, 0});
  sparkles = scene_numbers::Clamp(sparkles, 0, 24);

  _owner = GetComponent<engine::RenderComponent>();
  _on = startOn;
  _fade = startOn ? 1.0f : 0.0f;

  auto* halo = MakePart("GlowHalo", HaloSprite());
  halo->transform().localPosition = offset;
  float halfWidth = HaloSprite()->WorldSize().x;
  float s = (2 * radius / halfWidth) * Unscale();
  halo->transform().localScale = {s, s, 1};
  _halo = halo;

  if (arrow) {
    _arrowShadow = MakePart("ArrowShadow", ArrowSprite());
    _arrowShadow->color = {0.25f, 0.13f, 0.02f, 0.85f};
    _arrow = MakePart("Arrow", ArrowSprite());
  }
  _sparks.reserve(static_cast<size_t>(sparkles));
  _phase.reserve(static_cast<size_t>(sparkles));
  for (std::int32_t i = 0; i < sparkles; ++i) {
    _sparks.emplace_back(MakePart(("Spark" + std::to_string(i)).c_str(), SparkSprite()));
    _phase.push_back(static_cast<float>(i) / static_cast<float>(sparkles) +
                     0.1f * engine::Random::Value());
  }
  // Set before the first Apply so that, with startOn false, drawn differs from _drawn and the new
  // parts are switched off at once.
  _drawn = true;
  Apply();
}

void Glow::LateUpdate() {
  float dt = engine::Time::DeltaTime();
  _t += dt;
  float step = 2.5f * dt;
  // Switching in the middle of a fade carries on from the current value instead of jumping.
  _fade = _on ? std::min(1.0f, _fade + step) : std::max(0.0f, _fade - step);
  Apply();
}

void Glow::Apply() {
  auto* halo = _halo.Get();
  if (!halo) return;
  auto* owner = _owner.Get();
  const int base = owner ? owner->sortingOrder : 0;
  const float p = 0.5f * std::sin(3.2f * _t) + 0.5f;
  const bool drawn = _fade > kVisible;
  // Parts switch on and off only when the answer changes.
  if (drawn != _drawn) {
    _drawn = drawn;
    halo->SetEnabled(drawn);
    if (auto* a = _arrow.Get()) a->SetEnabled(drawn);
    if (auto* a = _arrowShadow.Get()) a->SetEnabled(drawn);
    for (auto& r : _sparks)
      if (auto* sr = r.Get()) sr->SetEnabled(drawn);
  }

  halo->sortingOrder = scene_numbers::OrderBeside(base, -2);
  halo->color = {color.r + (1 - color.r) * 0.25f, color.g + (1 - color.g) * 0.25f,
                 color.b + (1 - color.b) * 0.25f, (0.55f + 0.35f * p) * _fade};
  halo->transform().localPosition = offset;

  const float k = Unscale();
  if (auto* a = _arrow.Get()) {
    // The arrow bounces 0.2 to 0.48 world units above the top of the owner's bounds, or above
    // radius when there is no owner; k turns that into local units.
    float h = owner ? owner->WorldBounds().yMax() - transform().Position().y : radius;
    float y = k * (h + 0.2f + 0.28f * std::abs(std::sin(3.5f * _t)));
    a->transform().localPosition = {0, y, 0};
    a->transform().localScale = {0.8f * k, 0.8f * k, 1};
    a->color = {1, 0.72f + 0.2f * p, 0.05f + 0.4f * p, _fade};
    a->sortingOrder = 30001;
    if (auto* sh = _arrowShadow.Get()) {
      // The sprite's pivot lies on its bottom edge, so the larger copy does not grow downwards;
      // the small drop lets the rim show under the tip too.
      sh->transform().localPosition = {0, y - 0.07f * k, 0};
      sh->transform().localScale = {1.28f * 0.8f * k, 1.22f * 0.8f * k, 1};
      sh->color.a = 0.85f * _fade;
      sh->sortingOrder = 30000;
    }
  }

  const Color spark{1 + (color.r - 1) * 0.35f, 1 + (color.g - 1) * 0.35f, 1 + (color.b - 1) * 0.35f,
                    1};
  for (size_t i = 0; i < _sparks.size(); ++i) {
    auto* sr = _sparks[i].Get();
    if (!sr) continue;
    float fi = static_cast<float>(i);
    float rise = 0.45f * _t + _phase[i];
    // Keeping only the fraction repeats each climb about every 2.2 s (1 / 0.45). The alpha sin(Pi
    // * rise) is zero at both ends, which hides the jump back to the bottom.
    rise -= std::floor(rise);
    float a = std::sin(engine::math::Pi * rise);
    auto& tr = sr->transform();
    tr.localPosition = Vector3{offset.x + 0.55f * radius * std::cos(_phase[i] * 6.283f * 1.618f) +
                                   0.08f * std::sin(2 * _t + fi),
                               offset.y + radius * (1.1f * rise - 0.25f), offset.z} *
                       k;
    float s = k * (0.26f + 0.16f * a);
    tr.localScale = {s, s, 1};
    tr.localRotation = 40 * fi + 90 * _t;
    sr->color = spark.WithAlpha(a * _fade);
    sr->sortingOrder = scene_numbers::OrderBeside(base, 2);
  }
}

}  // namespace kadiro::game
