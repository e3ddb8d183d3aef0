#include "game/missions/SpeakerIcon.h"

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "game/ui/UiKit.h"

namespace kadiro::game::missions {

namespace {

// Coverage of the icon at (x, y), rows from the bottom, in a 128 x 128 square.
bool Covered(float x, float y) {
  // The speaker: a box and the cone opening to the right.
  static const std::vector<engine::Vector2> body = {{14, 48},  {38, 48}, {66, 22},
                                                    {66, 106}, {38, 80}, {14, 80}};
  if (UiKit::Inside(body, x, y)) return true;
  // Two waves: rings round the cone's mouth, inside ±45 degrees.
  const float dx = x - 66, dy = y - 64;
  if (dx <= 0 || std::fabs(dy) > dx * 1.05f) return false;
  const float r = std::sqrt(dx * dx + dy * dy);
  return (r >= 20 && r <= 29) || (r >= 40 && r <= 49);
}

}  // namespace

std::shared_ptr<engine::Sprite> SpeakerIcon() {
  static std::shared_ptr<engine::Sprite> sprite;
  if (sprite) return sprite;
  constexpr int kSize = 128;
  auto tex = engine::Texture::Create(kSize, kSize);
  tex->SetName("Speaker");
  std::vector<engine::Color32> px(kSize * kSize);
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) {
      int n = 0;  // four samples a pixel for smooth edges
      for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
          n += Covered(j + 0.25f + 0.5f * a, i + 0.25f + 0.5f * b) ? 1 : 0;
      px[static_cast<size_t>(i * kSize + j)] = {255, 255, 255,
                                                static_cast<std::uint8_t>(n * 255 / 4)};
    }
  tex->SetPixels32(px);
  tex->Apply();
  sprite = engine::Sprite::Create(tex, {0, 0, kSize, kSize}, {0.5f, 0.5f}, 100);
  sprite->name = "Speaker";
  return sprite;
}

}  // namespace kadiro::game::missions
