#include "game/effects/WindSway2D.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "support/Fixtures.h"

namespace {

using engine::Color32;
using engine::GameObject;
using engine::Texture;
using engine::Vector2;
using engine::Vector3;
using kadiro::cinematic::WindSway2D;

// A strip of `frames` frames; the mask frees the top half of every frame and holds the
// bottom half rigid.
std::shared_ptr<Texture> Strip(int w, int h) {
  return Texture::Create(w, h, {200, 150, 100, 255});
}
std::shared_ptr<Texture> TopHalfFree(int w, int h) {
  auto m = Texture::Create(w, h, {0, 0, 0, 255});
  for (int y = h / 2; y < h; ++y)
    for (int x = 0; x < w; ++x) m->SetPixel32(x, y, {255, 0, 0, 255});
  return m;
}

// Twice the signed area of a triangle, for its winding.
float Winding(const std::vector<Vector3>& v, const int* t) {
  Vector2 a = v[t[0]].XY(), b = v[t[1]].XY(), c = v[t[2]].XY();
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

class WindSway2DTest : public kadiro::test::EngineTest {
 protected:
  WindSway2D* Figure(std::shared_ptr<Texture> tex, std::shared_ptr<Texture> mask, int frames) {
    auto* g = GameObject::Create("Figure");
    auto* w = g->AddComponent<WindSway2D>();
    w->SetArt(std::move(tex), std::move(mask), frames);
    return w;
  }
};

TEST_F(WindSway2DTest, OneFrameOfAStripStandsOnItsBottomCentre) {
  WindSway2D* w = Figure(Strip(512, 512), nullptr, 8);
  w->SetFrame(3);
  EXPECT_FLOAT_EQ(w->WidthUnits(), 0.64f);
  EXPECT_FLOAT_EQ(w->HeightUnits(), 5.12f);
  const engine::Mesh* m = w->BuiltMesh();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->vertices.size(), 19u * 27u);  // the default 18 x 26 cells
  ASSERT_EQ(m->triangles.size(), 6u * 18u * 26u);
  EXPECT_TRUE(m->Valid());
  const auto& rest = w->RestPositions();
  EXPECT_NEAR(rest.front().x, -0.32f, 1e-5f);
  EXPECT_NEAR(rest.front().y, 0, 1e-5f);
  EXPECT_NEAR(rest.back().x, 0.32f, 1e-5f);
  EXPECT_NEAR(rest.back().y, 5.12f, 1e-5f);
  EXPECT_NEAR(m->uv.front().x, 0.375f, 1e-6f);
  EXPECT_NEAR(m->uv.back().x, 0.5f, 1e-6f);
}

TEST_F(WindSway2DTest, AMirroredFigureSwapsSidesAndStillFacesTheViewer) {
  WindSway2D* w = Figure(Strip(256, 200), nullptr, 2);
  w->columns = 4;
  w->rows = 3;
  float firstWinding[2] = {0, 0};
  for (bool flip : {false, true}) {
    w->flipX = flip;
    w->Rebuild();
    const engine::Mesh* m = w->BuiltMesh();
    const auto& rest = w->RestPositions();
    EXPECT_NEAR(rest[0].x, flip ? 0.64f : -0.64f, 1e-5f) << flip;
    EXPECT_NEAR(m->uv[0].x, 0, 1e-6f) << flip;  // the picture's left edge moved, not its uv
    const float first = Winding(rest, &m->triangles[0]);
    for (size_t t = 0; t < m->triangles.size(); t += 3)
      ASSERT_GT(Winding(rest, &m->triangles[t]) * first, 0) << flip;  // every cell one way
    firstWinding[flip] = first;
  }
  // Not inside-out: the mirrored mesh winds the same way as the plain one.
  EXPECT_GT(firstWinding[0] * firstWinding[1], 0);
}

TEST_F(WindSway2DTest, TheMaskHoldsTheFeetRigidAndTheSwayStaysInsideTheBounds) {
  WindSway2D* w = Figure(Strip(128, 176), TopHalfFree(128, 176), 1);
  w->windStrength = 0.2f;
  w->gustiness = 1;
  w->bodySway = 0;
  const engine::Mesh* m = w->BuiltMesh();
  const auto& rest = w->RestPositions();
  const auto& weight = w->Weights();
  EXPECT_EQ(weight.front(), 0);    // feet
  EXPECT_EQ(weight.back(), 1);     // top of the head
  for (int f = 0; f < 600; ++f) {  // ten seconds of gusts
    Frames(1);
    const engine::Rect b = m->bounds;  // grown for the wind set after the build
    for (size_t i = 0; i < rest.size(); ++i) {
      Vector3 p = m->vertices[i];
      ASSERT_TRUE(b.Contains(p.XY()) || p.x == b.xMax() || p.y == b.yMax())
          << i << " frame " << f << " at " << p.x << "," << p.y << " bounds " << b.x << "," << b.y
          << " " << b.width << "x" << b.height;
      if (weight[i] == 0) ASSERT_EQ(p.x, rest[i].x) << i;  // only breathing moves it, upward
    }
  }
  // The wind's push along its direction never passes 1.05 x strength x gust (at most 1.5).
  float most = 0;
  for (size_t i = 0; i < rest.size(); ++i)
    most = std::max(most, std::abs(m->vertices[i].x - rest[i].x));
  EXPECT_LE(most, 1.05f * 0.2f * 1.5f + 1e-4f);
  EXPECT_GT(most, 0.01f);
}

TEST_F(WindSway2DTest, WithoutGustsOrDirectionTheWindPushesAlongXAtMostItsStrength) {
  WindSway2D* w = Figure(Strip(100, 100), Texture::Create(100, 100, {255, 0, 0, 255}), 1);
  w->gustiness = 0;
  w->windDirection = {0, 0};
  w->breathAmount = 0;
  const auto& rest = w->RestPositions();
  float maxDx = 0, minDx = 1;
  for (int f = 0; f < 300; ++f) {
    Frames(1);
    for (size_t i = 0; i < rest.size(); ++i) {
      float dx = w->BuiltMesh()->vertices[i].x - rest[i].x;
      maxDx = std::max(maxDx, dx);
      minDx = std::min(minDx, dx);
    }
  }
  EXPECT_LE(maxDx, 1.05f * w->windStrength + 1e-5f);
  EXPECT_GE(minDx, 0.05f * w->windStrength - 1e-5f);  // Wv is at least 0.05: always pushed +x
}

TEST_F(WindSway2DTest, BuildsOnlyWhenFramePictureMirroringOrGridChange) {
  auto tex = Strip(400, 100);
  WindSway2D* w = Figure(tex, nullptr, 4);
  Frames(1);
  int builds = w->BuildCount();
  struct Step {
    const char* what;
    std::function<void()> change;
    bool rebuilds;
  } steps[] = {
      {"same frame", [&] { w->SetFrame(0); }, false},
      {"tint only",
       [&] {
         w->tint = {1, 1, 1, 0.3f};
       },
       false},
      {"wind only", [&] { w->windStrength = 0.3f; }, false},
      {"new frame", [&] { w->SetFrame(2); }, true},
      {"frame past the strip", [&] { w->SetFrame(9); }, true},    // clamped to 3
      {"again past the strip", [&] { w->SetFrame(12); }, false},  // still 3
      {"mirrored", [&] { w->flipX = true; }, true},
      {"grid", [&] { w->columns = 6; }, true},
      {"art, even the same", [&] { w->SetArt(tex, nullptr, 4); }, true},
      {"frame set directly", [&] { w->frame = 1; }, true},
  };
  for (auto& s : steps) {
    s.change();
    Frames(1);
    EXPECT_EQ(w->BuildCount() > builds, s.rebuilds) << s.what;
    builds = w->BuildCount();
  }
  EXPECT_EQ(w->BuiltMesh()->colors.front().a, 0.3f);  // the tint reached the vertices
}

TEST_F(WindSway2DTest, ASlowFrameAdvancesTheFlipbookSeveralStepsButBuildsOnce) {
  WindSway2D* w = Figure(Strip(800, 100), nullptr, 8);
  w->playFlipbook = true;
  w->fps = 10;
  Frames(1, 0.01f);
  const int builds = w->BuildCount();
  Frames(1, 0.35f);  // three and a half steps
  EXPECT_EQ(w->frame, 3);
  EXPECT_EQ(w->BuiltFrame(), 3);
  EXPECT_EQ(w->BuildCount(), builds + 1);
  w->sequence = {5, 6};
  Frames(1, 0.1f);
  EXPECT_EQ(w->frame, 5);  // position 4 of the sequence wraps to 0
}

TEST_F(WindSway2DTest, ArtWithFewFramesAndNoPictureAreHandled) {
  WindSway2D* w = Figure(nullptr, nullptr, 0);
  EXPECT_EQ(w->frameCount, 1);
  EXPECT_EQ(w->BuiltMesh(), nullptr);
  EXPECT_EQ(w->WidthUnits(), 0);
  Frames(3);
  w->frame = 5;
  w->SetArt(Strip(300, 100), nullptr, 3);
  EXPECT_EQ(w->frame, 2);
  ASSERT_NE(w->BuiltMesh(), nullptr);
  EXPECT_EQ(w->GetComponent<engine::MeshFilter>()->mesh.get(), w->BuiltMesh());
}

TEST_F(WindSway2DTest, BreathingFasterThanHalfASecondIsHeldAtHalfASecond) {
  // Without a mask nothing sways in the wind: the top of the figure only breathes.
  WindSway2D* w = Figure(Strip(100, 200), nullptr, 1);
  w->breathPeriod = 0.2f;
  w->breathAmount = 0.05f;
  const float rest = w->RestPositions().back().y;
  std::vector<float> lift;
  for (int f = 0; f < 61; ++f) {
    Frames(1);
    lift.push_back(w->BuiltMesh()->vertices.back().y - rest);
  }
  const float amplitude = 2.0f * 0.05f;  // 2 units tall
  float most = 0;
  for (float l : lift) most = std::max(most, std::abs(l));
  EXPECT_GT(most, 0.9f * amplitude);
  EXPECT_LE(most, amplitude + 1e-5f);
  for (size_t i = 0; i + 30 < lift.size(); ++i) {
    EXPECT_NEAR(lift[i + 30], lift[i], 1e-3f) << i;   // a whole breath is half a second
    EXPECT_NEAR(lift[i + 15], -lift[i], 1e-3f) << i;  // and half of one a quarter
  }
}

}  // namespace
