#pragma once
// A decoded sound: 16-bit samples, interleaved when stereo, at the clip's own sample rate (the
// mixer resamples). Loaded from OGG Vorbis or WAV by asset path ("Sfx/SFX_Coin"). Sixteen bits
// hold what a lossy file carries at half the memory of floats, for music kept whole.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

class AudioClip {
 public:
  // The clip at an asset path, trying ".ogg" then ".wav"; cached, null when missing or broken.
  // A clip that Preload has started is waited for rather than decoded a second time.
  static std::shared_ptr<AudioClip> Load(std::string_view assetPath);
  // Starts decoding the clip at an asset path on the loader's worker thread, so the Load that
  // later asks for it finds it ready instead of decoding in that frame (a guide line takes
  // several milliseconds, more on a phone). Nothing happens for a clip already cached or on its
  // way, a missing file or a path that is not safe. Call from the main thread, as Load.
  static void Preload(std::string_view assetPath);
  // Decodes a file; null (and a log line) when it is not a sound we can read.
  static std::shared_ptr<AudioClip> FromFile(const std::filesystem::path& file, std::string name);
  static std::shared_ptr<AudioClip> FromMemory(const std::string& bytes, std::string name);
  // A clip made in code (tests, generated tones). `samples` holds frames × channels values in
  // -1..1 (beyond is clipped).
  static std::shared_ptr<AudioClip> FromSamples(std::vector<float> samples, int channels,
                                                int sampleRate, std::string name);
  // The same from 16-bit samples, as decoders give them.
  static std::shared_ptr<AudioClip> FromPcm16(std::vector<std::int16_t> samples, int channels,
                                              int sampleRate, std::string name);

  // The asset path it was loaded from (or the name given); scenes store clips by this.
  const std::string& Name() const { return _name; }
  int Channels() const { return _channels; }
  int SampleRate() const { return _rate; }
  size_t Frames() const { return _channels ? _samples.size() / _channels : 0; }
  float Length() const { return _rate ? static_cast<float>(Frames()) / _rate : 0.f; }
  const std::int16_t* Data() const { return _samples.data(); }
  // Value `i` of Data() in -1..1.
  float Sample(size_t i) const { return _samples[i] * kScale; }
  static constexpr float kScale = 1.f / 32768.f;

 private:
  std::string _name;
  int _channels = 1;
  int _rate = 0;
  std::vector<std::int16_t> _samples;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

// A clip field in a scene is its asset path. A path that finds no clip leaves the field empty
// (the sound is then skipped) and says so in the log.
template <>
struct FieldTraits<std::shared_ptr<AudioClip>> {
  static nlohmann::json Save(const std::shared_ptr<AudioClip>& c);
  static bool Load(const nlohmann::json& j, std::shared_ptr<AudioClip>& c, FieldContext&);
};

}  // namespace engine
