/*
 * Keeps two looping sources and a small pool of one-shot players, and computes the loop volumes
 * afresh each frame. Awake builds the players, so it has to run before Start, which chooses the
 * clips and sets both loops going in silence. The static calls find the manager through _i; Duck
 * and StopMusic merely record a wish, and Update turns it into volume by moving separate factors
 * and multiplying them. Because each factor moves on its own, a fade-in, a dip and a fade-out can
 * overlap without disturbing one another.
 */
#include "game/audio/AudioManager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "game/audio/VoiceGuide.h"
#include "game/state/StationInfo.h"

namespace kadiro::game {

engine::Ref<AudioManager> AudioManager::_i;

namespace {

constexpr float kCoinJitter = 0.04f;
constexpr float kStepJitter = 0.07f;

// Moves `value` toward `target` by at most `step`, landing on it when within reach.
float MoveTowards(float value, float target, float step) {
  // Landing exactly matters: without it a value closer than one step would overshoot and swing
  // around the target.
  if (std::abs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

}  // namespace

void AudioManager::VisitFields(engine::FieldVisitor& v) {
  v.Field("music", music);
  v.Field("ambience", ambience);
  v.Field("coin", coin);
  v.Field("key", key);
  v.Field("boxOpen", boxOpen);
  v.Field("gateOpen", gateOpen);
  v.Field("gateLocked", gateLocked);
  v.Field("water", water);
  v.Field("uiClick", uiClick);
  v.Field("panelOpen", panelOpen);
  v.Field("missionStart", missionStart);
  v.Field("steps", steps);
  v.Field("musicVolume", musicVolume);
  v.Field("ambienceVolume", ambienceVolume);
  v.Field("sfxVolume", sfxVolume);
  v.Field("stepVolume", stepVolume);
  v.Field("fadeIn", fadeIn);
  v.Field("welcomeLine", welcomeLine);
  v.Field("duckTo", duckTo);
}

float AudioManager::MusicScale() {
  // An unset preference reads as 2, so the music is at full level until something stores a lower
  // one.
  int level = engine::Prefs::GetInt("zt_music_level", 2);
  if (level >= 2) return 1.0f;
  if (level == 1) return 0.45f;
  return 0.0f;
}

void AudioManager::Awake() {
  _i = this;
  auto player = [this](const char* name, bool loop) {
    // Each source sits on its own child object, and with playOnAwake off it stays silent until
    // Play is called.
    engine::GameObject* g = engine::GameObject::Create(name, &gameObject());
    auto* src = g->AddComponent<engine::AudioSource>();
    src->playOnAwake = false;
    src->SetLoop(loop);
    return engine::Ref<engine::AudioSource>(src);
  };
  _music = player("Music", true);
  _amb = player("Ambience", true);
  for (size_t i = 0; i < _pool.size(); ++i)
    _pool[i] = player(("Sfx" + std::to_string(i)).c_str(), false);
}

void AudioManager::Start() {
  if (StationInfo* station = StationInfo::Current()) {
    // The scene's own music field is kept when the station has no track that loads.
    if (auto track = engine::AudioClip::Load("Music/MUS_Station_" + station->stationId))
      music = track;
  }
  auto startLoop = [](engine::AudioSource* src, const engine::AudioClipPtr& clip) {
    if (!src || !clip) return;
    src->clip = clip;
    // Silent before Play, so the loop is not heard at full volume before Update begins the fade.
    src->SetVolume(0);
    src->Play();
  };
  startLoop(_music.Get(), music);
  startLoop(_amb.Get(), ambience);
  StationInfo* station = StationInfo::Current();
  VoiceGuide::Say(station ? station->welcomeLine : welcomeLine, false, 1.2f, 0);
}

void AudioManager::Update() {
  // The mix follows real time: slowing the game down must not stretch a fade.
  float dt = engine::Time::UnscaledDeltaTime();
  // The floor of 0.01 keeps a fadeIn of zero from dividing by zero.
  _fadeK = MoveTowards(_fadeK, 1, dt / std::max(fadeIn, 0.01f));
  // Falls at 4 a second and recovers at 1.2: with duckTo at 0.35 the dip takes about 0.16 s and
  // the return about 0.54 s.
  _duckK = MoveTowards(_duckK, _duck ? duckTo : 1.0f, _duck ? dt * 4 : dt * 1.2f);
  // Nothing raises _musicK again, which is what keeps the music silent after StopMusic.
  if (_musicOff > 0) _musicK = MoveTowards(_musicK, 0, dt / _musicOff);
  float scale = MusicScale();  // read every frame, so the settings panel is heard at once
  if (auto* m = _music.Get()) m->SetVolume(musicVolume * _fadeK * _duckK * _musicK * scale);
  // Ambience takes 60% of the dip, so a _duckK of 0.35 leaves it at 0.61, and it keeps 30% of its
  // volume when the music level is 0.
  if (auto* a = _amb.Get())
    a->SetVolume(ambienceVolume * _fadeK * (1 + 0.6f * (_duckK - 1)) *
                 (0.3f + 0.7f * std::clamp(scale, 0.0f, 1.0f)));
}

void AudioManager::OnDestroy() {
  // Cleared only if it still points here, since another manager's Awake may have taken it over.
  if (_i.Get() == this) _i = nullptr;
}

const engine::AudioClipPtr* AudioManager::ClipFor(Sfx s) const {
  switch (s) {
    case Sfx::Coin:
      return &coin;
    case Sfx::Key:
      return &key;
    case Sfx::BoxOpen:
      return &boxOpen;
    case Sfx::GateOpen:
      return &gateOpen;
    case Sfx::GateLocked:
      return &gateLocked;
    case Sfx::Water:
      return &water;
    case Sfx::UiClick:
      return &uiClick;
    case Sfx::PanelOpen:
      return &panelOpen;
    case Sfx::MissionStart:
      return &missionStart;
  }
  return nullptr;
}

void AudioManager::PlayOnPool(const engine::AudioClipPtr& clip, float volume, float jitter) {
  if (!clip) return;
  engine::AudioSource* src = _pool[static_cast<size_t>(_next)].Get();
  // Players are taken in turn, so the ninth sound in a row reuses the first player. The index
  // moves on even when a player is gone, so one lost player cannot block the rest.
  _next = (_next + 1) % static_cast<std::int32_t>(_pool.size());
  if (!src) return;
  src->clip = clip;
  src->SetVolume(volume);
  src->SetPitch(1 + (jitter > 0 ? engine::Random::Range(-jitter, jitter) : 0.0f));
  src->Play();  // cuts off whatever this player still had
}

void AudioManager::Play(Sfx s, float volume) {
  AudioManager* m = I();
  if (!m) return;
  const engine::AudioClipPtr* clip = m->ClipFor(s);
  if (!clip) return;
  m->PlayOnPool(*clip, m->sfxVolume * volume, s == Sfx::Coin ? kCoinJitter : 0.0f);
}

void AudioManager::Step() {
  AudioManager* m = I();
  if (!m || m->steps.empty()) return;
  auto count = static_cast<std::int32_t>(m->steps.size());
  std::int32_t pick = engine::Random::Range(0, count);
  // A repeat moves on to the next clip, wrapping at the end: with three clips and 2 played last, a
  // second 2 becomes 0. The initial _lastStep of -1 matches no pick.
  if (count >= 2 && pick == m->_lastStep) pick = (pick + 1) % count;
  m->_lastStep = pick;
  m->PlayOnPool(m->steps[static_cast<size_t>(pick)], m->stepVolume, kStepJitter);
}

void AudioManager::Duck(bool on) {
  if (AudioManager* m = I()) m->_duck = on;
}

void AudioManager::StopMusic(float seconds) {
  // The minimum keeps _musicOff above zero, which Update uses both as the sign that a stop was
  // asked for and as a divisor.
  if (AudioManager* m = I()) m->_musicOff = std::max(seconds, 0.05f);
}

}  // namespace kadiro::game
