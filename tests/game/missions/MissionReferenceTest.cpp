// The mission card on the board scene, drawn headless at 1600 x 900 at three key moments of a
// Tamanrasset mission and compared with reference pictures, so a broken shaper, a formula
// read right to left, a stage running out of its area or a shifted card fails here:
//   a clock-time calculation with the bought hint (whose formula reads left to right),
//   the check question with its formula prompt, and the completion with its stars.
//
// Answers are given by pressing the card's buttons (no pointer, so no hover tints) and each
// picture is taken a second after the last answer, when shakes, tints and pops have settled.
//
// To refresh after an intended change of look:
//   KADIRO_UPDATE_REFERENCE=1 ./kadiro_tests --gtest_filter='MissionReference.*'
// then look at tests/reference/missions/compare_*.png before committing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/render/ReferencePicture.h"  // tests/engine/render
#include "engine/render/RenderFixture.h"     // tests/engine/render
#include "engine/render/Renderer.h"
#include "engine/ui/UiSystem.h"
#include "game/missions/MissionSandbox.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/ui/UiKit.h"
#include "support/Fixtures.h"

namespace kadiro::test {
namespace {

namespace fs = std::filesystem;
using game::missions::MissionSandbox;
using game::missions::MissionScreen;
using game::missions::UiKit;
using Stage = MissionScreen::Stage;

constexpr int kW = 1600, kH = 900;
// The same numbers as the gallery's: rounding gives a few levels here and there, a label out
// of place or a number pair swapped gives a patch of large differences.
constexpr ReferenceTolerance kTolerance{0.3, 40, 0.001};

class MissionReference : public EngineTest {
 protected:
  static engine::Renderer& Target() {
    static engine::Renderer* r = OpenHeadless(kW, kH);
    return *r;
  }

  void SetUp() override {
    _previous = engine::Renderer::Current();
    EngineTest::SetUp();
    engine::Log::SetEcho(false);
    ASSERT_TRUE(Target().IsOpen());
    Target().MakeCurrent();
    engine::UiSystem::Reset();
    _uiPass = engine::Renderer::AddPass(engine::Renderer::kUiPass,
                                        [](engine::Renderer& r) { engine::UiSystem::Draw(r); });
    engine::Random::Seed(1);
    ASSERT_TRUE(engine::SceneManager::LoadNow("MissionSandbox"));
    Step(2);
  }
  void TearDown() override {
    engine::Renderer::RemovePass(_uiPass);
    engine::UiSystem::Reset();
    EngineTest::TearDown();
    UiKit::Bold.reset();
    UiKit::Regular.reset();
    UiKit::Round.reset();
    engine::Log::SetEcho(true);
    if (_previous && _previous != &Target()) _previous->MakeCurrent();
  }

  static void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine::UiSystem::BeginFrame();
      engine::Runtime::StepFrame(1.0f / 60.0f);
    }
  }

  static void Press(const std::string& name) {
    auto* b =
        game::missions::FindButton(MissionScreen::Instance()->ContentArea()->gameObject(), name);
    ASSERT_NE(b, nullptr) << name;
    b->Press();
    Step(1);
  }
  // Right answers, each given a frame, until `stage` is reached (at its first step).
  static void PlayTo(Stage stage) {
    MissionScreen* s = MissionScreen::Instance();
    for (int guard = 0;
         guard < 20 && MissionScreen::DebugState() != "complete" && s->Current() != stage;
         ++guard) {
      ASSERT_TRUE(MissionScreen::DebugAnswerRight());
      Step(1);
      MissionScreen::DebugFlush();
      Step(1);
    }
    ASSERT_EQ(s->Current(), stage);
  }

  static void ExpectLooksLike(const std::string& name) {
    Step(60);
    Picture p;
    Target().RenderFrame();
    ASSERT_TRUE(Target().ReadPixels(p.rgba, p.width, p.height));
    Target().FinishFrame();
    for (const auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error && line.text.find("MainMenu") == std::string::npos)
        ADD_FAILURE() << line.text;
    EXPECT_TRUE(MatchesReference(
        p, fs::path(KADIRO_SOURCE_DIR) / "tests/reference/missions" / (name + ".png"), kTolerance));
  }

  static void Start() {
    auto* board = engine::FindObjectOfType<MissionSandbox>();
    ASSERT_NE(board, nullptr);
    board->Play("10");
    Step(1);
    ASSERT_TRUE(MissionScreen::IsOpen());
  }

 private:
  engine::Renderer* _previous = nullptr;
  int _uiPass = -1;
};

TEST_F(MissionReference, AClockTimeCalculationWithItsHint) {
  Start();
  PlayTo(Stage::Calc);
  engine::GameObject* hint = MissionScreen::Instance()->HintButton();
  ASSERT_NE(hint, nullptr);
  hint->GetComponent<engine::Button>()->Press();  // the board's purse pays for it
  Press("K7");
  ExpectLooksLike("compare_calc_time");
}

TEST_F(MissionReference, TheCheckQuestionWithItsFormula) {
  Start();
  PlayTo(Stage::Verify);
  ExpectLooksLike("compare_verify_formula");
}

TEST_F(MissionReference, TheCompletionWithItsStars) {
  Start();
  PlayTo(Stage::Calc);
  for (const char* key : {"K7", "Box1", "K1", "K0", "KOK"})
    Press(key);  // 7:10, one wrong: two stars
  PlayTo(Stage::Final);
  ASSERT_TRUE(MissionScreen::DebugAnswerRight());
  Step(1);
  ASSERT_EQ(MissionScreen::DebugState(), "complete");
  ExpectLooksLike("compare_complete");
}

}  // namespace
}  // namespace kadiro::test
