#include "engine/audio/AudioClip.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/io/Resources.h"

// The decoder's code lives in the shared stb library; this include only declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace engine {

namespace {

// The checksum of an Ogg page: CRC-32 with polynomial 0x04C11DB7, most significant bit first,
// starting from zero, taken with the page's own checksum field read as zeros.
std::uint32_t OggCrc(std::uint32_t crc, const unsigned char* p, size_t n) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t r = i << 24;
      for (int b = 0; b < 8; ++b) r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
      t[i] = r;
    }
    return t;
  }();
  for (size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ p[i]) & 0xFF];
  return crc;
}

// How many leading bytes are whole Ogg pages whose checksums hold. The decoder believes the
// page lengths it is given and reads far outside a damaged page, so it only ever sees pages
// that check out: a sound cut short or damaged further on plays up to the damage.
size_t CheckedOggPages(const std::string& bytes) {
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  static const unsigned char zeros[4] = {0, 0, 0, 0};
  size_t pos = 0;
  while (bytes.size() - pos >= 27) {
    const unsigned char* p = data + pos;
    if (std::memcmp(p, "OggS", 4) != 0 || p[4] != 0) break;
    size_t header = 27 + static_cast<size_t>(p[26]);
    if (bytes.size() - pos < header) break;
    size_t length = header;
    for (size_t i = 27; i < header; ++i) length += p[i];
    if (bytes.size() - pos < length) break;
    std::uint32_t stored =
        p[22] | p[23] << 8 | p[24] << 16 | static_cast<std::uint32_t>(p[25]) << 24;
    std::uint32_t crc = OggCrc(OggCrc(OggCrc(0, p, 22), zeros, 4), p + 26, length - 26);
    if (crc != stored) break;
    pos += length;
  }
  return pos;
}

std::shared_ptr<AudioClip> DecodeVorbis(const std::string& bytes, std::string name) {
  size_t checked = CheckedOggPages(bytes);
  if (checked == 0) return nullptr;
  int error = 0;
  stb_vorbis* v = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(checked), &error, nullptr);
  if (!v) return nullptr;
  stb_vorbis_info info = stb_vorbis_get_info(v);
  int channels = info.channels >= 2 ? 2 : 1;
  std::vector<std::int16_t> samples;
  // The length is what the last page claims, billions of samples for a damaged or odd file:
  // it sizes the first allocation only up to what the file could hold at the lowest bitrate.
  size_t claimed = stb_vorbis_stream_length_in_samples(v);
  samples.reserve(std::min(claimed, bytes.size() * 64) * channels);
  std::vector<short> chunk(4096 * channels);
  for (;;) {
    int frames = stb_vorbis_get_samples_short_interleaved(v, channels, chunk.data(),
                                                          static_cast<int>(chunk.size()));
    if (frames <= 0) break;
    samples.insert(samples.end(), chunk.begin(), chunk.begin() + frames * channels);
  }
  int rate = static_cast<int>(info.sample_rate);
  stb_vorbis_close(v);
  if (rate <= 0) return nullptr;
  return AudioClip::FromPcm16(std::move(samples), channels, rate, std::move(name));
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
  if (SDL_BuildAudioCVT(&cvt, spec.format, spec.channels, spec.freq, AUDIO_S16SYS,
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
  std::vector<std::int16_t> samples(outBytes / sizeof(std::int16_t));
  std::memcpy(samples.data(), work.data(), samples.size() * sizeof(std::int16_t));
  return AudioClip::FromPcm16(std::move(samples), channels, spec.freq, std::move(name));
}

// One thread that decodes what Preload hands it, in the order asked. One rather than a thread
// per clip: a screen that prepares a dozen lines should not start a dozen threads on a phone.
class DecodeWorker {
 public:
  using Job = std::packaged_task<std::shared_ptr<AudioClip>()>;
  ~DecodeWorker() {
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _stop = true;  // what is still waiting is dropped: nobody is left to hear it
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
  }
  std::future<std::shared_ptr<AudioClip>> Decode(const std::filesystem::path& file,
                                                 std::string name) {
    Job job([file, name = std::move(name)] {
      // Only the file and the decoder here: the log, the cache and the rest of the engine
      // belong to the main thread, which reports a failure when it collects the result.
      try {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::shared_ptr<AudioClip>();
        std::ostringstream ss;
        ss << in.rdbuf();
        return AudioClip::FromMemory(ss.str(), name);
      } catch (...) {
        return std::shared_ptr<AudioClip>();
      }
    });
    auto result = job.get_future();
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    // The browser build has no threads: the clip is decoded now, within the asking frame.
    job();
    return result;
#endif
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _jobs.emplace_back(file.string(), std::move(job));
      if (!_thread.joinable()) _thread = std::thread([this] { Run(); });
    }
    _wake.notify_one();
    return result;
  }
  // Runs the job for `key` on the calling thread if the worker has not started it: a clip
  // asked for now should not wait behind the others prepared with it.
  void RunHereIfWaiting(const std::string& key) {
    Job job;
    {
      std::lock_guard<std::mutex> lock(_mutex);
      auto it =
          std::find_if(_jobs.begin(), _jobs.end(), [&](const auto& j) { return j.first == key; });
      if (it == _jobs.end()) return;
      job = std::move(it->second);
      _jobs.erase(it);
    }
    job();
  }

 private:
  void Run() {
    for (;;) {
      Job job;
      {
        std::unique_lock<std::mutex> lock(_mutex);
        _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
        if (_stop) return;
        job = std::move(_jobs.front().second);
        _jobs.pop_front();
      }
      job();
    }
  }
  std::mutex _mutex;
  std::condition_variable _wake;
  std::deque<std::pair<std::string, Job>> _jobs;
  bool _stop = false;
  std::thread _thread;
};

