/*
 * Checks the table of interface texts: lookup by key, filling in numbered placeholders, and what
 * appears when the table is absent, broken or oddly filled. A lookup answers with some text
 * instead of failing, and an unknown key comes back as itself. UseFiles takes the mission content
 * first and the text table second. The placeholder tests at the end need no table, because
 * FormatText and ToText work on their arguments alone.
 */
#include "game/content/UiText.h"

#include <gtest/gtest.h>

#include "ContentTestSupport.h"
#include "engine/core/Log.h"
#include "game/content/TextKeys.h"

namespace {

using kadiro::game::missions::DomainTextKey;
using kadiro::game::missions::UiText;

class UiTextTest : public kadiro::test::ContentTest {};

TEST_F(UiTextTest, WithoutATableEveryKeyShowsItself) {
  UseFiles("{}");
  EXPECT_EQ(UiText::Get("ms_correct"), "ms_correct");
  // Formatted too, so a missing key never shows placeholders or loses its arguments.
  EXPECT_EQ(UiText::Format("map_coins", 120), "map_coins");
  EXPECT_TRUE(engine::Log::Lines().empty());  // silent
}

TEST_F(UiTextTest, PairsLoadAndTheLaterOfARepeatedKeyWins) {
  UseFixture("texts");
  EXPECT_EQ(UiText::Get("twice"), "second");
  EXPECT_EQ(UiText::Get("ms_correct"), "أحسنت!");
  EXPECT_EQ(UiText::Format("map_coins", 120), "نقودي: 120");
  EXPECT_EQ(UiText::Format("mission_header", "03", "بسكرة"), "المهمة 03 · بسكرة");
  EXPECT_EQ(UiText::Get("unknown_key"), "unknown_key");
}

TEST_F(UiTextTest, BuiltKeys) {
  UseFixture("texts");
  EXPECT_EQ(UiText::Get("set_music_" + std::to_string(1)), "الموسيقى: هادئة");
  // Each plus sign becomes an underscore, so a new domain needs a table entry under the converted
  // name.
  EXPECT_EQ(DomainTextKey("add+sub"), "domain_add_sub");
  EXPECT_EQ(DomainTextKey("a+b+c"), "domain_a_b_c");
  EXPECT_EQ(UiText::Get(DomainTextKey("add+sub")), "الجمع والطرح");
}

TEST_F(UiTextTest, BrokenTableIsReportedAndShowsKeys) {
  UseFiles("{}", R"({"items": [ {"key": "a", "value": "b"} }")");
  // The pair for "a" is well formed, yet it is dropped with the rest of the table, so the key
  // shows instead of "b".
  EXPECT_EQ(UiText::Get("a"), "a");
  EXPECT_EQ(
      engine::Log::Count(engine::LogLevel::Error,
                         "[Kadiro] Bad JSON in Resources/Content/ui_ar.json: JSON array at 39"),
      1);
  EXPECT_EQ(UiText::Get("a"), "a");
  // The second lookup did not read the table again, so nothing more was logged.
  EXPECT_EQ(engine::Log::Lines().size(), 1u);
}

TEST_F(UiTextTest, TableWithoutItemsOrWithOddPairs) {
  UseFiles("{}", R"({"items": [ {"key": "k"}, 5, {"value": "v"}, {"key": "n", "value": 12} ]})");
  EXPECT_EQ(UiText::Get("k"), "");  // a pair without a value holds the empty text
  // A pair without a key is filed under the empty text.
  EXPECT_EQ(UiText::Get(""), "v");
  EXPECT_EQ(UiText::Get("n"), "12");
}

// Doubled braces give one literal brace. A width or number format after the index is accepted but
// has no effect: {0,5} adds no padding.
TEST(UiTextFormat, Placeholders) {
  struct Case {
    const char* pattern;
    std::vector<std::string> args;
    const char* result;
  } cases[] = {
      {"{0} / {1}", {"4", "9"}, "4 / 9"},
      {"{1}{0}{1}", {"a", "b"}, "bab"},
      {"{{0}} is {0}", {"x"}, "{0} is x"},
      {"}} {{", {}, "} {"},
      {"{2} beyond", {"a"}, "{2} beyond"},  // kept as written
      {"{0,5} and {1:N0}", {"a", "b"}, "a and b"},
      {"lone { and }", {"a"}, "lone { and }"},
      {"{x}", {"a"}, "{x}"},
      {"{0", {"a"}, "{0"},
      {"الخطوة {0}: {1}", {"2", "−"}, "الخطوة 2: −"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UiText::FormatText(c.pattern, c.args), c.result) << c.pattern;
}

TEST(UiTextFormat, ArgumentsTakeTheirPlainTextForm) {
  EXPECT_EQ(UiText::ToText(-15), "-15");
  EXPECT_EQ(UiText::ToText(std::string("نص")), "نص");
  EXPECT_EQ(UiText::ToText("lit"), "lit");
  EXPECT_EQ(UiText::ToText(std::string_view("sv")), "sv");
}

}  // namespace
