#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <cstring>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

// The decoder's code lives in the shared stb library; this include only declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

std::shared_ptr<AudioClip> DecodeVorbis(const std::string& bytes, std::string name) {
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size()), &error, nullptr);
  if (!v) return nullptr;
  stb_vorbis_info info = stb_vorbis_get_info(v);
  int channels = info.channels >= 2 ? 2 : 1;
  std::vector<float> samples;
  samples.reserve(static_cast<size_t>(stb_vorbis_stream_length_in_samples(v)) * channels);
  std::vector<float> chunk(4096 * channels);
  for (;;) {
    int frames = stb_vorbis_get_samples_float_interleaved(v, channels, chunk.data(),
                                                          static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * channels);
  }
  int rate = static_cast<int>(info.sample_rate);
  stb_vorbis_close(v);
  if (rate <= 0) return nullptr;
  return AudioClip::FromSamples(std::move(samples), channels, rate, std::move(name));
}

std::shared_ptr<AudioClip> DecodeWav(const std::string& bytes, std::string name) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (!rw) return nullptr;
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buf, &len)) return nullptr;
  int channels = spec.channels >= 2 ? 2 : 1;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_F32SYS,
                        static_cast<Uint8>(channels), spec.freq) < 0) {
    SDL_FreeWAV(buf);
    return nullptr;
  }
  std::vector<Uint8> work(static_cast<size_t>(len) * (cvt.len_mult > 0 ? cvt.len_mult : 1));
  std::memcpy(work.data(), buf, len);
  SDL_FreeWAV(buf);
  cvt.buf = work.data();
  cvt.len = static_cast<int>(len);
  if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) return nullptr;
  size_t outBytes = cvt.needed ? static_cast<size_t>(cvt.len_cvt) : len;
  std::vector<float> samples(outBytes / sizeof(float));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
  return AudioClip::FromSamples(std::move(samples), channels, spec.freq, std::move(name));
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int channels,
                                                  int sampleRate, std::string name) {
  auto c = std::make_shared<AudioClip>();
  c->_channels = channels >= 2 ? 2 : 1;
  c->_rate = sampleRate > 0 ? sampleRate : 48000;
  samples.resize(samples.size() - samples.size() % c->_channels);
  c->_samples = std::move(samples);
  c->_name = std::move(name);
  return c;
}

std::shared_ptr<AudioClip> AudioClip::FromMemory(const std::string& bytes, std::string name) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0)
    return DecodeVorbis(bytes, std::move(name));
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0)
    return DecodeWav(bytes, std::move(name));
  return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::filesystem::path& file,
                                               std::string name) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Error("[Audio] Cannot open " + file.string());
    return nullptr;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  auto clip = FromMemory(ss.str(), std::move(name));
  if (!clip) Log::Error("[Audio] Not a readable OGG or WAV sound: " + file.string());
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetPath) {
  if (assetPath.empty() || !Resources::IsSafePath(assetPath)) return nullptr;
  std::string name(assetPath);
  return Resources::LoadCached<AudioClip>(
      assetPath, {".ogg", ".wav"},
      [name](const std::filesystem::path& file) { return FromFile(file, name); });
}

nlohmann::json FieldTraits<std::shared_ptr<AudioClip>>::Save(const std::shared_ptr<AudioClip>& c) {
  if (!c) return nullptr;
  return c->Name();
}

bool FieldTraits<std::shared_ptr<AudioClip>>::Load(const nlohmann::json& j,
                                                   std::shared_ptr<AudioClip>& c, FieldContext&) {
  if (j.is_null()) {
    c = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  std::string path = j.get<std::string>();
  c = path.empty() ? nullptr : AudioClip::Load(path);
  if (!path.empty() && !c) Log::Warning("[Audio] No sound at '" + path + "'");
  return true;
}

}  // namespace engine
