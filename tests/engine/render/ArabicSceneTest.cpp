// A small world with sprites and Arabic labels drawn headless and photographed: the picture a
// child would see. Set KADIRO_SHOTS to a folder to keep the picture and look at it.
#include <cstdlib>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/RenderFixture.h"  // tests/engine/render
#include "engine/text/Font.h"

namespace kadiro::test {
namespace {

using engine::Color;
using engine::Renderer;
using engine::TextSettings;

class ArabicSceneTest : public RenderTest {};

TEST_F(ArabicSceneTest, LabelsAndSpritesDrawTogether) {
  auto* camObj = engine::GameObject::Create("Camera");
  auto* cam = camObj->AddComponent<engine::Camera>();
  cam->orthographicSize = 0.45f;  // 100 px per unit on this small target
  cam->backgroundColor = Color::Bytes(250, 237, 209);
  struct Pic {
    const char* path;
    float x, y;
    int order;
  } pics[] = {{"Art/ui/heart_full", -0.6f, -0.2f, 0}, {"Art/ui/icon_coin", -0.3f, -0.25f, 1}, {"Art/ui/icon_key", 0.55f, -0.2f, 0}};
  for (auto& p : pics) {
    auto* g = engine::GameObject::Create(p.path);
    g->transform().localPosition = {p.x, p.y, 0};
    g->transform().localScale = {0.35f, 0.35f, 1};
    auto* sr = g->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Sprite::Load(p.path);
    ASSERT_TRUE(sr->sprite) << p.path;
    sr->sortingOrder = p.order;
  }
  auto regular = engine::Font::Load("Fonts/NotoSansArabic-Regular");
  auto bold = engine::Font::Load("Fonts/NotoSansArabic-Bold");
  ASSERT_TRUE(regular && bold);
  TextSettings title;
  title.size = 17;
  title.width = 150;
  title.height = 30;
  title.align = engine::HorizontalAlign::Center;
  TextSettings formula = title;
  formula.size = 14;
  formula.valign = engine::VerticalAlign::InkMiddle;
  formula.align = engine::HorizontalAlign::Right;
  auto a = bold->Layout("مرحبا بك في بسكرة", title);
  auto b = regular->Layout("12 × 4 = ؟ ثم 7 − 2", formula);
  AddPass(Renderer::kUiPass, [&](Renderer& r) {
    engine::DrawText(r, *a, {5, 2}, Color::Bytes(89, 51, 20));
    r.FillRect({5, 32, 150, 24}, Color::Bytes(255, 247, 229));
    engine::DrawText(r, *b, {5, 29}, Color::Bytes(217, 140, 38));
  });
  auto px = DrawFrame();
  // Ink where the title is, the parchment where nothing is drawn.
  int ink = 0;
  for (int y = 2; y < 32; ++y)
    for (int x = 5; x < 155; ++x)
      if (At(px, x, y).r < 200) ++ink;
  EXPECT_GT(ink, 150);
  EXPECT_TRUE(Near(At(px, 1, 1), {250, 237, 209}));
  // Every glyph of the formula exists (no empty boxes from a missing character).
  for (const auto& q : b->quads) EXPECT_NE(q.glyph, 0u);

  if (const char* dir = std::getenv("KADIRO_SHOTS")) {
    std::filesystem::create_directories(dir);
    R().RenderFrame();
    R().CaptureToPng((std::filesystem::path(dir) / "arabic_scene.png").string());
    R().FinishFrame();
  }
}

}  // namespace
}  // namespace kadiro::test
