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

TEST_F(PrefsTest, FilesWithValuesOfOtherKindsAreUnreadableToo) {
  const char* cases[] = {"[1, 2]", "{\"a\": [1]}", "{\"a\": 1.5}", "{\"a\": 99999999999}", ""};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    kadiro::test::TempDir dir;
    Write(dir.path() / "prefs.json", text);
    engine::Log::Clear();
    Prefs::Open(dir.path());
    EXPECT_TRUE(engine::Log::Contains("was unreadable"));
  }
}

}  // namespace
