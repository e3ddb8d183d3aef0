/*
 * Lets a scene object play through one voice of the shared mixer. The voice is made on the first
 * Play with a clip and kept until the component is destroyed, so stopping and restarting reuse it.
 * _sent holds the settings last handed to the mixer, and PushParams compares against it so that
 * LateUpdate sends a command only after a change.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/core/GameObject.h"

namespace engine {

ENGINE_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
  if (_voice) AudioDevice::Mixer().ReleaseVoice(_voice);
}

void AudioSource::VisitFields(FieldVisitor& v) {
  v.Field("clip", clip);
  v.Field("volume", volume);
  v.Field("pitch", pitch);
  v.Field("loop", loop);
  v.Field("playOnAwake", playOnAwake);
}

AudioMixer::Params AudioSource::CurrentParams() const {
  return {volume < 0 ? 0 : (volume > 1 ? 1 : volume), pitch, loop};
}

void AudioSource::PushParams() {
  if (!_voice) return;
  AudioMixer::Params p = CurrentParams();
  if (p.volume == _sent.volume && p.pitch == _sent.pitch && p.loop == _sent.loop) return;
  _sent = p;
  AudioDevice::Mixer().SetParams(_voice, p);
}

void AudioSource::Play() {
  if (!clip) return;
  AudioMixer& m = AudioDevice::Mixer();
  if (!_voice) _voice = m.CreateVoice();
  // Play carries the settings itself; noting them here keeps the next LateUpdate from sending them
  // again.
  _sent = CurrentParams();
  m.Play(_voice, clip, _sent, 0);
}

void AudioSource::SetVolume(float v) {
  volume = v;
  PushParams();
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  PushParams();
}

void AudioSource::SetLoop(bool l) {
  loop = l;
  PushParams();
}

void AudioSource::Stop() {
  if (_voice) AudioDevice::Mixer().Stop(_voice);
}

bool AudioSource::IsPlaying() {
  return _voice && AudioDevice::Mixer().IsPlaying(_voice);
}

float AudioSource::PlaybackTime() {
  return _voice ? static_cast<float>(AudioDevice::Mixer().Position(_voice)) : 0.f;
}

void AudioSource::Awake() {
  if (playOnAwake) Play();
}

void AudioSource::LateUpdate() {
  PushParams();
}

void AudioSource::OnDisable() {
  // Enabling again does not resume the clip, since playOnAwake is looked at only in Awake.
  Stop();
}

}  // namespace engine
