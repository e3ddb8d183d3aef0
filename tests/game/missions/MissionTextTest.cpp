#include <gtest/gtest.h>

#include "MissionTestSupport.h"
#include "game/missions/NumberJoin.h"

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

// A number keeps the word after it on its line; a number before a sign or another number, or
// at the end, keeps its plain space.
TEST(MissionTextTest, ANumberIsJoinedToTheWordAfterIt) {
  using kadiro::game::missions::JoinNumbersToWords;
  struct Case {
    const char* text;
    std::string want;
  } cases[] = {
      {"وفي الساحة 4 نخلات صغيرة", "وفي الساحة 4" + Nbsp + "نخلات صغيرة"},
      {"قطفت 35 تمرة و24 تمرة", "قطفت 35" + Nbsp + "تمرة و24" + Nbsp + "تمرة"},
      {"في الساعة 6:30 صباحًا", "في الساعة 6:30" + Nbsp + "صباحًا"},
      {"8 + 7 = 15 نخلة", "8 + 7 = 15" + Nbsp + "نخلة"},
      {"بعد 3  أيام", "بعد 3  أيام"},  // two spaces: left as written
      {"العدد 12", "العدد 12"},
      {"12 km", "12" + Nbsp + "km"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(JoinNumbersToWords(c.text), c.want) << c.text;
  // Joined first, the formula helper still holds the formula and leaves the joined noun.
  EXPECT_EQ(Screen::LeftToRightFormulas(JoinNumbersToWords("8 + 7 = 15 نخلة")),
            Mark + "8" + Nbsp + "+" + Nbsp + "7" + Nbsp + "=" + Nbsp + "15" + Mark + Nbsp + "نخلة");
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

namespace {

using kadiro::game::missions::MissionText;

TEST(MissionTextTest, ACheckQuestionSplitsIntoItsWordsAndItsFormula) {
  struct Case {
    std::string prompt;
    bool split;
    std::string words, math;  // words is the whole prompt when nothing splits off
  } cases[] = {
      {"نتحقق: 59 − 24 = ؟", true, "نتحقق:", "59 − 24 = ?"},
      {"  نتحقق :\u00A012 × 4 = ؟\u00A0 ", true, "نتحقق :", "12 × 4 = ?"},
      {"الوقت: 10:15 + 0:45 = ?", true, "الوقت:", "10:15 + 0:45 = ?"},
      // Digits of another script start a formula too.
      {"نتحقق: ٥ + ٣ = ؟", true, "نتحقق:", "٥ + ٣ = ?"},
      // No operator, an Arabic word inside, no digit first, no colon, nothing after it.
      {"نتحقق: 59 24", false, "نتحقق: 59 24", ""},
      {"نتحقق: 5 + 3 تمرات", false, "نتحقق: 5 + 3 تمرات", ""},
      {"نتحقق: هل 5 + 3 = ؟", false, "نتحقق: هل 5 + 3 = ؟", ""},
      {"5 + 3 = ؟", false, "5 + 3 = ؟", ""},
      {"نتحقق:  \u00A0", false, "نتحقق:  \u00A0", ""},
      // Broken bytes are neither digits nor operators, and never read past the text.
      {"نتحقق: \xD9", false, "نتحقق: \xD9", ""},
      {"نتحقق: 5 + \xE2\x88", true, "نتحقق:", "5 + \xE2\x88"},
  };
  for (const auto& c : cases) {
    std::string words = "stale", math = "stale";
    EXPECT_EQ(MissionText::SplitMath(c.prompt, words, math), c.split) << c.prompt;
    EXPECT_EQ(words, c.words) << c.prompt;
    EXPECT_EQ(math, c.math) << c.prompt;
  }
}

TEST(MissionTextTest, TrimTakesPlainAndNoBreakSpacesFromBothEnds) {
  struct Case {
    std::string text, want;
  } cases[] = {
      {"", ""},
      {" \t\n\r\f\v", ""},
      {"\u00A0سارة\u00A0 ", "سارة"},
      {" a b ", "a b"},
      // A no-break space is two bytes: half of one is not a space, nor a lone continuation byte.
      {"\xA0x\xC2", "\xA0x\xC2"},
      {"x \xC2\xA0\xA0", "x \xC2\xA0\xA0"},
      // Other wide spaces are kept: prompts never carry them.
      {"\u2003x\u2003", "\u2003x\u2003"},
  };
  for (const auto& c : cases) EXPECT_EQ(MissionText::Trim(c.text), c.want) << c.text;
}

}  // namespace
