#include <gtest/gtest.h>

#include "MissionTestSupport.h"

namespace {

using Screen = kadiro::game::missions::MissionScreen;

const std::string Mark = "\u200E", Nbsp = "\u00A0";

TEST(MissionTextTest, FormulasInArabicTextAreHeldLeftToRightAndUnbroken) {
  struct Case {
    const char* text;
    std::string want;
  } cases[] = {
      {"نجمع: 8 + 7 = 15، ثم",
       "نجمع: " + Mark + "8" + Nbsp + "+" + Nbsp + "7" + Nbsp + "=" + Nbsp + "15" + Mark + "، ثم"},
      // Clock times keep their colon; a colon that ends a sentence is not part of a number.
      {"نطرح 10:15 − 3:45 بعد ذلك",
       "نطرح " + Mark + "10:15" + Nbsp + "\u2212" + Nbsp + "3:45" + Mark + " بعد ذلك"},
      {"ساعة: 250 + 180: نكتب",
       "ساعة: " + Mark + "250" + Nbsp + "+" + Nbsp + "180" + Mark + ": نكتب"},
      // A formula whose result is asked for ends with the question mark, turned plain.
      {"نتحقق 59 − 24 = ؟",
       "نتحقق " + Mark + "59" + Nbsp + "\u2212" + Nbsp + "24" + Nbsp + "=" + Nbsp + "?" + Mark},
      {"6 × 8 = 8 + 8", Mark + "6" + Nbsp + "\u00D7" + Nbsp + "8" + Nbsp + "=" + Nbsp + "8" + Nbsp +
                            "+" + Nbsp + "8" + Mark},
      // Numbers without an operator, a sign without a number after it, and the hyphen stay.
      {"قطفت 35 تمرة و24 تمرة", "قطفت 35 تمرة و24 تمرة"},
      {"الساعة 4:50 صباحًا", "الساعة 4:50 صباحًا"},
      {"نضيف 5 + ثم", "نضيف 5 + ثم"},
      {"5 - 3", "5 - 3"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Screen::LeftToRightFormulas(c.text), c.want) << c.text;
}

class MissionChoicesFitTest : public kadiro::test::MissionTest {};

// Four choices, or three under a prompt, stay inside the stage area rather than running into
// the feedback line and the hint button below it.
TEST_F(MissionChoicesFitTest, ChoicesStayInsideTheStageArea) {
  Begin("f");
  for (Stage stage : {Stage::Asked, Stage::Verify}) {
    PlayTo(stage);
    engine::UiSystem::ForceLayout();
    const engine::Rect area = screen->ContentArea()->ScreenRect();
    auto* list = Node("Choices");
    ASSERT_NE(list, nullptr);
    int shown = 0;
    for (auto& ch : list->Children()) {
      const engine::Rect r = ch->GetComponent<engine::RectTransform>()->ScreenRect();
      EXPECT_GE(r.y, area.y - 0.5f) << ch->Name();
      EXPECT_LE(r.y + r.height, area.y + area.height + 0.5f) << ch->Name();
      ++shown;
    }
    EXPECT_EQ(shown, 4);  // four options, or three options below the prompt
  }
}

}  // namespace

namespace {

// A wrong answer at the first station shows its words and the free hint at once: the two,
// and the buy-hint button of later stations, sit side by side.
TEST_F(MissionChoicesFitTest, TheFeedbackLineStaysClearOfTheHintPanelAndButton) {
  kadiro::game::PlayerState::AddCoins(100);
  Begin("f");
  PlayTo(Stage::Asked);
  screen->HintButton()->GetComponent<engine::Button>()->Press();
  AnswerWrong();
  ASSERT_TRUE(HintVisible());
  ASSERT_TRUE(HintButtonVisible());
  ASSERT_EQ(Feedback(), "ms_retry");
  engine::UiSystem::ForceLayout();
  auto rect = [](engine::GameObject* g) {
    return g->GetComponent<engine::RectTransform>()->ScreenRect();
  };
  const engine::Rect feedback =
      screen->FeedbackLabel()->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_FALSE(feedback.Overlaps(rect(screen->HintPanel())));
  EXPECT_FALSE(feedback.Overlaps(rect(screen->HintButton())));
}

}  // namespace
