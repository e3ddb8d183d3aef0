#include <gtest/gtest.h>

#include <fstream>

#include "support/Fixtures.h"

namespace {
namespace fs = std::filesystem;
using engine::Prefs;

class PrefsTest : public kadiro::test::EngineTest {
 protected:
  static void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
  }
};

TEST_F(PrefsTest, ValuesRoundTripThroughDiskWithDefaultsForMissingOrOtherKinds) {
  Prefs::SetInt("zt_coins", 50);
  Prefs::SetString("zt_name", "ليلى");
  EXPECT_TRUE(Prefs::Save());
  Prefs::Open(data.path());
  EXPECT_EQ(Prefs::GetInt("zt_coins"), 50);
  EXPECT_EQ(Prefs::GetString("zt_name"), "ليلى");
  EXPECT_EQ(Prefs::GetInt("zt_missing", 7), 7);
  EXPECT_EQ(Prefs::GetInt("zt_name", 3), 3);          // a text asked as a number: the default
  EXPECT_EQ(Prefs::GetString("zt_coins", "x"), "x");  // and the other way round
  EXPECT_TRUE(Prefs::HasKey("zt_coins"));
  Prefs::DeleteKey("zt_coins");
  EXPECT_FALSE(Prefs::HasKey("zt_coins"));
}

TEST_F(PrefsTest, SaveInterruptedBeforeTheRenameLeavesTheOldRecords) {
  Prefs::SetInt("zt_stars_01", 2);
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetInt("zt_stars_01", 3);
  Prefs::SimulateCrashBeforeRenameOnce();
  EXPECT_FALSE(Prefs::Save());
  Prefs::Open(data.path());  // the next start
  EXPECT_EQ(Prefs::GetInt("zt_stars_01"), 2);
}

TEST_F(PrefsTest, UnreadableFileIsMovedAsideAndTheGameStartsFresh) {
  const std::string garbage = "{\"zt_coins\": 5, oops";
  Write(data.path() / "prefs.json", garbage);
  Prefs::Open(data.path());
  EXPECT_FALSE(Prefs::HasKey("zt_coins"));
  EXPECT_TRUE(engine::Log::Contains("was unreadable; kept as prefs.json.unreadable-1"));
  std::ifstream kept(data.path() / "prefs.json.unreadable-1");
  std::string text((std::istreambuf_iterator<char>(kept)), {});
  EXPECT_EQ(text, garbage);
  // The player's next save writes a clean file without touching the kept one.
  Prefs::SetInt("zt_coins", 1);
  EXPECT_TRUE(Prefs::Save());
  Prefs::Open(data.path());
  EXPECT_EQ(Prefs::GetInt("zt_coins"), 1);
  EXPECT_TRUE(fs::exists(data.path() / "prefs.json.unreadable-1"));
}

TEST_F(PrefsTest, FilesThatAreNoSettingsObjectAreUnreadable) {
  const char* cases[] = {"[1, 2]", "\"text\"", "", "{\"a\": 1"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    kadiro::test::TempDir dir;
    Write(dir.path() / "prefs.json", text);
    engine::Log::Clear();
    Prefs::Open(dir.path());
    EXPECT_TRUE(engine::Log::Contains("was unreadable"));
    EXPECT_FALSE(fs::exists(dir.path() / "prefs.json"));
  }
}

// One value the store never writes must not cost the player every other record; the file as it
// was is kept beside, since the next save leaves that value out.
TEST_F(PrefsTest, AnOddValueIsLeftOutAndTheOtherRecordsStay) {
  const char* odd[] = {"1.5",        "true",        "null",         "[1]",
                       "{\"x\": 1}", "99999999999", "-99999999999", "18446744073709551615"};
  for (const char* value : odd) {
    SCOPED_TRACE(value);
    kadiro::test::TempDir dir;
    const std::string text =
        std::string("{\"zt_coins\": 120, \"zt_odd\": ") + value + ", \"zt_name\": \"سارة\"}";
    Write(dir.path() / "prefs.json", text);
    engine::Log::Clear();
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::GetInt("zt_coins"), 120);
    EXPECT_EQ(Prefs::GetString("zt_name"), "سارة");
    EXPECT_FALSE(Prefs::HasKey("zt_odd"));
    EXPECT_TRUE(
        engine::Log::Contains("left out values that are neither whole numbers nor texts (zt_odd)"));
    std::ifstream kept(dir.path() / "prefs.json.unreadable-1");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), {}), text);
  }
}

TEST_F(PrefsTest, ATextWithBrokenUtf8IsSavedWithReplacementCharacters) {
  Prefs::SetInt("zt_coins", 9);
  Prefs::SetString("zt_team_0", std::string("Ali\xC3"));  // cut in the middle of a letter
  ASSERT_TRUE(Prefs::Save());
  Prefs::SetInt("zt_coins", 10);
  ASSERT_TRUE(Prefs::Save());  // and the saves after it still work
  Prefs::Open(data.path());
  EXPECT_EQ(Prefs::GetInt("zt_coins"), 10);
  EXPECT_EQ(Prefs::GetString("zt_team_0"), "Ali\xEF\xBF\xBD");
}

}  // namespace
