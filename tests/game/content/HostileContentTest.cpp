// Damaged copies of the content file and the text table: every catalogue answers with its
// defaults or what it could read, the content check reports instead of failing, and a mission
// built from damaged content still plays through without a crash or an escaped exception.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/content/ContentChecker.h"
#include "game/content/GameContent.h"
#include "game/content/MiniJson.h"
#include "game/content/MissionData.h"
#include "game/content/UiText.h"
#include "game/missions/MissionScreen.h"
#include "game/state/PlayerState.h"
#include "support/Fixtures.h"
#include "support/Mutator.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using kadiro::game::missions::GameContent;
using kadiro::game::missions::MiniJson;
using kadiro::game::missions::MissionData;
using kadiro::game::missions::MissionScreen;
using kadiro::game::missions::UiText;
using kadiro::test::Mutator;

std::string Shown(const std::string& s) {
  return s.size() > 300 ? s.substr(0, 300) + "... (" + std::to_string(s.size()) + " bytes)" : s;
}

bool LoggedException() {
  for (const auto& l : Log::Lines())
    if (l.text.starts_with("[Engine] Exception in ")) return true;
  return false;
}

// The shipped assets, but with a content folder of the case's own.
class HostileContentTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Log::SetEcho(false);
    kadiro::test::ShareAssetsExcept(root.path(), "Content");
    content = Mutator::ReadFile(fs::path(KADIRO_ASSETS_DIR) / "Content/kadiro_content.json");
    table = Mutator::ReadFile(fs::path(KADIRO_ASSETS_DIR) / "Content/ui_ar.json");
    ASSERT_FALSE(content.empty());
    ASSERT_FALSE(table.empty());
  }
  void TearDown() override {
    EngineTest::TearDown();
    Log::SetEcho(true);
  }

  void Use(const std::string& c, const std::string& t) {
    std::ofstream(root.path() / "Content/kadiro_content.json", std::ios::binary) << c;
    std::ofstream(root.path() / "Content/ui_ar.json", std::ios::binary) << t;
    engine::SceneManager::UnloadAll();
    engine::Resources::SetRoot(root.path());
    engine::StartHooks::RunAll();
    Log::Clear();
  }

  // Whether the content text reads as JSON at all (the mission catalogue lets that error out
  // of its first lookup; everything else must swallow it).
  static bool Parses(const std::string& text) {
    try {
      MiniJson::Parse(text);
      return true;
    } catch (const MiniJson::FormatError&) {
      return false;
    }
  }

  // Asks every catalogue what the screens ask.
  static void Ask(const std::string& text) {
    bool parses = Parses(text);
    try {
      MissionData::Get("01");
    } catch (const MiniJson::FormatError&) {
      EXPECT_FALSE(parses) << Shown(text);
    }
    for (const char* id : {"biskra", "ouargla", "djanet", "nowhere"}) {
      MissionData::RankOf(id);
      for (const auto& t : MissionData::OfStation(id)) ASSERT_TRUE(t) << Shown(text);
      GameContent::NameOf(id);
    }
    for (const auto& s : GameContent::Stations()) GameContent::GetStation(s.id);
    MissionData::Units();
    MissionData::HintCost(2);
    MissionData::Range("+");
    EXPECT_GT(GameContent::HeartsPerStation(), 0);
    GameContent::Credits();
    UiText::Format("ms_hint_button", 20);
    UiText::Get("nope");
    if (!parses) EXPECT_TRUE(Log::Contains("Bad JSON in Resources/Content/")) << Shown(text);
  }

  kadiro::test::TempDir root;
  std::string content, table;
};

TEST_F(HostileContentTest, DamagedContentFileReadsAsWhatItHoldsOrAsNothingWithALogLine) {
  Mutator m(3);
  const auto doc = nlohmann::json::parse(content);
  for (int i = 0; i < 200; ++i) {
    const std::string c = i % 2 ? m.JsonCase(doc) : m.Case(content, i, 40);
    Use(c, table);
    ASSERT_NO_THROW(Ask(c)) << Shown(c);
    std::ostringstream report;
    ASSERT_NO_THROW(kadiro::game::missions::RunContentCheck(root.path(), report)) << Shown(c);
  }
}

