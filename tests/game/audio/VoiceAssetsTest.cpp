// The shipped voice lines against the texts they are made from: every text has its recording,
// every recording has its text, and each one sounds like speech (not silence, not clipped, the
// length of a short sentence). A voice generator that broke (a missing Arabic voice, a wrong
// filter) would otherwise ship mute or distorted lines unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/io/Resources.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;

// Asset paths ("Voice/VO_correct", "Voice/Narration/intro_1") of the lines in the text file.
std::set<std::string> LinesInTexts() {
  std::ifstream in(fs::path(KADIRO_SOURCE_DIR) / "tools/audio/voice_lines.tsv");
  std::set<std::string> paths;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    auto tab = line.find('\t');
    if (tab == std::string::npos || tab + 1 >= line.size()) {
      ADD_FAILURE() << "a line without a text: " << line;
      continue;
    }
    std::string key = line.substr(0, tab);
    paths.insert(key.rfind("Narration/", 0) == 0 ? "Voice/" + key : "Voice/VO_" + key);
  }
  return paths;
}

std::set<std::string> RecordingsShipped() {
  std::set<std::string> paths;
  fs::path root = fs::path(KADIRO_ASSETS_DIR);
  for (const auto& e : fs::recursive_directory_iterator(root / "Voice"))
    if (e.is_regular_file() && e.path().extension() == ".ogg")
      paths.insert(fs::relative(e.path(), root).replace_extension().generic_string());
  return paths;
}

TEST(VoiceAssets, EveryTextHasItsRecordingAndNoRecordingIsStale) {
  std::set<std::string> texts = LinesInTexts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts, RecordingsShipped());
}

TEST(VoiceAssets, EveryRecordingSoundsLikeASentence) {
  engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
  for (const std::string& path : LinesInTexts()) {
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip) << path;
    EXPECT_EQ(clip->Channels(), 1) << path;
    const float* d = clip->Data();
    const size_t n = clip->Frames();
    double sum = 0;
    float peak = 0;
    for (size_t i = 0; i < n; ++i) {
      sum += static_cast<double>(d[i]) * d[i];
      peak = std::max(peak, std::fabs(d[i]));
    }
    double rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0;
    EXPECT_GT(rms, 0.05) << path << " is almost silent";
    EXPECT_LT(peak, 0.99f) << path << " clips";
    EXPECT_GT(clip->Length(), 1.0f) << path;
    EXPECT_LT(clip->Length(), 12.0f) << path;
  }
}

}  // namespace
