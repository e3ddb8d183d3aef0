/*
 * Runs the content check over the shipped assets and over small faulty sets, and compares its
 * result code and its printed lines with what is expected. A test writes or copies a content file
 * and a text table into a temporary assets folder, runs the check into a string stream and splits
 * the output into lines. Whole lists are compared, so an extra, missing or reordered message fails
 * too. To keep one kind of fault apart from the others, the rest of the content is made valid and
 * `FullTable` supplies the texts. One more test calls the search for operation words directly.
 */
#include "game/content/ContentChecker.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "game/content/ContentWording.h"
#include "game/content/TextKeys.h"

namespace {

namespace fs = std::filesystem;
using kadiro::game::missions::RunContentCheck;
using kadiro::game::missions::UiTextKeys;

// The newline that ends the last message adds no empty entry, and empty output gives an empty
// list, so a silent check can be compared with `{}`.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// A text table holding every key the game looks up, each text using all the placeholders its
// key receives; `except` is left out, `broken` uses one placeholder too many and `lacking` does
// without its first one.
std::string FullTable(const std::string& except, const std::string& broken,
                      const std::string& lacking = "") {
  std::string json = "{\"items\": [";
  for (const auto& k : UiTextKeys()) {
    if (k.key == except) continue;
    std::string value = "نص";
    // For a key that receives two values this gives "{0} {1}" after the word. When the key is the
    // lacking one the count starts at 1, so "{0}" never appears.
    for (int i = k.key == lacking ? 1 : 0; i < k.args; ++i) value += " {" + std::to_string(i) + "}";
    // Placeholders count from zero, so the number of values is itself the first index out of
    // range: a key with one value gets "{0} {1}".
    if (k.key == broken) value += " {" + std::to_string(k.args) + "}";
    // The trailing comma is valid only because one more item always follows the loop.
    json += "{\"key\": \"" + k.key + "\", \"value\": \"" + value + "\"},";
  }
  // The tasks written in this file use the domain "add", whose name must be in the table too. None
  // of the expected lists complains about this text, so the doubled braces must not be taken for a
  // placeholder.
  json += "{\"key\": \"domain_add\", \"value\": \"{{0}} الجمع\"}]}";
  return json;
}

TEST(ContentChecker, ShippedContentPasses) {
  std::ostringstream out;
  // Success means both a zero result and no output at all.
  EXPECT_EQ(RunContentCheck(KADIRO_ASSETS_DIR, out), 0);
  EXPECT_EQ(out.str(), "");
}

class ContentCheckerTest : public kadiro::test::ContentTest {};

TEST_F(ContentCheckerTest, ReportsEachFault) {
  // The comma expression creates the folder and then yields the target path. Arguments are
  // evaluated before the call, so the folder exists by the time the file is copied into it.
  fs::copy_file(fs::path(KADIRO_FIXTURES_DIR) / "content/faulty/Content/kadiro_content.json",
                (fs::create_directories(assets.path() / "Content"),
                 assets.path() / "Content/kadiro_content.json"));
  // Three different keys, one for each way a text can be wrong: left out, one placeholder too
  // many, and one value never shown.
  Write(assets.path() / "Content/ui_ar.json", FullTable("ms_retry", "map_coins", "travel_arrived_some"));

  std::ostringstream out;
  // The result is 1 however many faults are found; it is not a count.
  EXPECT_EQ(RunContentCheck(assets.path(), out), 1);
  // The lines run from stations and hint prices through the tasks to the texts. Results are judged
  // as they would be typed: "081" is refused although its value is 81, and clock sums carry at
  // sixty minutes, so 6:30 + 3:45 is 10:15 and not 9:75.
  std::vector<std::string> expected = {
      "station a: listed twice",
      "hint_cost 3: the price must be a whole number of coins, 0 or more",
      "hint_cost \"x\": not a star count, never used",
      "task f1, question 1: the right \"asked\" text \"X\" is also among the wrong ones",
      "task f1, question 1: verify index 2 is outside its 2 options",
      "task f1, question 1: empty unit",
      "task f1, question 1: hint under \"verify\", a key the game never asks for (asked, data, "
      "operation, calc)",
      "task f1, question 1, step 1: operator \"-\" is not one of + − × ÷ (a hyphen-minus is never "
      "matched: write − U+2212)",
      "task f1, question 1, step 2: result \"8\" is not 3 + 4 (= 7)",
      "task f1, question 1, step 3: result \"10:05\" is not 6:30 + 3:45 (= 10:15)",
      "task f1, question 1, step 4: 7 ÷ 2 has no whole-number result that can be typed",
      "task f1, question 1, step 5: result \"081\" is not 9 × 9 (= 81)",
      "task f1, question 1, step 6: result \"1:75\" is not a clock time h:mm (hours up to two "
      "digits, minutes two digits below 60)",
      "task f1: duplicate id (task #1 has it too)",
      "task f3: station \"nowhere\" is not listed in \"stations\"",
      "task f3, question 1: the \"asked\" hint gives the right answer away word for word",
      "task f3, question 1: verify formula makes 140, not the right option \"120\"",
      "task f4: no questions",
      "task f4: \"stars\" must be 1, 2 or 3",
      "task f4: \"reward_coins\" must be a whole number of coins, 0 or more",
      "task f6: \"stars\" must be 1, 2 or 3",
      "task f6: \"reward_coins\" must be a whole number of coins, 0 or more",
      "task f5, question 1: verify formula makes 8:00, not the right option \"8:15\"",
      "text \"domain_zz_top\" (domain of task f5): missing from Content/ui_ar",
      "text \"map_coins\": placeholder {1} beyond the 1 value it receives",
      "text \"ms_retry\": missing from Content/ui_ar",
      "text \"travel_arrived_some\": never shows {0}, one of the values it receives",
  };
  EXPECT_EQ(Lines(out.str()), expected);
}

TEST_F(ContentCheckerTest, AStationWithoutTasksIsRefusedSinceItWouldLockTheJourney) {
  // A task without faults at station "a", so whatever is reported comes from the station list
  // around it. The wrong units include a peer of the right one, which the check on unit choices
  // asks for.
  const std::string task =
      R"({"id": "t1", "station": "a", "domain": "add", "stars": 1, "reward_coins": 5,
          "questions": [{"asked": {"correct": "ok"},
            "steps": [{"a": "1", "op": "+", "b": "1", "result": "2"}],
            "verify": {"options": ["2"]}, "unit": "تمرة", "unit_wrong": ["سلة", "نخلة"]}]})";
  // Written once, since only the content file changes from case to case.
  Write(assets.path() / "Content/ui_ar.json", FullTable("", ""));
  struct Case {
    const char* stations;
    // No lines here means that the check must pass with result 0.
    std::vector<std::string> want;
  } cases[] = {
      {R"([{"id": "a"}])", {}},
      {R"([{"id": "a"}, {"id": "empty"}, {"id": "later"}])",
       {"station empty: no tasks, so it can never be finished and every station after it stays "
        "locked",
        "station later: no tasks, so it can never be finished and every station after it stays "
        "locked"}},
      // The first station empty: the whole journey would be closed behind it.
      {R"([{"id": "first"}, {"id": "a"}])",
       {"station first: no tasks, so it can never be finished and every station after it stays "
        "locked"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stations);
    // Replaces the file of the previous case; the folder is shared by the whole loop.
    Write(assets.path() / "Content/kadiro_content.json",
          std::string(R"({"stations": )") + c.stations + R"(, "tasks": [)" + task + "]}");
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(assets.path(), out), c.want.empty() ? 0 : 1);
    EXPECT_EQ(Lines(out.str()), c.want);
  }
}

