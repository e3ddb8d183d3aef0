#pragma once
// Cases that read content files: a clean engine whose assets folder is a fixture, or a
// temporary folder the case writes its own small files into.
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/StartHooks.h"
#include "engine/io/Resources.h"
#include "support/Fixtures.h"

namespace kadiro::test {

class ContentTest : public EngineTest {
 protected:
  // Reads assets from `dir` from now on, with every catalogue unloaded.
  void UseAssets(const std::filesystem::path& dir) {
    engine::Resources::SetRoot(dir);
    engine::StartHooks::RunAll();
  }
  // tests/fixtures/content/NAME as the assets folder.
  void UseFixture(const std::string& name) {
    UseAssets(std::filesystem::path(KADIRO_FIXTURES_DIR) / "content" / name);
  }
  // A temporary assets folder holding just these files (empty text: the file is absent).
  void UseFiles(std::string_view content, std::string_view table = {}) {
    std::filesystem::create_directories(assets.path() / "Content");
    if (!content.empty()) Write(assets.path() / "Content/kadiro_content.json", content);
    if (!table.empty()) Write(assets.path() / "Content/ui_ar.json", table);
    UseAssets(assets.path());
  }
  static void Write(const std::filesystem::path& file, std::string_view text) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  TempDir assets;
};

}  // namespace kadiro::test
