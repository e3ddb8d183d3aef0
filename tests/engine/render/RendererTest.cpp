// Drawing through the one geometry path, headless: what is drawn is what is read back.
#include <stb/stb_image.h>

#include <filesystem>

#include "engine/app/Driver.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/RenderFixture.h"  // tests/engine/render

namespace kadiro::test {
namespace {

using engine::Color;
using engine::Color32;
using engine::Rect;
using engine::Renderer;

// R() opens one renderer at kW x kH for the whole run, so this checks that shared renderer and not
// one made for the test.
TEST_F(RenderTest, OpensHeadlessWithTheRequestedSize) {
  EXPECT_EQ(R().OutputSize(), engine::Vector2(kW, kH));
  EXPECT_FALSE(R().BackendName().empty());
}

// Pass coordinates are screen pixels with y downwards, and the far edges are exclusive: x 10 with
// width 30 ends at pixel 39, y 20 with height 15 at pixel 34. Both extreme corners and their outer
// neighbours are read, so an error of one pixel shows.
TEST_F(RenderTest, AQuadIsDrawnWhereAsked) {
  AddPass(Renderer::kUiPass, [](Renderer& r) { r.FillRect({10, 20, 30, 15}, Color::Bytes(200, 40, 60)); });
  auto px = DrawFrame();
  EXPECT_TRUE(Near(At(px, 10, 20), {200, 40, 60}));
  EXPECT_TRUE(Near(At(px, 39, 34), {200, 40, 60}));
  EXPECT_TRUE(Near(At(px, 40, 20), {0, 0, 0}));  // just right of it
  EXPECT_TRUE(Near(At(px, 10, 35), {0, 0, 0}));  // just below it
}

}  // namespace
}  // namespace kadiro::test

