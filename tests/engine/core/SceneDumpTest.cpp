#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "support/Fixtures.h"

namespace {

class SceneDumpTest : public kadiro::test::EngineTest {};

// Every shipped scene, read as loaded (before its components wake and start: what they do then
// is play, not file) and written back, is its own file again.
TEST_F(SceneDumpTest, EveryShippedSceneDumpsEqualToItsFile) {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(KADIRO_ASSETS_DIR) / "Scenes"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  ASSERT_FALSE(files.empty());
  for (const auto& file : files) {
    SCOPED_TRACE(file.filename().string());
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json written = nlohmann::json::parse(text.str(), nullptr, false, true);
    ASSERT_FALSE(written.is_discarded());
    engine::Log::Clear();
    engine::Runtime::BeginLoading();
    ASSERT_TRUE(engine::SceneManager::LoadNow(file.stem().string()));
    nlohmann::json dumped = engine::SceneManager::Dump();
    std::vector<engine::GameObject*> all;
    engine::SceneManager::ForEachObject([&](engine::GameObject& g) { all.push_back(&g); }, true);
    engine::Runtime::EndLoading(all);
    EXPECT_TRUE(engine::Log::Lines().empty()) << engine::Log::Lines()[0].text;
    EXPECT_EQ(dumped, written) << nlohmann::json::diff(written, dumped).dump(1);
  }
}

}  // namespace
