/*
 * Mixes playing clips into blocks of interleaved float samples. The calling side queues commands
 * through Send, and Render applies them at the start of its next block, mixes voices and fading
 * tails, then publishes playing state and position back to _status. Render is driven either by a
 * device callback or, when a clock is set, by CatchUp, which renders the elapsed time into a
 * scratch buffer. _lock guards the command queue, the status table and the list of finished clips,
 * while voices and tails are touched only from Render.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kTailSeconds = 0.006f;  // a cut sound fades this fast instead of clicking
constexpr int kChunk = 1024;

float Clamp01(float v) {
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Sums above 0.8 bend smoothly toward 1 instead of wrapping or clipping hard.
float SoftClip(float x) {
  float a = std::fabs(x);
  if (a <= 0.8f) return x;
  // At 0.8 the curve has slope 1, so it joins the straight part without a kink; a sum of 1.0 comes
  // out at about 0.952.
  float y = 0.8f + 0.2f * std::tanh((a - 0.8f) / 0.2f);
  return x < 0 ? -y : y;
}

}  // namespace

AudioMixer::AudioMixer(int sampleRate, int channels)
    : _rate(sampleRate > 0 ? sampleRate : 48000), _channels(channels >= 2 ? 2 : 1) {}

AudioMixer::~AudioMixer() = default;

// CatchUp converts the whole time since _clockStart with the current rate, so change the rate
// while no clock is set; otherwise its frame count jumps.
void AudioMixer::SetFormat(int sampleRate, int channels) {
  std::lock_guard<std::mutex> g(_lock);
  _rate = sampleRate > 0 ? sampleRate : 48000;
  _channels = channels >= 2 ? 2 : 1;
}

// Counting starts from the clock's present reading, so time before this call is not rendered. An
// empty function turns CatchUp off and leaves Render to the device.
void AudioMixer::SetClock(std::function<double()> seconds) {
  _clock = std::move(seconds);
  _clockStart = _clock ? _clock() : 0;
  _clockFrames = 0;
}

// Only the status entry is made here; the audio side creates its Voice when the first command for
// the id arrives.
AudioMixer::VoiceId AudioMixer::CreateVoice() {
  std::lock_guard<std::mutex> g(_lock);
  VoiceId id = _nextId++;
  _status[id] = Status{};
  return id;
}

void AudioMixer::ReleaseVoice(VoiceId id) {
  // Elapsed silent time is rendered before the command is queued, so it still belongs to the state
  // before the change.
  CatchUp();
  {
    std::lock_guard<std::mutex> g(_lock);
    _status.erase(id);
  }
  Send({Op::Release, id, 0, nullptr, {}, 0});
}

void AudioMixer::Play(VoiceId id, std::shared_ptr<const AudioClip> clip, const Params& params,
                      double startSeconds) {
  CatchUp();
  bool audible = clip && clip->Frames() > 0 &&
                 (params.loop || startSeconds < static_cast<double>(clip->Length()));
  {
    std::lock_guard<std::mutex> g(_lock);
    auto it = _status.find(id);
    if (it == _status.end()) return;
    // The status answers for the new sound before Render has seen it. _nextSeq is the number Send
    // is about to give this command, so no other Play or Stop may be sent in between.
    it->second = {audible, audible ? startSeconds : 0, _nextSeq};
  }
  Send({Op::Play, id, 0, std::move(clip), params, std::max(0.0, startSeconds)});
}

void AudioMixer::Stop(VoiceId id) {
  CatchUp();
  {
    std::lock_guard<std::mutex> g(_lock);
    auto it = _status.find(id);
    if (it == _status.end()) return;
    it->second = {false, 0, _nextSeq};
  }
  Send({Op::Stop, id, 0, nullptr, {}, 0});
}

void AudioMixer::SetParams(VoiceId id, const Params& params) {
  CatchUp();
  Send({Op::Params, id, 0, nullptr, params, 0});
}

bool AudioMixer::IsPlaying(VoiceId id) {
  CatchUp();
  std::lock_guard<std::mutex> g(_lock);
  auto it = _status.find(id);
  return it != _status.end() && it->second.playing;
}

double AudioMixer::Position(VoiceId id) {
  CatchUp();
  std::lock_guard<std::mutex> g(_lock);
  auto it = _status.find(id);
  return it == _status.end() ? 0 : it->second.seconds;
}

void AudioMixer::SetMasterVolume(float volume) {
  std::lock_guard<std::mutex> g(_lock);
  _master = Clamp01(volume);
}

void AudioMixer::Send(Command c) {
  {
    std::lock_guard<std::mutex> g(_lock);
    // Play and Stop change what the status says; volume changes do not, so a fade sent every
    // frame never holds back the positions the audio side publishes.
    if (c.op == Op::Play || c.op == Op::Stop) c.seq = _nextSeq++;
    _commands.push_back(std::move(c));
    // The two lists trade places and each keeps its room: swapping with a fresh list left the
    // audio side an empty one to grow again after every command.
    _releasing.swap(_finished);
  }
  // The last references to finished clips drop here, on the main thread.
  _releasing.clear();
}

void AudioMixer::CatchUp() {
  if (!_clock) return;
  double now = _clock();
  // The small addition keeps a product just under a whole number from losing a frame. At 48000 Hz,
  // 0.05 s gives 2400 frames, rendered as 1024, 1024 and 352.
  auto target = static_cast<std::int64_t>(std::floor((now - _clockStart) * _rate + 1e-6));
  if (target < _clockFrames) {  // the clock was restarted
    _clockStart = now;
    _clockFrames = 0;
    return;
  }
  if (_silentBuffer.size() < static_cast<size_t>(kChunk * 2)) _silentBuffer.resize(kChunk * 2);
  while (_clockFrames < target) {
    int n = static_cast<int>(std::min<std::int64_t>(kChunk, target - _clockFrames));
    Render(_silentBuffer.data(), n);
    _clockFrames += n;
  }
}

void AudioMixer::Render(float* out, int frames) {
  float master;
  int channels;
  {
    std::lock_guard<std::mutex> g(_lock);
    // _work was emptied by the previous block, so the swap leaves an empty queue and keeps the
    // lock short.
    _work.swap(_commands);
    master = _master;
    channels = _channels;
  }
  for (const Command& c : _work) Apply(c);
  // Clip references are moved out before the clear, so no clip is freed on the audio side; Send
  // drops them later.
  for (Command& c : _work)
    if (c.clip) _dropped.push_back(std::move(c.clip));
  _work.clear();

  std::fill(out, out + static_cast<size_t>(frames) * channels, 0.f);
  for (Voice& v : _voices)
    if (v.playing) {
      MixVoice(v, out, frames, channels);
      if (!v.playing && v.clip) _dropped.push_back(std::move(v.clip));
    }
  for (Voice& t : _tails) MixVoice(t, out, frames, channels);
  std::erase_if(_tails, [this](Voice& t) {
    if (t.playing) return false;
    if (t.clip) _dropped.push_back(std::move(t.clip));
    return true;
  });

  // The master level ramps across the block, then the sum is bent smoothly under full scale.
  float g0 = _masterGain, dg = (master - g0) / static_cast<float>(std::max(frames, 1));
  for (int i = 0; i < frames; ++i) {
    float g = g0 + dg * static_cast<float>(i + 1);
    for (int c = 0; c < channels; ++c) {
      float& s = out[static_cast<size_t>(i) * channels + c];
      s = SoftClip(s * g);
    }
  }
  _masterGain = master;

  std::lock_guard<std::mutex> g(_lock);
  for (const Voice& v : _voices) {
    auto it = _status.find(v.id);
    // If Play number 7 is sent while this block mixes a voice at number 6, the numbers differ and
    // the old sound cannot overwrite the new status.
    if (it == _status.end() || it->second.seq != v.applied) continue;  // a newer command waits
    it->second.playing = v.playing;
    it->second.seconds = v.clip ? v.pos / v.clip->SampleRate() : 0;
  }
  for (auto& c : _dropped) _finished.push_back(std::move(c));
  _dropped.clear();
}

void AudioMixer::Apply(const Command& c) {
  auto it =
      std::find_if(_voices.begin(), _voices.end(), [&](const Voice& v) { return v.id == c.id; });
  if (c.op == Op::Release) {
    if (it != _voices.end()) {
      StartTail(*it);
      if (it->clip) _dropped.push_back(std::move(it->clip));
      _voices.erase(it);
    }
    return;
  }
  if (it == _voices.end()) {
    _voices.push_back(Voice{});
    it = _voices.end() - 1;
    it->id = c.id;
  }
  Voice& v = *it;
  switch (c.op) {
    case Op::Play:
      StartTail(v);
      if (v.clip) _dropped.push_back(std::move(v.clip));
      v.clip = c.clip;
      v.params = c.params;
      v.gain = Clamp01(c.params.volume);
      // The position counts clip frames, not output frames: 0.5 s into a 44100 Hz clip is 22050.
      v.pos = c.clip ? c.start * c.clip->SampleRate() : 0;
      v.playing = c.clip && c.clip->Frames() > 0 &&
                  (c.params.loop || v.pos < static_cast<double>(c.clip->Frames()));
      v.applied = c.seq;
      break;
    case Op::Stop:
      StartTail(v);
      v.playing = false;
      if (v.clip) _dropped.push_back(std::move(v.clip));
      v.applied = c.seq;
      break;
    case Op::Params:
      v.params = c.params;
      break;
    case Op::Release:
      break;
  }
}

// Must run before the caller changes the voice, because the tail copies its clip, position and
// gain to fade on from the same point.
void AudioMixer::StartTail(Voice& v) {
  if (!v.playing || !v.clip || v.gain <= 0) return;
  Voice t = v;
  t.tail = true;
  t.params.volume = 0;
  _tails.push_back(std::move(t));
}

void AudioMixer::MixVoice(Voice& v, float* out, int frames, int channels) {
  const AudioClip& clip = *v.clip;
  const std::int16_t* d = clip.Data();
  const size_t n = clip.Frames();
  const int cc = clip.Channels();
  // Clip frames advanced per output frame: 44100 Hz on a 48000 Hz output at pitch 1 gives 0.91875.
  // A negative pitch counts as 0, which holds the position still.
  const double step =
      static_cast<double>(clip.SampleRate()) / _rate * std::max(0.f, v.params.pitch);
  if (n == 0) {
    v.playing = false;
    return;
  }
  float gain = v.gain, dg;
  if (v.tail) {
    // From gain 1 at 48000 Hz this is 1/288 per frame; the floor keeps the slope from vanishing
    // when little gain is left.
    dg = -std::max(v.gain, 1e-3f) / std::max(1.f, kTailSeconds * _rate);
  } else {
    dg = (Clamp01(v.params.volume) - gain) / static_cast<float>(std::max(frames, 1));
  }
  const double end = static_cast<double>(n);
  for (int i = 0; i < frames; ++i) {
    if (v.pos >= end) {
      if (!v.params.loop) {
        v.playing = false;
        break;
      }
      // The remainder is kept so the loop stays in time: position 250.5 in a 100-frame clip
      // becomes 50.5.
      v.pos = std::fmod(v.pos, end);
    }
    gain += dg;
    if (v.tail && gain <= 0) {
      v.playing = false;
      break;
    }
    // Linear interpolation: position 10.25 takes 0.75 of frame 10 and 0.25 of frame 11.
    auto i0 = static_cast<size_t>(v.pos);
    float frac = static_cast<float>(v.pos - static_cast<double>(i0));
    size_t i1 = i0 + 1;
    // Past the last frame a loop reads its first one; a one-shot fades into silence.
    float w1 = frac;
    if (i1 >= n) {
      if (v.params.loop)
        i1 = 0;
      else {
        i1 = i0;
        w1 = 0;
      }
    }
    float l = (d[i0 * cc] * (1 - frac) + d[i1 * cc] * w1) * AudioClip::kScale;
    float r = cc == 2 ? (d[i0 * cc + 1] * (1 - frac) + d[i1 * cc + 1] * w1) * AudioClip::kScale : l;
    if (channels == 2) {
      out[2 * i] += l * gain;
      out[2 * i + 1] += r * gain;
    } else {
      out[i] += 0.5f * (l + r) * gain;
    }
    v.pos += step;
  }
  // Landing exactly on the target removes the rounding gathered by adding dg frame after frame.
  if (!v.tail)
    v.gain = Clamp01(v.params.volume);
  else
    v.gain = std::max(0.f, gain);
  // Ending here lets this block's status already say stopped, rather than the next one's.
  if (!v.params.loop && v.pos >= end) v.playing = false;
}

}  // namespace engine
