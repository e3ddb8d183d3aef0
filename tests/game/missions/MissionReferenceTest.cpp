// The mission card on the board scene, drawn headless at three key moments of a Tamanrasset
// mission and compared with reference pictures, so a broken shaper, a formula read right to
// left, a stage running out of its area or a shifted card fails here:
//   a clock-time calculation with the bought hint (whose formula reads left to right),
//   the check question with its formula prompt, and the completion with its stars,
// each at a 16:10 tablet, the desktop shape, a tall phone and a 4:3 tablet, and once more on
// that phone's screen known to be 6 inches, where the card is laid out for a finger.
//
// Answers are given by pressing the card's buttons (no pointer, so no hover tints) and each
// picture is taken a second after the last answer, when shakes, tints and pops have settled.
// The references are kept at half size on each side.
//
// To refresh after an intended change of look:
//   KADIRO_UPDATE_REFERENCE=1 ./kadiro_tests --gtest_filter='*MissionReference*'
// then look at tests/reference/missions/compare_*.png before committing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/app/Display.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/missions/MissionSandbox.h"
#include "game/missions/MissionScreen.h"
#include "game/missions/MissionUi.h"
#include "game/ui/UiShotFixture.h"  // tests/game/ui

namespace kadiro::test {
namespace {

namespace fs = std::filesystem;
using game::missions::MissionSandbox;
using game::missions::MissionScreen;
using Stage = MissionScreen::Stage;

// The same numbers as the gallery's: rounding gives a few levels here and there, a label out
// of place or a number pair swapped gives a patch of large differences.
constexpr ReferenceTolerance kTolerance{0.3, 40, 0.001, 2};

struct Size {
  int width, height;
  float inches = 0;  // the screen's diagonal; 0: not known
};

std::string SizeName(const Size& s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height) +
         (s.inches > 0 ? "_" + std::to_string(static_cast<int>(s.inches)) + "in" : "");
}

class MissionReference : public UiShotTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    UiShotTest::SetUp();
    Open(GetParam().width, GetParam().height);
    engine::Display::SetPixelsPerInch(engine::Display::PixelsPerInchFor(
        {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)},
        GetParam().inches));
    engine::Random::Seed(1);
    ASSERT_TRUE(engine::SceneManager::LoadNow("MissionSandbox"));
    Step(2);
  }

  void TearDown() override {
    engine::Display::SetPixelsPerInch(0);
    UiShotTest::TearDown();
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

  void ExpectLooksLike(const std::string& name) {
    Step(60);
    Picture p = Photograph();
    for (const auto& line : engine::Log::Lines())
      if (line.level == engine::LogLevel::Error && line.text.find("MainMenu") == std::string::npos)
        ADD_FAILURE() << line.text;
    const std::string file = name + "_" + SizeName(GetParam()) + ".png";
    EXPECT_TRUE(MatchesReference(p, fs::path(KADIRO_SOURCE_DIR) / "tests/reference/missions" / file,
                                 kTolerance));
  }

  static void Start() {
    auto* board = engine::FindObjectOfType<MissionSandbox>();
    ASSERT_NE(board, nullptr);
    board->Play("10");
    Step(1);
    ASSERT_TRUE(MissionScreen::IsOpen());
  }
};

TEST_P(MissionReference, AClockTimeCalculationWithItsHint) {
  Start();
  PlayTo(Stage::Calc);
  engine::GameObject* hint = MissionScreen::Instance()->HintButton();
  ASSERT_NE(hint, nullptr);
  hint->GetComponent<engine::Button>()->Press();  // the board's purse pays for it
  Press("K7");
  ExpectLooksLike("compare_calc_time");
}

TEST_P(MissionReference, TheCheckQuestionWithItsFormula) {
  Start();
  PlayTo(Stage::Verify);
  ExpectLooksLike("compare_verify_formula");
}

TEST_P(MissionReference, TheCompletionWithItsStars) {
  Start();
  PlayTo(Stage::Calc);
  for (const char* key : {"K7", "Box1", "K1", "K0", "KOK"})
    Press(key);  // 7:10, one wrong: two stars, the right two gold
  PlayTo(Stage::Final);
  ASSERT_TRUE(MissionScreen::DebugAnswerRight());
  Step(1);
  ASSERT_EQ(MissionScreen::DebugState(), "complete");
  ExpectLooksLike("compare_complete");
}

INSTANTIATE_TEST_SUITE_P(Sizes, MissionReference,
                         ::testing::Values(Size{1280, 800}, Size{1600, 900}, Size{2340, 1080},
                                           Size{2048, 1536}, Size{2340, 1080, 6}),
                         [](const ::testing::TestParamInfo<Size>& i) { return SizeName(i.param); });

}  // namespace
}  // namespace kadiro::test