// Preloads on their way, by the file they decode (not the asset path, so a change of the
// assets folder never hands over a clip from the old one), with the file's size and time then:
// a file written again since is decoded afresh. Main thread only.
struct Preloaded {
  std::future<std::shared_ptr<AudioClip>> clip;
  std::uintmax_t size = 0;
  std::filesystem::file_time_type written;
};
std::map<std::string, Preloaded>& Pending() {
  static std::map<std::string, Preloaded> pending;
  return pending;
}

bool Stamp(const std::filesystem::path& file, std::uintmax_t& size,
           std::filesystem::file_time_type& written) {
  std::error_code ec1, ec2;
  size = std::filesystem::file_size(file, ec1);
  written = std::filesystem::last_write_time(file, ec2);
  return !ec1 && !ec2;
}

DecodeWorker& Worker() {
  static DecodeWorker worker;
  return worker;
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::vector<float> samples, int channels,
                                                  int sampleRate, std::string name) {
  std::vector<std::int16_t> pcm(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    // NaN and the infinities become silence and the loudest values, never wrapped.
    const float x = std::isnan(samples[i]) ? 0.f : std::clamp(samples[i], -1.f, 1.f);
    pcm[i] = static_cast<std::int16_t>(std::lrint(x * 32767.f));
  }
  return FromPcm16(std::move(pcm), channels, sampleRate, std::move(name));
}

std::shared_ptr<AudioClip> AudioClip::FromPcm16(std::vector<std::int16_t> samples, int channels,
                                                int sampleRate, std::string name) {
  auto c = std::make_shared<AudioClip>();
  c->_channels = channels >= 2 ? 2 : 1;
  c->_rate = sampleRate > 0 ? sampleRate : 48000;
  samples.resize(samples.size() - samples.size() % c->_channels);
  samples.shrink_to_fit();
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
      assetPath, {".ogg", ".wav"}, [name](const std::filesystem::path& file) {
        auto& pending = Pending();
        auto it = pending.find(file.string());
        if (it == pending.end()) return FromFile(file, name);
        Worker().RunHereIfWaiting(it->first);
        auto clip = it->second.clip.get();  // done, or being decoded: at most what is left of one
        std::uintmax_t size;
        std::filesystem::file_time_type written;
        const bool same =
            Stamp(file, size, written) && size == it->second.size && written == it->second.written;
        pending.erase(it);
        if (!same) return FromFile(file, name);
        if (!clip) Log::Error("[Audio] Not a readable OGG or WAV sound: " + file.string());
        return clip;
      });
}

void AudioClip::Preload(std::string_view assetPath) {
  if (assetPath.empty() || !Resources::IsSafePath(assetPath)) return;
  if (Resources::IsCached<AudioClip>(assetPath)) return;
  auto file = Resources::Find(assetPath, {".ogg", ".wav"});
  if (!file) return;
  auto& pending = Pending();
  if (pending.count(file->string())) return;
  Preloaded p;
  if (!Stamp(*file, p.size, p.written)) return;
  p.clip = Worker().Decode(*file, std::string(assetPath));
  pending.emplace(file->string(), std::move(p));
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
