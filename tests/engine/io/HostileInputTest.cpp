// Damaged copies of the files the game reads from outside (scenes, the settings file,
// automation scripts, pictures and sounds): none may crash, hang or throw out of its loader,
// each gets a clear log line or its defaults, and the settings file never loses a good record
// to garbage.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/app/Driver.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/Texture.h"
#include "support/Fixtures.h"
#include "support/Mutator.h"

namespace {

namespace fs = std::filesystem;
using engine::Log;
using engine::LogLevel;
using kadiro::test::Mutator;

// The base count, which the loops scale: each damaged scene source gets it twice (120 cases), the
// settings file four times (240) and each script a quarter (15).
constexpr int kCasesPerInput = 60;

// Finds exceptions that reached the log instead of the caller, which EXPECT_NO_THROW cannot see.
// It searches every line kept since the last Log::Clear(), so callers clear the log before each
// case.
bool LoggedException() {
  for (const auto& l : Log::Lines())
    if (l.text.starts_with("[Engine] Exception in ")) return true;
  return false;
}

// Keeps failure messages short: a text of 1000 bytes shows its first 300 and then "... (1000
// bytes)", while one of exactly 300 is shown whole.
std::string Shown(const std::string& s) {
  return s.size() > 300 ? s.substr(0, 300) + "... (" + std::to_string(s.size()) + " bytes)" : s;
}

class HostileInputTest : public kadiro::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Hundreds of damaged inputs would flood the output. The lines are still recorded, which the
    // log checks depend on.
    Log::SetEcho(false);
  }
  void TearDown() override {
    // The echo comes back only after the base teardown, so whatever that logs stays quiet too.
    EngineTest::TearDown();
    Log::SetEcho(true);
  }
};

// ---- Scenes --------------------------------------------------------------------------------

// An assets folder that shares the shipped pictures, sounds and fonts but holds its own
// scenes, so a damaged scene still finds whatever it names.
class HostileSceneTest : public HostileInputTest {
 protected:
  void SetUp() override {
    HostileInputTest::SetUp();
    kadiro::test::ShareAssetsExcept(root.path(), "Scenes");
    engine::Resources::SetRoot(root.path());
  }

  // Loads `text` as a scene and runs a few frames of it.
  void Play(const std::string& text, int index) {
    // A name of its own for each case, so no case loads a file that another one wrote.
    const std::string name = "Fuzz_" + std::to_string(index);
    // The temporary stream closes at the end of this statement, so the whole text is in the file
    // before LoadNow() reads it. Binary mode keeps the damaged bytes as they are.
    std::ofstream(root.path() / "Scenes" / (name + ".json"), std::ios::binary) << text;
    Log::Clear();
    bool loaded = false;
    // Stepping and unloading are inside the check as well, since a bad field may do its harm only
    // after the load has succeeded.
    EXPECT_NO_THROW({
      loaded = engine::SceneManager::LoadNow(name);
      Frames(3);
      engine::SceneManager::UnloadAll();
    }) << Shown(text);
    if (loaded) ++loadedCount;
    if (!loaded)
      EXPECT_TRUE(Log::Contains("Scenes/" + name + ".json: not a readable scene file"))
          << Shown(text);
    // The message is built only on failure, when at least one line was logged, so back() has a
    // line to return.
    EXPECT_FALSE(LoggedException()) << Shown(text) << "\n" << Log::Lines().back().text;
  }

  kadiro::test::TempDir root;
  int loadedCount = 0;
};