namespace kadiro::test {
namespace {

using engine::Color;
using engine::Color32;
using engine::GameObject;
using engine::Rect;
using engine::Renderer;

// A fresh texture and sprite for each call, so a test may change the pivot or pixelsPerUnit of one
// without touching another. White leaves the renderer's colour as it is when multiplied.
std::shared_ptr<engine::Sprite> WhiteSprite(float ppu = 10) {
  auto tex = engine::Texture::Create(4, 4, {255, 255, 255, 255});
  return engine::Sprite::Create(tex, {0, 0, 4, 4}, {0.5f, 0.5f}, ppu);
}

// A camera showing 9 world units from top to bottom: 10 screen pixels per unit on 160x90.
engine::Camera* MakeCamera() {
  auto* g = GameObject::Create("Camera");
  auto* cam = g->AddComponent<engine::Camera>();
  // Half the visible height: 2 x 4.5 = 9 units over 90 pixels gives the 10 pixels per unit that
  // the expected positions below rest on.
  cam->orthographicSize = 4.5f;
  // Not black, so a pixel showing the camera's background differs from one in a frame without a
  // camera, which reads (0, 0, 0).
  cam->backgroundColor = Color::Bytes(10, 20, 30);
  return cam;
}

engine::SpriteRenderer* MakeSprite(const char* name, engine::Vector2 at, Color color, const char* layer, int order) {
  auto* g = GameObject::Create(name);
  g->transform().localPosition = {at.x, at.y, 0};
  auto* sr = g->AddComponent<engine::SpriteRenderer>();
  sr->sprite = WhiteSprite();
  sr->color = color;
  sr->sortingLayerName = layer;
  sr->sortingOrder = order;
  return sr;
}

TEST_F(RenderTest, WorldDrawsByLayerThenOrderThenSubmission) {
  // The list runs from back to front: Background is drawn first and Foreground covers the others.
  engine::SortingLayers::Define({"Background", "Default", "Foreground"});
  struct Case {
    const char* layerA;
    int orderA;
    const char* layerB;
    int orderB;
    bool bOnTop;  // b is created second
  } cases[] = {
      {"Default", 0, "Default", 1, true},
      {"Default", 5, "Default", -5, false},
      {"Foreground", -10, "Default", 10, false},
      {"Background", 3, "Foreground", -3, true},
      {"Default", 2, "Default", 2, true},  // same keys: the later one on top
      {"NoSuchLayer", 0, "Foreground", 0, true},  // unknown layers draw as Default
  };
  for (const auto& c : cases) {
    // Each case starts from an empty scene, so the camera and sprites of the case before don't
    // take part.
    engine::SceneManager::LoadEmpty("Sorting");
    MakeCamera();
    MakeSprite("A", {0, 0}, Color::Bytes(255, 0, 0), c.layerA, c.orderA);
    MakeSprite("B", {0, 0}, Color::Bytes(0, 0, 255), c.layerB, c.orderB);
    auto px = DrawFrame();
    // Both sprites are 4 pixels wide around (80, 45), covering x 78..81 and y 43..46, so this
    // pixel shows whichever was drawn last.
    Color32 centre = At(px, kW / 2, kH / 2);
    EXPECT_TRUE(Near(centre, c.bOnTop ? Color32{0, 0, 255} : Color32{255, 0, 0}))
        << c.layerA << " " << c.orderA << " / " << c.layerB << " " << c.orderB;
    EXPECT_TRUE(Near(At(px, 2, 2), {10, 20, 30}));  // the camera's background
  }
  // The layers are static state shared by the run; left as they were, they would change how later
  // tests sort.
  engine::SortingLayers::Define({"Default"});
}

TEST_F(RenderTest, SpritesSitOnTheirPivotAtPixelsPerUnit) {
  MakeCamera();
  // 4 px at 10 px/unit: 0.4 units; the camera maps a unit to 10 screen pixels: 4 px on screen.
  auto* sr = MakeSprite("S", {2, 1}, Color::White(), "Default", 0);
  sr->sprite->pivot = {0, 0};  // bottom-left corner at (2, 1)
  auto px = DrawFrame();
  // World (2, 1) is screen (80 + 20, 45 - 10) = (100, 35); the sprite covers x 100..103, y 31..34.
  EXPECT_TRUE(Near(At(px, 100, 34), {255, 255, 255}));
  EXPECT_TRUE(Near(At(px, 103, 31), {255, 255, 255}));
  EXPECT_TRUE(Near(At(px, 104, 33), {10, 20, 30}));
  // World y goes up while screen y goes down: the sprite stands on y = 1, so row 35, just under
  // its bottom edge, is background.
  EXPECT_TRUE(Near(At(px, 101, 35), {10, 20, 30}));
  // Bounds are in world units with x and y at the lower left corner. With the pivot at (0, 0) that
  // corner is the object's own position.
  Rect b = sr->WorldBounds();
  EXPECT_NEAR(b.x, 2, 1e-5);
  EXPECT_NEAR(b.y, 1, 1e-5);
  EXPECT_NEAR(b.width, 0.4f, 1e-5);
}

TEST_F(RenderTest, FlipMirrorsAboutThePivot) {
  MakeCamera();
  auto tex = engine::Texture::Create(2, 1, {0, 0, 0, 255});
  // No Apply is needed here: the texture has not been drawn yet, so its first upload takes these
  // pixels along.
  tex->SetPixel32(0, 0, {255, 0, 0, 255});  // left red, right green
  tex->SetPixel32(1, 0, {0, 255, 0, 255});
  // With linear filtering the two colours would blend: the texel centres lie at x 30 and 130, so
  // pixel 40 would already be about a tenth green, beyond the tolerance of Near.
  tex->filter = engine::Texture::Filter::Point;
  auto* g = GameObject::Create("F");
  auto* sr = g->AddComponent<engine::SpriteRenderer>();
  sr->sprite = engine::Sprite::Create(tex, {0, 0, 2, 1}, {0.5f, 0.5f}, 0.1f);  // 20 x 10 units
  // The pivot is the centre, so flipping keeps the same area covered and swaps just the two
  // halves. The sprite is 200 pixels wide on screen, each half 100, and the samples at x 40 and
  // 120 fall well inside them.
  for (bool flip : {false, true}) {
    sr->flipX = flip;
    auto px = DrawFrame();
    EXPECT_TRUE(Near(At(px, kW / 2 - 40, kH / 2), flip ? Color32{0, 255, 0} : Color32{255, 0, 0})) << flip;
    EXPECT_TRUE(Near(At(px, kW / 2 + 40, kH / 2), flip ? Color32{255, 0, 0} : Color32{0, 255, 0})) << flip;
  }
}

TEST_F(RenderTest, MeshesTakeVertexColoursAndTheRenderersOwnTexture) {
  MakeCamera();
  auto* g = GameObject::Create("M");
  auto mesh = std::make_shared<engine::Mesh>();
  // A quad of 4 x 4 units around the origin, top half and bottom half coloured apart.
  mesh->vertices = {{-2, -2}, {2, -2}, {2, 2}, {-2, 2}};
  mesh->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  // In the order of the vertices: the two bottom corners are red, the two top ones white, with a
  // gradient between them.
  mesh->colors = {Color::Bytes(255, 0, 0), Color::Bytes(255, 0, 0), Color::White(), Color::White()};
  mesh->triangles = {0, 1, 2, 0, 2, 3};
  mesh->RecalculateBounds();
  g->AddComponent<engine::MeshFilter>()->mesh = mesh;
  auto* mr = g->AddComponent<engine::MeshRenderer>();
  mr->material = std::make_shared<engine::Material>();
  mr->material->mainTexture = engine::Texture::Create(2, 2, {0, 0, 255, 255});  // blue, shared
  // The block overrides the texture for this renderer alone; the material, which others could
  // share, keeps its blue one.
  engine::MaterialPropertyBlock block;
  block.SetTexture("_MainTex", engine::Texture::Create(2, 2, {0, 255, 0, 255}));  // green, this one's own
  mr->SetPropertyBlock(block);
  auto px = DrawFrame();
  // Near the top edge the colour is white x green; near the bottom red x green = black.
  EXPECT_TRUE(Near(At(px, kW / 2, kH / 2 - 19), {0, 255, 0}, 20));
  EXPECT_TRUE(Near(At(px, kW / 2, kH / 2 + 19), {0, 0, 0}, 20));
  // Without the property the material's texture shows.
  mr->SetPropertyBlock({});
  px = DrawFrame();
  EXPECT_TRUE(Near(At(px, kW / 2, kH / 2 - 19), {0, 0, 255}, 20));
}

TEST_F(RenderTest, UvOutsideTheUnitSquareIsClampedNotRefused) {
  auto tex = engine::Texture::Create(1, 1, {250, 200, 0, 255});
  // The uv runs from -1 to 2 across the quad. The lambda holds tex by reference, which works
  // because TearDown removes the pass before another frame is drawn.
  AddPass(Renderer::kUiPass, [&](Renderer& r) { r.DrawQuad(tex.get(), {0, 0, 20, 20}, Color::White(), {-1, -1, 3, 3}); });
  auto px = DrawFrame();
  EXPECT_TRUE(Near(At(px, 10, 10), {250, 200, 0}));
}

TEST_F(RenderTest, ClipsNestByIntersection) {
  AddPass(Renderer::kUiPass, [](Renderer& r) {
    r.PushClip({10, 10, 60, 40});
    r.PushClip({40, 0, 100, 30});  // meets the first in x 40..70, y 10..30
    EXPECT_EQ(r.CurrentClip(), Rect(40, 10, 30, 20));
    // Asks for the whole screen, so the clip alone decides what is filled.
    r.FillRect({0, 0, 160, 90}, Color::Bytes(0, 255, 0));
    r.PopClip();
    r.FillRect({0, 40, 160, 50}, Color::Bytes(255, 0, 0));  // only y 40..50 of the first clip
    r.PopClip();
    // Pushes and pops must balance within the pass. This check and the one above run while
    // DrawFrame draws, not when the pass is added.
    EXPECT_EQ(r.ClipDepth(), 0);
  });
  auto px = DrawFrame();
  EXPECT_TRUE(Near(At(px, 45, 15), {0, 255, 0}));
  // The misses are chosen one by one: (35, 15) is inside the first clip only, (75, 15) inside the
  // second only, and (45, 35) in the first but below the second.
  EXPECT_TRUE(Near(At(px, 35, 15), {0, 0, 0}));
  EXPECT_TRUE(Near(At(px, 75, 15), {0, 0, 0}));
  EXPECT_TRUE(Near(At(px, 45, 35), {0, 0, 0}));
  EXPECT_TRUE(Near(At(px, 20, 45), {255, 0, 0}));
  EXPECT_TRUE(Near(At(px, 20, 55), {0, 0, 0}));
}

TEST_F(RenderTest, PassesRunInOrderAfterTheWorld) {
  MakeCamera();
  // At 0.1 pixels per unit the 4 pixel sprite is 40 units, or 400 screen pixels, and fills the
  // screen. Its order of 1000 shows that sorting within the world can't lift a sprite above a
  // later pass.
  MakeSprite("Big", {0, 0}, Color::Bytes(255, 0, 0), "Default", 1000)->sprite->pixelsPerUnit = 0.1f;
  std::vector<int> ran;
  // Added before the pass with the lower number, so running in the order of adding would give {2,
  // 1} and fail.
  AddPass(Renderer::kUiPass + 1, [&](Renderer&) { ran.push_back(2); });
  AddPass(Renderer::kUiPass, [&](Renderer& r) {
    ran.push_back(1);
    r.FillRect({0, 0, 10, 10}, Color::Bytes(0, 255, 0));
  });
  auto px = DrawFrame();
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_TRUE(Near(At(px, 5, 5), {0, 255, 0}));   // the overlay covers the world
  EXPECT_TRUE(Near(At(px, 50, 50), {255, 0, 0}));
}

TEST_F(RenderTest, CameraMapsScreenAndWorldBothWays) {
  auto* cam = MakeCamera();
  // Off the origin on both axes, so a mapping that forgets the camera's position fails. For (100,
  // 35): 20 pixels right and 10 up are 2 and 1 units, giving (3 + 2, -2 + 1) = (5, -1).
  cam->transform().localPosition = {3, -2, 0};
  struct Case {
    engine::Vector2 screen, world;
  } cases[] = {
      {{80, 45}, {3, -2}},       // centre
      {{0, 0}, {-5, 2.5f}},      // top left: 8 units left, 4.5 up
      {{160, 90}, {11, -6.5f}},  // bottom right
      {{100, 35}, {5, -1}},
  };
  for (auto c : cases) {
    auto w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-4) << c.screen.x << "," << c.screen.y;
    EXPECT_NEAR(w.y, c.world.y, 1e-4) << c.screen.x << "," << c.screen.y;
    auto s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
  }
  EXPECT_NEAR(cam->Aspect(), 160.0f / 90.0f, 1e-5);
  EXPECT_NEAR(cam->PixelsPerUnit(), 10, 1e-5);
}

TEST_F(RenderTest, ScreenshotWritesTheFrameAsDrawn) {
  AddPass(Renderer::kUiPass, [](Renderer& r) {
    r.FillRect({0, 0, 160, 90}, Color::Bytes(20, 40, 60));
    r.FillRect({100, 10, 40, 30}, Color::Bytes(230, 120, 10));
  });
  // The test does not make the "shots" folder itself; the capture has to cope with that.
  auto file = data.path() / "shots" / "frame.png";
  bool done = false, ok = false;
  R().RenderFrame();
  // Asked between RenderFrame and FinishFrame; the callback runs inside FinishFrame, while the
  // locals it refers to still exist.
  R().CaptureToPng(file.string(), [&](bool result) {
    done = true;
    ok = result;
  });
  EXPECT_FALSE(std::filesystem::exists(file));  // written at the frame's end, not before
  R().FinishFrame();
  // Kept apart from ok, so a callback that never ran is told from a write that failed.
  ASSERT_TRUE(done);
  ASSERT_TRUE(ok);
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, kW);
  EXPECT_EQ(h, kH);
  std::vector<std::uint8_t> px(png, png + static_cast<size_t>(w) * h * 4);
  stbi_image_free(png);
  EXPECT_TRUE(Near(At(px, 120, 20), {230, 120, 10}));
  EXPECT_TRUE(Near(At(px, 100, 10), {230, 120, 10}));
  EXPECT_TRUE(Near(At(px, 99, 10), {20, 40, 60}));
  EXPECT_TRUE(Near(At(px, 120, 40), {20, 40, 60}));
  // Near ignores alpha, so the opaque result is checked on its own.
  EXPECT_EQ(At(px, 5, 5).a, 255);
}

