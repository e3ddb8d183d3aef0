// The shipped voice lines against the texts they are made from: every text has its recording,
// every recording has its text, and each one sounds like speech (not silence, not clipped, the
// length of a short sentence). A voice generator that broke (a missing Arabic voice, a wrong
// filter) would otherwise ship mute or distorted lines unnoticed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/io/Resources.h"
#include "game/content/ContentWording.h"
#include "game/content/MiniJson.h"
#include "game/content/MissionTask.h"
#include "game/missions/MissionScreen.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;

// Key -> text of every line of the text file.
std::map<std::string, std::string> TextsByKey() {
  std::ifstream in(fs::path(KADIRO_SOURCE_DIR) / "tools/audio/voice_lines.tsv");
  std::map<std::string, std::string> texts;
  std::string line;
  while (std::getline(in, line)) {
    auto tab = line.find('\t');
    if (line.empty() || line[0] == '#' || tab == std::string::npos) continue;
    texts[line.substr(0, tab)] = line.substr(tab + 1);
  }
  return texts;
}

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

// Every mission's story has its recording, made from the story as the card shows it now: the
// vowelled text read aloud, without its marks, is the task's text letter for letter, so a
// story rewritten in the content and not recorded again is found here. And it is vowelled
// (espeak-ng reads bare consonants otherwise): most letters carry their mark.
TEST(VoiceAssets, EveryStoryIsRecordedFromItsCurrentTextWithItsVowels) {
  using kadiro::game::missions::MiniJson;
  std::ifstream in(fs::path(KADIRO_ASSETS_DIR) / "Content/kadiro_content.json", std::ios::binary);
  const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const MiniJson::Value root = MiniJson::Parse(content);
  const auto texts = TextsByKey();
  const auto recorded = RecordingsShipped();
  int stories = 0;
  for (const auto& tv : MiniJson::L(MiniJson::Field(MiniJson::D(root), "tasks"))) {
    const auto task = kadiro::game::missions::ReadMissionTask(tv);
    const std::string key = kadiro::game::missions::MissionScreen::StoryKey(task.id);
    SCOPED_TRACE(key);
    ++stories;
    auto it = texts.find(key);
    ASSERT_NE(it, texts.end()) << "no vowelled text for the story of task " << task.id;
    EXPECT_EQ(kadiro::game::missions::PlainArabic(it->second),
              kadiro::game::missions::PlainArabic(task.text))
        << "the recording's text is not the story's: record it again";
    EXPECT_TRUE(recorded.count("Voice/VO_" + key));
    // Letters followed by a vowel mark, shadda or sukun (U+064B to U+0652).
    int letters = 0, marked = 0;
    const std::string& t = it->second;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
      const auto a = static_cast<unsigned char>(t[i]), b = static_cast<unsigned char>(t[i + 1]);
      if ((a == 0xD8 && b >= 0xA1) || (a == 0xD9 && b <= 0x8A)) {
        ++letters;
        const bool mark = i + 3 < t.size() && static_cast<unsigned char>(t[i + 2]) == 0xD9 &&
                          static_cast<unsigned char>(t[i + 3]) >= 0x8B &&
                          static_cast<unsigned char>(t[i + 3]) <= 0x92;
        marked += mark ? 1 : 0;
      }
    }
    EXPECT_GT(marked * 10, letters * 6) << marked << " of " << letters << " letters vowelled";
  }
  EXPECT_GT(stories, 0);
  // And no story recording stays behind for a task that is gone.
  for (const auto& [key, text] : texts)
    if (key.rfind("story_", 0) == 0) {
      bool found = false;
      for (const auto& tv : MiniJson::L(MiniJson::Field(MiniJson::D(root), "tasks")))
        found = found || kadiro::game::missions::MissionScreen::StoryKey(
                             kadiro::game::missions::ReadMissionTask(tv).id) == key;
      EXPECT_TRUE(found) << key << " belongs to no task";
    }
}

TEST(VoiceAssets, EveryRecordingSoundsLikeASentence) {
  engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
  for (const std::string& path : LinesInTexts()) {
    auto clip = AudioClip::Load(path);
    ASSERT_TRUE(clip) << path;
    EXPECT_EQ(clip->Channels(), 1) << path;
    const size_t n = clip->Frames();
    double sum = 0;
    float peak = 0;
    for (size_t i = 0; i < n; ++i) {
      const float x = clip->Sample(i);
      sum += static_cast<double>(x) * x;
      peak = std::max(peak, std::fabs(x));
    }
    double rms = n ? std::sqrt(sum / static_cast<double>(n)) : 0;
    EXPECT_GT(rms, 0.05) << path << " is almost silent";
    EXPECT_LT(peak, 0.99f) << path << " clips";
    EXPECT_GT(clip->Length(), 1.0f) << path;
    // A guide's line is a short sentence; a mission's story, read slowly, is half a minute.
    const bool story = path.rfind("Voice/VO_story_", 0) == 0;
    EXPECT_LT(clip->Length(), story ? 60.0f : 12.0f) << path;
  }
}

}  // namespace