TEST_F(HostileSceneTest, DamagedScenesLoadWhatTheyCanOrAreRefusedWithALogLine) {
  const fs::path sources[] = {fs::path(KADIRO_ASSETS_DIR) / "Scenes/MissionSandbox.json",
                              fs::path(KADIRO_ASSETS_DIR) / "Scenes/UiGallery.json",
                              fs::path(KADIRO_FIXTURES_DIR) / "engine/Scenes/Two.json"};
  // Runs on across the sources so that scene names never repeat. Three sources with 120 cases each
  // bring it to 360, so more than 90 scenes must load at the end.
  int index = 0;
  for (const auto& src : sources) {
    const std::string original = Mutator::ReadFile(src);
    ASSERT_FALSE(original.empty()) << src;
    // The last argument lets the parser skip comments in the source scene.
    const auto doc = nlohmann::json::parse(original, nullptr, true, true);
    // Seeded from the bare file name, so where the source tree lies does not change the cases.
    Mutator m(std::hash<std::string>{}(src.filename().string()));
    for (int i = 0; i < kCasesPerInput; ++i) Play(m.Case(original, i), index++);
    for (int i = 0; i < kCasesPerInput; ++i) Play(m.JsonCase(doc), index++);
  }
  // Half the cases are well-formed JSON: enough of them must get past the reader to the fields.
  EXPECT_GT(loadedCount, index / 4);
}

// Every number of the shipped scenes in turn set to an extreme, and the scene drawn: sizes,
// positions, font sizes and counts the size of the universe, or nothing, or negative.
// One scene and one extreme a case, so CTest runs them side by side.
const nlohmann::json kExtremes[] = {1e30, -1e30, 1e308, -1, 0, 2147483648ll};
// The parameter is a scene name and an index into kExtremes. This needs RenderTest for drawing, so
// it repeats the echo and assets setup instead of inheriting it from HostileSceneTest.
class ExtremeSceneNumbersTest : public kadiro::test::RenderTest,
                                public ::testing::WithParamInterface<std::tuple<const char*, int>> {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Log::SetEcho(false);
    kadiro::test::ShareAssetsExcept(root.path(), "Scenes");
    engine::Resources::SetRoot(root.path());
  }
  void TearDown() override {
    RenderTest::TearDown();
    Log::SetEcho(true);
  }

  // Walks the document depth first and collects the path of each number, skipping texts, booleans
  // and nulls. For {"a": [1, {"b": 2}]} it yields /a/0 and /a/1/b.
  static void Numbers(const nlohmann::json& j, const nlohmann::json::json_pointer& at,
                      std::vector<nlohmann::json::json_pointer>& out) {
    if (j.is_number()) out.push_back(at);
    if (j.is_object())
      for (const auto& [k, v] : j.items()) Numbers(v, at / k, out);
    if (j.is_array())
      for (size_t i = 0; i < j.size(); ++i) Numbers(j[i], at / i, out);
  }

  kadiro::test::TempDir root;
};

TEST_P(ExtremeSceneNumbersTest, EveryNumberOfTheShippedSceneAtAnExtremeDrawsWithoutFault) {
  const auto [scene, extreme] = GetParam();
  const nlohmann::json& value = kExtremes[extreme];
  int index = 0;
  const auto doc = nlohmann::json::parse(
      Mutator::ReadFile(fs::path(KADIRO_ASSETS_DIR) / "Scenes" / (std::string(scene) + ".json")));
  std::vector<nlohmann::json::json_pointer> numbers;
  Numbers(doc, nlohmann::json::json_pointer(), numbers);
  // Guards against a walk that finds next to nothing, which would let the loop below pass without
  // testing much.
  ASSERT_GT(numbers.size(), 20u) << scene;
  for (const auto& at : numbers) {
    // A fresh copy each time, so exactly one number differs from the shipped scene and a failure
    // points to it.
    nlohmann::json bent = doc;
    bent[at] = value;
    const std::string name = "Extreme_" + std::to_string(index++);
    std::ofstream(root.path() / "Scenes" / (name + ".json")) << bent.dump();
    Log::Clear();
    // Unlike a damaged text, this scene is still well-formed and must load. If it does not, the
    // ASSERT leaves the test and the remaining numbers are not tried.
    EXPECT_NO_THROW({
      ASSERT_TRUE(engine::SceneManager::LoadNow(name));
      Frames(2);
      DrawFrame();
      engine::SceneManager::UnloadAll();
    }) << scene
       << " " << at.to_string() << " = " << value.dump();
    EXPECT_FALSE(LoggedException())
        << scene << " " << at.to_string() << " = " << value.dump() << "\n"
        << Log::Lines().back().text;
  }
}

