#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"
#include "support/Fixtures.h"

namespace {

using engine::AudioClip;

std::string Wav16(const std::vector<std::int16_t>& samples, int channels, int rate) {
  auto u32 = [](std::string& s, std::uint32_t v) { s.append(reinterpret_cast<char*>(&v), 4); };
  auto u16 = [](std::string& s, std::uint16_t v) { s.append(reinterpret_cast<char*>(&v), 2); };
  std::uint32_t data = static_cast<std::uint32_t>(samples.size() * 2);
  std::string s = "RIFF";
  u32(s, 36 + data);
  s += "WAVEfmt ";
  u32(s, 16);
  u16(s, 1);
  u16(s, static_cast<std::uint16_t>(channels));
  u32(s, static_cast<std::uint32_t>(rate));
  u32(s, static_cast<std::uint32_t>(rate * channels * 2));
  u16(s, static_cast<std::uint16_t>(channels * 2));
  u16(s, 16);
  s += "data";
  u32(s, data);
  s.append(reinterpret_cast<const char*>(samples.data()), data);
  return s;
}

TEST(AudioClip, DecodesTheGamesOggAssets) {
  engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
  auto click = AudioClip::Load("Sfx/SFX_UiClick");
  ASSERT_TRUE(click);
  EXPECT_EQ(click->Name(), "Sfx/SFX_UiClick");
  EXPECT_EQ(click->Channels(), 1);
  EXPECT_EQ(click->SampleRate(), 24000);
  EXPECT_NEAR(click->Length(), 0.045f, 0.005f);
  // The music loops are cut to a whole number of melody slots; the decoder must give them back
  // to the sample, or the loop would stutter.
  auto menu = AudioClip::Load("Music/MUS_Menu");
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->Frames(), 645120u);
  EXPECT_EQ(AudioClip::Load("Music/MUS_Menu"), menu);  // cached
  EXPECT_FALSE(AudioClip::Load("Music/MUS_Station_nowhere"));
  EXPECT_FALSE(AudioClip::Load("../outside"));
}

