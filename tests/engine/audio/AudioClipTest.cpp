#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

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

TEST(AudioClip, DecodesStereoWav) {
  auto clip = AudioClip::FromMemory(Wav16({16384, -16384, 0, 32767}, 2, 22050), "w");
  ASSERT_TRUE(clip);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->SampleRate(), 22050);
  ASSERT_EQ(clip->Frames(), 2u);
  EXPECT_NEAR(clip->Data()[0], 0.5f, 1e-3f);
  EXPECT_NEAR(clip->Data()[1], -0.5f, 1e-3f);
  EXPECT_NEAR(clip->Data()[3], 1.0f, 1e-3f);
}

TEST(AudioClip, RejectsWhatIsNotASound) {
  EXPECT_FALSE(AudioClip::FromMemory("OggS but not really", "x"));
  EXPECT_FALSE(AudioClip::FromMemory("RIFF....WAVEjunkjunk", "x"));
  EXPECT_FALSE(AudioClip::FromMemory("", "x"));
}

}  // namespace