// Drill ranges the game would have to hold to its ends (or not use) are refused, each with the
// range as written.
TEST_F(ContentCheckerTest, RefusesDrillRangesTheDrillCannotTake) {
  // Everything in the content except the drill ranges, without its opening brace, which is added
  // with the ranges in the loop.
  const std::string rest =
      R"("stations": [{"id": "a"}], "tasks": [{"id": "t1", "station": "a", "domain": "add",
          "stars": 1, "reward_coins": 5, "questions": [{"asked": {"correct": "ok"},
            "steps": [{"a": "1", "op": "+", "b": "1", "result": "2"}],
            "verify": {"options": ["2"]}, "unit": "تمرة", "unit_wrong": ["سلة", "نخلة"]}]}])";
  Write(assets.path() / "Content/ui_ar.json", FullTable("", ""));
  const std::string ends = "each end must be a whole number from 1 to 999";
  // The first case fixes what is allowed: both bounds, 1 and 999, and whole numbers written as
  // strings. Ends outside the bounds are quoted in plain digits, so 1e12 comes back as
  // 1000000000000. A fraction, a single number or a string such as "2-20" gets the message about
  // the form instead. In the last case the messages come as +, ×, ÷ although the JSON lists ×, ÷,
  // +, so their order does not follow the file.
  struct Case {
    const char* ranges;
    std::vector<std::string> want;
  } cases[] = {
      {R"({"+": [2, 40], "×": [1, 999], "÷": ["2", "10"]})", {}},
      {R"({"×": [2, 100000]})", {"remediation range for ×: [2, 100000]: " + ends}},
      {R"({"÷": [0, 10]})", {"remediation range for ÷: [0, 10]: " + ends}},
      {R"({"+": [-5, 1e12]})", {"remediation range for +: [-5, 1000000000000]: " + ends}},
      {R"({"−": [30, 12]})",
       {"remediation range for −: [30, 12]: the first end is larger than the second"}},
      {R"({"×": [2, 2.5], "÷": [2], "+": "2-20"})",
       {"remediation range for +: must be two whole numbers [lowest, highest]",
        "remediation range for ×: must be two whole numbers [lowest, highest]",
        "remediation range for ÷: must be two whole numbers [lowest, highest]"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ranges);
    Write(assets.path() / "Content/kadiro_content.json",
          std::string(R"({"remediation": {"ranges": )") + c.ranges + "}, " + rest + "}");
    std::ostringstream out;
    EXPECT_EQ(RunContentCheck(assets.path(), out), c.want.empty() ? 0 : 1);
    EXPECT_EQ(Lines(out.str()), c.want);
  }
}