TEST(AudioClip, SamplesMadeInCodeAreClippedNeverWrapped) {
  const float inf = std::numeric_limits<float>::infinity();
  auto clip = AudioClip::FromSamples({0.f, 0.25f, -1.f, 1.5f, -7.f, inf, -inf,
                                      std::numeric_limits<float>::quiet_NaN()},
                                     1, 8000, "made");
  ASSERT_TRUE(clip);
  const std::int16_t want[] = {0, 8192, -32767, 32767, -32767, 32767, -32767, 0};
  ASSERT_EQ(clip->Frames(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(clip->Data()[i], want[i]) << i;
}

TEST(AudioClip, DecodesStereoWav) {
  auto clip = AudioClip::FromMemory(Wav16({16384, -16384, 0, 32767}, 2, 22050), "w");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 22050);
  ASSERT_EQ(clip->Frames(), 2u);
  // A 16-bit file's samples are kept as they are.
  EXPECT_EQ(clip->Data()[0], 16384);
  EXPECT_EQ(clip->Data()[1], -16384);
  EXPECT_EQ(clip->Data()[3], 32767);
  EXPECT_NEAR(clip->Sample(0), 0.5f, 1e-4f);
}

TEST(AudioClip, RejectsWhatIsNotASound) {
  EXPECT_FALSE(AudioClip::FromMemory("OggS but not really", "x"));
  EXPECT_FALSE(AudioClip::FromMemory("RIFF....WAVEjunkjunk", "x"));
  EXPECT_FALSE(AudioClip::FromMemory("", "x"));
}

std::string ReadAsset(const char* path) {
  std::ifstream in(std::filesystem::path(KADIRO_ASSETS_DIR) / path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(AudioClip, DamagedOggPagesNeverReachTheDecoder) {
  const std::string click = ReadAsset("Sfx/SFX_UiClick.ogg");
  ASSERT_TRUE(AudioClip::FromMemory(click, "x"));
  // Bytes added inside the header page: a decoder that trusts the old page length crashes.
  std::string grown = click;
  grown.insert(140, "xxxx");
  EXPECT_FALSE(AudioClip::FromMemory(grown, "x"));
  std::string flipped = click;
  flipped[200] = static_cast<char>(flipped[200] ^ 0x10);
  EXPECT_FALSE(AudioClip::FromMemory(flipped, "x"));
  // Damage further on costs only the sound from there.
  std::string menu = ReadAsset("Music/MUS_Menu.ogg");
  menu[menu.size() / 2] = static_cast<char>(menu[menu.size() / 2] ^ 0x01);
  auto clip = AudioClip::FromMemory(menu, "m");
  ASSERT_TRUE(clip);
  EXPECT_GT(clip->Frames(), 645120u / 4);
  EXPECT_LT(clip->Frames(), 645120u);
}

// Sets the position (in samples) an Ogg page claims, with its checksum made right again.
void SetGranule(std::string& ogg, size_t page, std::uint64_t granule) {
  for (int i = 0; i < 8; ++i) ogg[page + 6 + i] = static_cast<char>(granule >> (8 * i));
  size_t length = 27 + static_cast<unsigned char>(ogg[page + 26]);
  for (size_t i = page + 27; i < page + 27 + static_cast<unsigned char>(ogg[page + 26]); ++i)
    length += static_cast<unsigned char>(ogg[i]);
  std::memset(&ogg[page + 22], 0, 4);
  std::uint32_t crc = 0;
  for (size_t i = page; i < page + length; ++i) {
    crc ^= static_cast<std::uint32_t>(static_cast<unsigned char>(ogg[i])) << 24;
    for (int b = 0; b < 8; ++b) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
  }
  for (int i = 0; i < 4; ++i) ogg[page + 22 + i] = static_cast<char>(crc >> (8 * i));
}

// Lets the process take only a little more address space than it has, as a small device
// would; a machine that overcommits would otherwise grant any allocation.
void LimitAddressSpace() {
  long pages = 0;
  std::ifstream("/proc/self/statm") >> pages;
  const rlim_t limit = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) +
                       (rlim_t{512} << 20);
  rlimit r{limit, limit};
  setrlimit(RLIMIT_AS, &r);
}

TEST(AudioClipDeathTest, ALengthClaimedByTheLastPageIsNotTrusted) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer needs more address space than this case allows";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The last page of the click starts at byte 3424; a claimed length of billions of samples
  // (or none at all) must not be what memory is set aside for.
  const std::uint64_t claims[] = {(1ull << 32) + 1000, ~0ull};
  for (std::uint64_t claim : claims) {
    std::string click = ReadAsset("Sfx/SFX_UiClick.ogg");
    ASSERT_EQ(click.compare(3424, 4, "OggS"), 0);
    SetGranule(click, 3424, claim);
    EXPECT_EXIT(
        {
          LimitAddressSpace();
          auto clip = AudioClip::FromMemory(click, "x");
          std::_Exit(clip && clip->Length() < 1.0f ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << claim;
  }
}

// ---- Preloading ----

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

TEST(AudioClipPreload, GivesTheSoundADirectDecodeGives) {
  engine::Resources::SetRoot(KADIRO_ASSETS_DIR);
  engine::Resources::ClearCache();
  // Several at once, the last asked for first: it must not wait behind the others, nor come
  // back as one of them.
  const char* lines[] = {"Voice/VO_calc", "Voice/VO_calc_1", "Voice/VO_verify", "Voice/VO_final"};
  for (const char* l : lines) AudioClip::Preload(l);
  for (int i = 3; i >= 0; --i) {
    SCOPED_TRACE(lines[i]);
    auto clip = AudioClip::Load(lines[i]);
    auto direct = AudioClip::FromFile(*engine::Resources::Find(lines[i], {".ogg"}), lines[i]);
    ASSERT_TRUE(clip && direct);
    EXPECT_EQ(clip->Name(), lines[i]);
    EXPECT_EQ(clip->SampleRate(), direct->SampleRate());
    ASSERT_EQ(clip->Frames(), direct->Frames());
    EXPECT_TRUE(std::equal(clip->Data(), clip->Data() + clip->Frames(), direct->Data()));
    EXPECT_EQ(AudioClip::Load(lines[i]), clip);  // cached like any other
  }
}

TEST(AudioClipPreload, NeverHandsOverAnOtherFilesSound) {
  kadiro::test::TempDir a, b;
  WriteFile(a.path() / "Voice/line.wav", Wav16({8000, 8000}, 1, 8000));
  WriteFile(b.path() / "Voice/line.wav", Wav16({16000, 16000, 16000}, 1, 8000));
  engine::Resources::ClearCache();
  engine::Resources::SetRoot(a.path());
  AudioClip::Preload("Voice/line");
  // Another assets folder: the same asset path is another file.
  engine::Resources::SetRoot(b.path());
  auto other = AudioClip::Load("Voice/line");
  ASSERT_TRUE(other);
  EXPECT_EQ(other->Frames(), 3u);

  // The same file written again after it was preloaded is read as it is now.
  engine::Resources::ClearCache();
  engine::Resources::SetRoot(a.path());
  AudioClip::Preload("Voice/line");
  WriteFile(a.path() / "Voice/line.wav", Wav16({4000, 4000, 4000, 4000, 4000}, 1, 8000));
  auto rewritten = AudioClip::Load("Voice/line");
  ASSERT_TRUE(rewritten);
  EXPECT_EQ(rewritten->Frames(), 5u);
}

TEST(AudioClipPreload, ABrokenMissingOrOutsideFileLoadsAsNothing) {
  kadiro::test::TempDir dir;
  WriteFile(dir.path() / "Voice/broken.ogg", "OggS and then nothing a decoder can use");
  engine::Resources::ClearCache();
  engine::Resources::SetRoot(dir.path());
  engine::Log::Clear();
  for (const char* p : {"Voice/broken", "Voice/missing", "../outside", "/etc/passwd", ""})
    AudioClip::Preload(p);
  EXPECT_FALSE(AudioClip::Load("Voice/broken"));
  EXPECT_TRUE(engine::Log::Contains("Not a readable OGG or WAV sound"));
  EXPECT_FALSE(AudioClip::Load("Voice/missing"));
  EXPECT_FALSE(AudioClip::Load("../outside"));
}

}  // namespace
