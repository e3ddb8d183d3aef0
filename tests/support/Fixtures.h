#pragma once
// Shared fixtures: a clean engine with a temporary data folder, and helpers to step frames.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/StartHooks.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"

namespace kadiro::test {

// A fresh, empty folder under the system's temporary directory, removed afterwards.
class TempDir {
 public:
  TempDir() {
    static std::atomic<int> n{0};
    _path = std::filesystem::temp_directory_path() /
            ("kadiro-test-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
    std::filesystem::remove_all(_path);
    std::filesystem::create_directories(_path);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(_path, ec);
  }
  const std::filesystem::path& path() const { return _path; }

 private:
  std::filesystem::path _path;
};

// Makes `root` an assets folder that shares every shipped folder but `own`, which it holds
// empty for the case to fill, so what the case writes there still finds all it names.
inline void ShareAssetsExcept(const std::filesystem::path& root, const std::string& own) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(KADIRO_ASSETS_DIR))
    if (e.path().filename() != own) fs::create_directory_symlink(e.path(), root / e.path().filename());
  fs::create_directories(root / own);
}

// Every case: no scene objects, a clean log, clock and input, an empty settings store in a
// temporary folder, the shipped assets, and the start hooks run as at program start.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::UnloadAll();
    engine::Log::Clear();
    engine::Time::Reset();
    engine::Time::SetTimeScale(1);
    engine::Input::Reset();
    engine::Random::Seed(12345);
    engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
    engine::Prefs::Open(data.path());
    engine::StartHooks::RunAll();
    engine::SceneManager::LoadEmpty("Test");
  }
  void TearDown() override { engine::SceneManager::UnloadAll(); }

  // Runs whole frames of `dt` seconds each.
  static void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) engine::Runtime::StepFrame(dt);
  }
  // Runs frames until `seconds` of real time have passed.
  static void Seconds(float seconds, float dt = 1.0f / 60.0f) {
    int n = static_cast<int>(seconds / dt + 0.5f);
    Frames(n, dt);
  }

  TempDir data;
};

}  // namespace kadiro::test