// Four scenes by six extremes make 24 cases; the end of Range is exclusive, so the indexes run
// from 0 to 5.
INSTANTIATE_TEST_SUITE_P(
    Scenes, ExtremeSceneNumbersTest,
    ::testing::Combine(::testing::Values("MissionSandbox", "UiGallery", "Biskra_Prototype",
                                         "OpeningCinematic"),
                       ::testing::Range(0, static_cast<int>(std::size(kExtremes)))),
    [](const ::testing::TestParamInfo<std::tuple<const char*, int>>& info) {
      // Test names may hold only letters, digits and underscores, so the index stands for the
      // value: UiGallery_3 is the case with -1.
      return std::string(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param));
    });

// ---- The settings file ---------------------------------------------------------------------

class HostilePrefsTest : public HostileInputTest {
 protected:
  static std::string Read(const fs::path& p) { return Mutator::ReadFile(p); }
};

TEST_F(HostilePrefsTest, DamagedSettingsFileIsReadOrKeptAsideAndTheNextSaveIsClean) {
  using engine::Prefs;
  // The records cover a plain number, a negative one, a text outside ASCII and a text full of
  // quotes and brackets, so the damage can land in each of these forms.
  Prefs::SetInt("zt_coins", 120);
  Prefs::SetInt("zt_music_level", -3);
  Prefs::SetString("zt_name", "ليلى");
  Prefs::SetString("zt_progress", "{\"biskra\": [1, 2]}");
  ASSERT_TRUE(Prefs::Save());
  const std::string good = Read(Prefs::FilePath());

  Mutator m(7);
  const auto doc = nlohmann::json::parse(good);
  for (int i = 0; i < 4 * kCasesPerInput; ++i) {
    // Every fourth case changes the parsed document, the other three the raw text: 60 and 180 of
    // the 240.
    const std::string bad = i % 4 == 3 ? m.JsonCase(doc) : m.Case(good, i, 32);
    // A new folder each round, so a file kept aside in one case cannot be taken for that of
    // another.
    kadiro::test::TempDir dir;
    const fs::path file = dir.path() / "prefs.json";
    std::ofstream(file, std::ios::binary) << bad;
    Log::Clear();
    ASSERT_NO_THROW(Prefs::Open(dir.path())) << Shown(bad);

    // A file that could not be read at all is kept beside, byte for byte.
    if (!fs::exists(file)) {
      // A missing prefs.json means Open() moved it away, so one of the kept files must hold
      // exactly the bytes written above.
      bool kept = false;
      for (const auto& e : fs::directory_iterator(dir.path()))
        if (e.path().filename().string().starts_with("prefs.json.unreadable-"))
          kept = kept || Read(e.path()) == bad;
      EXPECT_TRUE(kept) << Shown(bad);
    }

    // What was read survives a save, and the saved file reads back as exactly the same store.
    const std::string before = Prefs::Describe();
    // The one deliberate change. The comparison of lines below skips this key.
    Prefs::SetInt("zt_touched", i);
    ASSERT_NO_THROW(EXPECT_TRUE(Prefs::Save())) << Shown(bad);
    const std::string saved = Read(file);
    // With exceptions off, a failed parse gives a discarded value, which is no object, so the next
    // check reports it.
    const auto j = nlohmann::json::parse(saved, nullptr, false);
    ASSERT_TRUE(j.is_object()) << Shown(bad) << "\nsaved as\n" << Shown(saved);
    for (const auto& [k, v] : j.items())
      EXPECT_TRUE(v.is_number_integer() || v.is_string()) << k << " in " << Shown(saved);
    const std::string after = Prefs::Describe();
    // Each record is searched for with its line end, so "zt_coins = 12" is not found inside
    // "zt_coins = 120".
    std::istringstream lines(before);
    for (std::string line; std::getline(lines, line);)
      if (!line.starts_with("zt_touched = "))
        EXPECT_NE(after.find(line + "\n"), std::string::npos) << line;
    Prefs::Open(dir.path());
    EXPECT_EQ(Prefs::Describe(), after) << Shown(bad);
  }
  // The last round's folder is already deleted, so the store goes back to the fixture's own.
  Prefs::Open(data.path());
}