TEST_F(RenderTest, ScreenshotCommandCapturesAtTheEndOfItsFrame) {
  AddPass(Renderer::kUiPass, [](Renderer& r) { r.FillRect({0, 0, 160, 90}, Color::Bytes(0, 200, 0)); });
  auto file = data.path() / "cmd.png";
  auto r = engine::Driver::Execute("screenshot " + file.string());
  EXPECT_EQ(r.kind, engine::CommandResult::Kind::Ok);
  EXPECT_EQ(r.waitFrames, 1);  // the script resumes after this frame is drawn
  DrawFrame();
  int w = 0, h = 0, n = 0;
  unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
  ASSERT_NE(png, nullptr);
  EXPECT_TRUE(Near({png[0], png[1], png[2], 255}, {0, 200, 0}));
  stbi_image_free(png);
  EXPECT_EQ(engine::Driver::Execute("screenshot").kind, engine::CommandResult::Kind::Error);
}

TEST_F(RenderTest, AnUnwritablePathIsLoggedAndReportedAsFailure) {
  // A folder already bears the name of the picture, so it can't be opened as a file for writing.
  std::filesystem::create_directories(data.path() / "taken");
  // Starts as true, so only a callback reporting failure can make the check below pass.
  bool result = true;
  R().RenderFrame();
  R().CaptureToPng((data.path() / "taken").string(), [&](bool ok) { result = ok; });  // a folder
  R().FinishFrame();
  EXPECT_FALSE(result);
  EXPECT_TRUE(engine::Log::Contains("[Render] Cannot write the picture"));
}