// The wording a child reads: step labels that give the operation away (also behind a prefix or
// with a pronoun attached) and unit choices that leave the right unit alone of its kind.
TEST_F(ContentCheckerTest, ReportsLabelsThatSayTheOperationAndUnitChoicesWithoutAPeer) {
  fs::copy_file(fs::path(KADIRO_FIXTURES_DIR) / "content/wording/Content/kadiro_content.json",
                (fs::create_directories(assets.path() / "Content"),
                 assets.path() / "Content/kadiro_content.json"));
  // The table is complete, so the only messages left are those about wording.
  Write(assets.path() / "Content/ui_ar.json", FullTable("", ""));

  std::ostringstream out;
  EXPECT_EQ(RunContentCheck(assets.path(), out), 1);
  const std::string name = ": name the quantity the step finds";
  // The offending word is quoted as it stands in the label, with its prefix and pronoun, so an
  // author can find it. The unit messages tell four situations apart: no wrong units at all, the
  // right unit repeated among them, a unit of unknown kind, and a right unit that is alone of its
  // kind.
  std::vector<std::string> expected = {
      "task w1, question 1, step 1: label \"نجمع التمرات\" says the operation (\"نجمع\")" + name,
      "task w1, question 1, step 2: label \"التمر الباقي\" says the operation (\"الباقي\")" + name,
      "task w1, question 1, step 3: label \"لكل وسادة\" says the operation (\"لكل\")" + name,
      "task w1, question 1, step 4: label \"فنضيفها إلى السلة\" says the operation (\"فنضيفها\")" +
          name,
      "task w1, question 1, step 5: label \"تمرات كل سلة\" says the operation (\"كل\")" + name,
      "task w1, question 2: no wrong units (\"unit_wrong\") to choose among",
      "task w1, question 3: the right unit \"دينار\" is also among the wrong ones",
      "task w1, question 4: unit \"فرسخ\" is of no kind the check knows (length, mass, volume, "
      "money, "
      "time, count)",
      "task w1, question 5: the right unit \"متر\" is the only length unit among its choices; "
      "offer "
      "another beside it",
  };
  EXPECT_EQ(Lines(out.str()), expected);
}

TEST(ContentWording, OperationWordsAreFoundThroughMarksPrefixesAndPronouns) {
  using kadiro::game::missions::OperationWordIn;
  // `word` is the match exactly as written, vowel marks included, and empty when the label is
  // acceptable. Where a label holds two such words the first is returned: "وَنطرح الباقي" gives
  // "وَنطرح", although "الباقي" is refused on its own in the test above.
  struct Case {
    const char* label;
    const char* word;
  } cases[] = {
      {"نَجْمَعُ التمرات", "نَجْمَعُ"},   {"وَنطرح الباقي", "وَنطرح"},
      {"بالتساوي", "بالتساوي"},   {"الخيوط للوسادة الواحدة", ""},
      {"رسوم الكهف", ""},         {"النخلات معًا", "معًا"},
      {"ثمن السلة والقبعة", ""},  {"مجموعها", "مجموعها"},
      {"ساعة الوصول: 10:15", ""}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(OperationWordIn(c.label), c.word) << c.label;
}

// The four stages build on one folder and must stay in this order: each puts right what stopped
// the stage before, so the next problem comes to light.
TEST_F(ContentCheckerTest, MissingOrBrokenFiles) {
  std::ostringstream missing;
  EXPECT_EQ(RunContentCheck(assets.path(), missing), 1);
  // Both files are absent, yet only the content file is named: the check ends there and does not
  // go on to the text table.
  EXPECT_EQ(missing.str(),
            "Content/kadiro_content.json: missing under " + assets.path().string() + "\n");

  // The comma between the two numbers is missing. Counted from zero, the "2" stands at offset 13,
  // the position the parser reports.
  Write(assets.path() / "Content/kadiro_content.json", "{\"tasks\": [1 2]}");
  std::ostringstream broken;
  EXPECT_EQ(RunContentCheck(assets.path(), broken), 1);
  EXPECT_EQ(broken.str(),
            (assets.path() / "Content/kadiro_content.json").string() + ": JSON array at 13\n");

  // An empty object parses and has nothing in it to fault, so the absent text table is the only
  // complaint.
  Write(assets.path() / "Content/kadiro_content.json", "{}");
  std::ostringstream noTable;
  EXPECT_EQ(RunContentCheck(assets.path(), noTable), 1);
  EXPECT_EQ(noTable.str(), "Content/ui_ar.json: missing under " + assets.path().string() + "\n");

  Write(assets.path() / "Content/ui_ar.json", FullTable("", ""));
  std::ostringstream clean;
  // Content without stations or tasks passes once the texts are there; a station is refused for
  // having no tasks only when it is listed.
  EXPECT_EQ(RunContentCheck(assets.path(), clean), 0);
  EXPECT_EQ(clean.str(), "");
}

}  // namespace
