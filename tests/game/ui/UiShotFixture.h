#pragma once
// A case that draws UI screens headless at a window size of its choosing and photographs them:
// one off-screen target per size for the whole run, the UI's drawing pass while the case runs,
// frames stepped as the app steps them, and the UI kit's fonts and rounded sprite dropped
// afterwards (a screen hands them in and they outlive scenes).
//
//   class MyScreenReference : public UiShotTest {};
//   TEST_F(MyScreenReference, Looks) {
//     Open(1600, 900);
//     ...load, Step(30)...
//     EXPECT_TRUE(MatchesReference(Photograph(), path, tolerance));
//   }
#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/ReferencePicture.h"  // tests/engine/render
#include "engine/render/RenderFixture.h"     // tests/engine/render
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/ui/UiKit.h"
#include "support/Fixtures.h"

namespace kadiro::test {

class UiShotTest : public EngineTest {
 protected:
  static engine::Renderer& TargetOf(int width, int height) {
    static std::map<std::pair<int, int>, engine::Renderer*> targets;
    engine::Renderer*& r = targets[{width, height}];
    if (!r) r = OpenHeadless(width, height);
    return *r;
  }

  void SetUp() override {
    _previous = engine::Renderer::Current();
    EngineTest::SetUp();
    engine::Log::SetEcho(false);
    _uiPass = engine::Renderer::AddPass(engine::Renderer::kUiPass,
                                        [](engine::Renderer& r) { engine::UiSystem::Draw(r); });
  }
  void TearDown() override {
    engine::Renderer::RemovePass(_uiPass);
    engine::UiSystem::Reset();
    EngineTest::TearDown();
    game::missions::UiKit::Bold.reset();
    game::missions::UiKit::Regular.reset();
    game::missions::UiKit::Round.reset();
    engine::Log::SetEcho(true);
    // A target another fixture opened is theirs again.
    if (_previous && _previous != _target) _previous->MakeCurrent();
  }

  // Draws from now on into a window of this size. Call before loading the screen.
  void Open(int width, int height) {
    _target = &TargetOf(width, height);
    ASSERT_TRUE(_target->IsOpen());
    _target->MakeCurrent();
    engine::UiSystem::Reset();
  }

  // Frames of 1/60 s with the UI's pointer step, as the app runs them.
  static void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::UiSystem::BeginFrame();
      engine::Runtime::StepFrame(1.0f / 60.0f);
    }
  }

  // The next frame as drawn.
  Picture Photograph() {
    Picture p;
    if (!_target) {
      ADD_FAILURE() << "Open a window size first";
      return p;
    }
    _target->RenderFrame();
    EXPECT_TRUE(_target->ReadPixels(p.rgba, p.width, p.height));
    _target->FinishFrame();
    return p;
  }

 private:
  engine::Renderer* _previous = nullptr;
  engine::Renderer* _target = nullptr;
  int _uiPass = -1;
};

}  // namespace kadiro::test