TEST_F(HostilePrefsTest, DamagedTextsSetByTheGameNeverSpoilTheSavedFile) {
  using engine::Prefs;
  // These two records are never touched again and must read back unchanged after every save below.
  Prefs::SetInt("zt_coins", 120);
  Prefs::SetString("zt_name", "ليلى");
  ASSERT_TRUE(Prefs::Save());
  Mutator m(11);
  for (int i = 0; i < kCasesPerInput; ++i) {
    const std::string text = m.Case("ليلى and \"quoted\" \\ text", i, 4);
    // Three keys are overwritten in turn, while the next line uses the damaged text itself as a
    // key, so both sides of a record get tested.
    Prefs::SetString("zt_team_" + std::to_string(i % 3), text);
    Prefs::SetString(text, "a key made of the damaged text");
    ASSERT_TRUE(Prefs::Save()) << Shown(text);
    const auto j = nlohmann::json::parse(Read(Prefs::FilePath()), nullptr, false);
    ASSERT_TRUE(j.is_object()) << Shown(text);
    // A lost record gives the default 0 and fails the comparison instead of throwing.
    EXPECT_EQ(j.value("zt_coins", 0), 120) << Shown(text);
    EXPECT_EQ(j.value("zt_name", std::string()), "ليلى") << Shown(text);
  }
}

// ---- Automation scripts --------------------------------------------------------------------

class HostileScriptTest : public HostileInputTest {
 protected:
  // The order matters: the driver steps after the input frame opens and before the runtime runs,
  // so what the script does belongs to this frame and the game can see it.
  static void Frame(engine::Driver& d) {
    engine::Time::BeginFrame(1.0f / 60.0f);
    engine::Input::BeginFrame();
    d.Step();
    engine::Runtime::StepFrame(1.0f / 60.0f);
  }
};

TEST_F(HostileScriptTest, DamagedScriptsEndOrWaitButNeverThrowOrCrash) {
  std::vector<fs::path> scripts;
  for (const auto& e :
       fs::recursive_directory_iterator(fs::path(KADIRO_SOURCE_DIR) / "tests/scripts"))
    if (e.path().extension() == ".kds") scripts.push_back(e.path());
  // Directory iteration has no fixed order; sorting makes each run go through the scripts alike.
  std::sort(scripts.begin(), scripts.end());
  ASSERT_FALSE(scripts.empty());
  // The driver prints its answers; they are not what this case looks at.
  testing::internal::CaptureStdout();
  for (const auto& script : scripts) {
    const std::string original = Mutator::ReadFile(script);
    Mutator m(std::hash<std::string>{}(script.filename().string()));
    for (int i = 0; i < kCasesPerInput / 4; ++i) {
      const std::string text = m.Case(original, i, 4);
      engine::Driver d(std::make_unique<std::istringstream>(text), false);
      // A damaged script may wait for something that never comes, so it gets at most 90 frames,
      // 1.5 seconds of game time. Reaching that limit is not a failure.
      EXPECT_NO_THROW(for (int f = 0; f < 90 && !d.Finished(); ++f) Frame(d);) << Shown(text);
      // Whatever scene the script left behind is dropped, so the next one starts from an empty
      // scene.
      engine::SceneManager::UnloadAll();
      engine::SceneManager::LoadEmpty("Test");
    }
  }
  // The captured text is thrown away, but the call is needed to give stdout back.
  testing::internal::GetCapturedStdout();
}

