#pragma once
// Pictures drawn in code once per run and shared (the tap prompt, the glow's halo, spark and
// arrow): a white-or-tinted RGBA texture filled pixel by pixel, and a sprite over all of it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

namespace kadiro::game {

// `pixel(x, y)` answers the colour of column x, row y (row 0 at the bottom).
template <class F>
std::shared_ptr<engine::Sprite> GenerateSprite(const char* name, int width, int height,
                                               engine::Vector2 pivot, float pixelsPerUnit,
                                               F&& pixel) {
  auto tex = engine::Texture::Create(width, height);
  tex->SetName(name);
  std::vector<engine::Color32> px(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) px[static_cast<size_t>(y * width + x)] = pixel(x, y);
  tex->SetPixels32(px);
  tex->Apply();
  auto s = engine::Sprite::Create(
      tex, {0, 0, static_cast<float>(width), static_cast<float>(height)}, pivot, pixelsPerUnit);
  s->name = name;
  return s;
}

// 255 × v truncated, v held to 0..1 first.
inline std::uint8_t Byte(float v) {
  if (!(v > 0)) return 0;
  if (v >= 1) return 255;
  return static_cast<std::uint8_t>(255.0f * v);
}

}  // namespace kadiro::game
