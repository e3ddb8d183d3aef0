#pragma once
// Sounds of known lengths for the audio tests: written as WAV files into a temporary assets
// folder, so a test knows to the frame when a line ends.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "support/Fixtures.h"

namespace kadiro::test {

inline void WriteToneWav(const std::filesystem::path& file, float seconds, int rate = 8000) {
  std::filesystem::create_directories(file.parent_path());
  auto frames = static_cast<std::uint32_t>(seconds * static_cast<float>(rate) + 0.5f);
  std::vector<std::int16_t> pcm(frames, 4000);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + frames * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate * 2));
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(frames * 2);
  out.write(reinterpret_cast<const char*>(pcm.data()),
            static_cast<std::streamsize>(pcm.size() * 2));
}

// An engine with a temporary assets folder of its own; `Sound` adds a clip to it.
class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Resources::SetRoot(assets.path());
  }
  void Sound(const std::string& assetPath, float seconds) {
    WriteToneWav(assets.path() / (assetPath + ".wav"), seconds);
  }
  static engine::AudioClipPtr Clip(float seconds, const std::string& name) {
    return engine::AudioClip::FromSamples(
        std::vector<float>(static_cast<size_t>(seconds * 8000), 0.1f), 1, 8000, name);
  }

  TempDir assets;
};

}  // namespace kadiro::test