TEST_F(RenderTest, FramesComposedWithoutRasterisingStillReachACapture) {
  // A destructor, because ASSERT_NE leaves the test early and the shared renderer would otherwise
  // stay without rasterising for the tests after this one.
  struct Restore {
    ~Restore() { R().SetRasterising(true); }
  } restore;
  Color32 fill{0, 0, 0, 255};
  AddPass(Renderer::kUiPass, [&](Renderer& r) {
    r.FillRect({0, 0, 160, 90}, Color::Bytes(fill.r, fill.g, fill.b));
  });
  R().SetRasterising(false);
  // Compared with itself later, since the shared renderer has been counting frames since earlier
  // tests.
  const auto presented = R().FramesPresented();
  for (std::uint8_t v : {10, 200, 90}) {  // a frame that changes every time
    fill = {v, 60, 30, 255};
    R().RenderFrame();
    R().FinishFrame();
  }
  EXPECT_EQ(R().FramesPresented(), presented);
  // A capture asked for before the frame (the screenshot command) and after it (a certificate
  // written from a pass) both get the frame composed last.
  for (bool before : {true, false}) {
    SCOPED_TRACE(before ? "asked before the frame" : "asked after the frame");
    // Red is 250, then 5, and the loop above ended at 90, so a capture holding any earlier frame
    // is off by far more than the tolerance.
    fill = {before ? std::uint8_t{250} : std::uint8_t{5}, 120, 10, 255};
    auto file = data.path() / (before ? "before.png" : "after.png");
    if (before) R().CaptureToPng(file.string());
    R().RenderFrame();
    if (!before) R().CaptureToPng(file.string());
    R().FinishFrame();
    int w = 0, h = 0, n = 0;
    unsigned char* png = stbi_load(file.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_TRUE(Near({png[0], png[1], png[2], 255}, fill));
    stbi_image_free(png);
  }
}

}  // namespace
}  // namespace kadiro::test