TEST_F(HostileContentTest, DamagedTextTableShowsKeysOrWhatItHolds) {
  Mutator m(5);
  const auto doc = nlohmann::json::parse(table);
  for (int i = 0; i < 120; ++i) {
    const std::string t = i % 2 ? m.JsonCase(doc) : m.Case(table, i, 24);
    Use(content, t);
    ASSERT_NO_THROW({
      UiText::Format("ms_hint_button", 20);
      EXPECT_EQ(UiText::Get("no_such_key_anywhere"), "no_such_key_anywhere");
    }) << Shown(t);
    if (!Parses(t))
      EXPECT_TRUE(Log::Contains("Bad JSON in Resources/Content/ui_ar.json")) << Shown(t);
    std::ostringstream report;
    ASSERT_NO_THROW(kadiro::game::missions::RunContentCheck(root.path(), report)) << Shown(t);
  }
}

// The board opens and a mission of damaged content is played through its right answers.
TEST_F(HostileContentTest, MissionsOfDamagedContentPlayWithoutACrash) {
  Mutator m(9);
  const char* tasks[] = {"01", "04", "07", "10", "13"};
  const auto doc = nlohmann::json::parse(content);
  const auto tableDoc = nlohmann::json::parse(table);
  for (int i = 0; i < 40; ++i) {
    const std::string c = i < 8 ? m.Case(content, i, 8) : m.JsonCase(doc);
    Use(c, i % 4 == 3 ? m.JsonCase(tableDoc) : table);
    EXPECT_NO_THROW({
      if (!Parses(c)) continue;  // no mission to play; the catalogue's error is covered above
      ASSERT_TRUE(engine::SceneManager::LoadNow("MissionSandbox"));
      Frames(2);
      MissionScreen::Begin(tasks[i % std::size(tasks)], nullptr);
      for (int f = 0; f < 90 && MissionScreen::IsOpen(); ++f) {
        if (f % 3 == 0) MissionScreen::DebugAnswerRight();
        MissionScreen::DebugFlush();
        Frames(1, 0.25f);
      }
    }) << Shown(c);
    EXPECT_FALSE(LoggedException()) << Shown(c) << "\n" << Log::Lines().back().text;
  }
}

// A saved game whose records were damaged (values of other kinds and sizes, records gone):
// the board opens on it, a mission plays and pays, and what is saved afterwards is clean.
TEST_F(HostileContentTest, DamagedSavedProgressStillPlaysAndSavesCleanly) {
  using engine::Prefs;
  const nlohmann::json save = {
      {"zt_coins", 140},        {"zt_name", "ليلى"},    {"zt_character", "girl"},
      {"zt_team", "ليلى|سامي"}, {"zt_music_level", 1},  {"zt_voice_muted", 0},
      {"zt_stars_01", 3},       {"zt_badge_biskra", 1}, {"zt_err_Calculation", 2}};
  Use(content, table);
  Mutator m(13);
  for (int i = 0; i < 24; ++i) {
    kadiro::test::TempDir dir;
    const std::string bad = i < 4 ? m.Case(save.dump(), i, 4) : m.JsonCase(save);
    std::ofstream(dir.path() / "prefs.json", std::ios::binary) << bad;
    Log::Clear();
    EXPECT_NO_THROW({
      Prefs::Open(dir.path());
      engine::StartHooks::RunAll();
      ASSERT_TRUE(engine::SceneManager::LoadNow("MissionSandbox"));
      Frames(2);
      MissionScreen::Begin(i % 2 ? "01" : "04", nullptr);
      for (int f = 0; f < 90 && MissionScreen::IsOpen(); ++f) {
        if (f % 3 == 0) MissionScreen::DebugAnswerRight();
        MissionScreen::DebugFlush();
        Frames(1, 0.25f);
      }
      EXPECT_GE(kadiro::game::PlayerState::Coins(), 0);
      engine::SceneManager::UnloadAll();
      Prefs::Save();
    }) << Shown(bad);
    EXPECT_FALSE(LoggedException()) << Shown(bad) << "\n" << Log::Lines().back().text;
    const auto saved =
        nlohmann::json::parse(Mutator::ReadFile(dir.path() / "prefs.json"), nullptr, false);
    ASSERT_TRUE(saved.is_object()) << Shown(bad);
    for (const auto& [k, v] : saved.items())
      EXPECT_TRUE(v.is_number_integer() || v.is_string()) << k << " in " << saved.dump();
  }
  Prefs::Open(data.path());
}

}  // namespace
