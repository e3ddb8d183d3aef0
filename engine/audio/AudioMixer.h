#pragma once
// Our own mixer: any number of voices, each a clip with volume, pitch and looping, summed into
// an interleaved float stream. It runs on the audio device's thread, or, where there is no sound
// device, on a silent clock that renders (into nothing) exactly as much as time has passed, so a
// sound "is playing" for the same time in a test as on a phone.
//
// The two sides never share a voice. The main thread sends commands and reads statuses; the
// audio side keeps its own voices and publishes their positions after every block. Both lists
// cross under one small lock that is never held while mixing.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

class AudioMixer {
 public:
  using VoiceId = std::uint32_t;

  struct Params {
    float volume = 1;  // clamped to 0..1
    float pitch = 1;   // playback speed; 0 or less holds the voice still
    bool loop = false;
  };

  AudioMixer(int sampleRate = 48000, int channels = 2);
  ~AudioMixer();

  // Changes the output format; call it while nothing renders (before the device starts).
  void SetFormat(int sampleRate, int channels);
  int SampleRate() const { return _rate; }
  int Channels() const { return _channels; }

  // Silent clock: with a clock set, every call from the main thread first renders, into a
  // scratch buffer, all the time that has passed on it. Without one, something else (the audio
  // device) calls Render. `seconds` must not run backwards; if it does, it is taken as a restart.
  void SetClock(std::function<double()> seconds);
  bool HasClock() const { return static_cast<bool>(_clock); }

  // Main thread.
  VoiceId CreateVoice();
  void ReleaseVoice(VoiceId id);
  void Play(VoiceId id, std::shared_ptr<const AudioClip> clip, const Params& params,
            double startSeconds = 0);
  void Stop(VoiceId id);
  void SetParams(VoiceId id, const Params& params);
  bool IsPlaying(VoiceId id);
  double Position(VoiceId id);  // seconds into the clip
  void SetMasterVolume(float volume);

  // Audio side: fills `frames` interleaved frames. Never waits for the main thread beyond the
  // lock's two short swaps.
  void Render(float* out, int frames);

 private:
  enum class Op { Play, Stop, Params, Release };
  struct Command {
    Op op;
    VoiceId id;
    std::uint64_t seq;
    std::shared_ptr<const AudioClip> clip;
    Params params;
    double start;
  };
  struct Status {
    bool playing = false;
    double seconds = 0;
    std::uint64_t seq = 0;  // the last command sent for this voice
  };
  struct Voice {
    VoiceId id = 0;
    std::shared_ptr<const AudioClip> clip;
    Params params;
    double pos = 0;  // in clip frames
    float gain = 0;  // current gain, ramps toward params.volume
    bool playing = false;
    bool tail = false;  // a stopped sound fading out over a few milliseconds
    std::uint64_t applied = 0;
  };

  void Send(Command c);
  void CatchUp();
  void Apply(const Command& c);
  void StartTail(Voice& v);
  void MixVoice(Voice& v, float* out, int frames, int channels);

  int _rate;
  int _channels;

  // Shared under _lock.
  std::mutex _lock;
  std::vector<Command> _commands;
  std::unordered_map<VoiceId, Status> _status;
  std::vector<std::shared_ptr<const AudioClip>> _finished;  // released on the main thread
  std::vector<std::shared_ptr<const AudioClip>> _releasing;  // main thread only: Send's side
  float _master = 1;
  VoiceId _nextId = 1;
  std::uint64_t _nextSeq = 1;

  // Audio side only.
  std::vector<Command> _work;
  std::vector<Voice> _voices;
  std::vector<Voice> _tails;
  std::vector<float> _scratch;
  std::vector<std::shared_ptr<const AudioClip>> _dropped;
  float _masterGain = 1;

  // Silent clock (main thread).
  std::function<double()> _clock;
  double _clockStart = 0;
  std::int64_t _clockFrames = 0;
  std::vector<float> _silentBuffer;
};

}  // namespace engine