// ---- Pictures and sounds -------------------------------------------------------------------

TEST_F(HostileInputTest, DamagedPicturesDecodeWhollyOrNotAtAll) {
  for (const char* name : {"Art/ui/round.png", "Art/ui/circle.png", "Art/ui/heart_empty.png"}) {
    const std::string original = Mutator::ReadFile(fs::path(KADIRO_ASSETS_DIR) / name);
    ASSERT_FALSE(original.empty()) << name;
    Mutator m(std::hash<std::string>{}(name));
    for (int i = 0; i < kCasesPerInput; ++i) {
      const std::string bytes = m.Case(original, i);
      std::shared_ptr<engine::Texture> t;
      ASSERT_NO_THROW(t = engine::Texture::FromMemory(bytes.data(), bytes.size(), name)) << i;
      // A null texture is a proper refusal; only a picture that did decode must have a real size.
      if (!t) continue;
      EXPECT_GT(t->Width(), 0);
      EXPECT_GT(t->Height(), 0);
    }
  }
}

// A short 16-bit stereo WAV written by hand: the game ships none, but reads them.
std::string SmallWav() {
  const int frames = 400, channels = 2, rate = 22050;
  // Writes the low byte first, as WAV requires: 1600 becomes 40 06 00 00 in hex.
  auto u32 = [](std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
  };
  auto u16 = [](std::string& s, std::uint16_t v) {
    s += static_cast<char>(v);
    s += static_cast<char>(v >> 8);
  };
  const std::uint32_t dataBytes = frames * channels * 2;
  std::string s = "RIFF";
  // The RIFF size counts all that follows it: 4 bytes of "WAVE", 24 of the format chunk and 8 of
  // the data header make 36, plus 1600 of samples (400 frames, 2 channels, 2 bytes each), so 1636.
  u32(s, 36 + dataBytes);
  s += "WAVEfmt ";
  u32(s, 16);
  u16(s, 1);
  u16(s, channels);
  u32(s, rate);
  u32(s, rate * channels * 2);
  u16(s, channels * 2);
  u16(s, 16);
  s += "data";
  u32(s, dataBytes);
  // A rising ramp that wraps at 16 bits: sample 675 is 65475, and sample 676 would be 65572 and
  // becomes 36.
  for (int i = 0; i < frames * channels; ++i) u16(s, static_cast<std::uint16_t>(i * 97));
  return s;
}

TEST_F(HostileInputTest, DamagedSoundsDecodeToASaneClipOrToNone) {
  struct Source {
    std::string name, bytes;
  };
  std::vector<Source> sources;
  for (const char* name : {"Sfx/SFX_UiClick.ogg", "Sfx/SFX_Step_1.ogg"})
    sources.push_back({name, Mutator::ReadFile(fs::path(KADIRO_ASSETS_DIR) / name)});
  sources.push_back({"small.wav", SmallWav()});
  // The handmade file must decode while undamaged; otherwise each damaged copy could be refused
  // and the test would pass without checking a clip.
  ASSERT_TRUE(engine::AudioClip::FromMemory(sources.back().bytes, "small.wav"));
  for (const auto& src : sources) {
    ASSERT_FALSE(src.bytes.empty()) << src.name;
    Mutator m(std::hash<std::string>{}(src.name));
    for (int i = 0; i < kCasesPerInput; ++i) {
      const std::string bytes = m.Case(src.bytes, i);
      std::shared_ptr<engine::AudioClip> clip;
      ASSERT_NO_THROW(clip = engine::AudioClip::FromMemory(bytes, src.name))
          << src.name << " " << i;
      if (!clip) continue;
      EXPECT_TRUE(clip->Channels() == 1 || clip->Channels() == 2);
      EXPECT_GT(clip->SampleRate(), 0);
      // A sound the mixer can play through: no more than ten minutes of it.
      EXPECT_LT(clip->Length(), 600.0f) << src.name << " " << i;
    }
  }
}

}  // namespace
