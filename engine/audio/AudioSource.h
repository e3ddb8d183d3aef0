#pragma once
// An audio player on a scene object: one clip at a time, with volume, pitch and looping. All
// sound is two-dimensional (no distance or panning). The setters are heard at once; a public
// field written directly is heard from the end of the frame, or on the next Play.
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSource : public Behaviour {
 public:
  AudioClipPtr clip;
  float volume = 1;  // 0..1
  float pitch = 1;
  bool loop = false;
  bool playOnAwake = false;

  ~AudioSource() override;
  void VisitFields(FieldVisitor& v) override;

  // Starts the clip from its beginning, cutting off whatever this player was playing. Nothing
  // happens without a clip.
  void Play();
  void SetVolume(float v);
  void SetPitch(float p);
  void SetLoop(bool l);
  void Stop();
  bool IsPlaying();
  // Seconds into the clip (0 when stopped).
  float PlaybackTime();

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  AudioMixer::Params CurrentParams() const;
  void PushParams();

  AudioMixer::VoiceId _voice = 0;
  AudioMixer::Params _sent;
};

}  // namespace engine
