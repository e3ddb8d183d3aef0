#pragma once
// The sound of a scene apart from the spoken guide: a music loop and an ambience loop that fade
// in when the scene starts and dip while the guide speaks, short effects from a pool of eight
// players, and footsteps. Anything in the game plays an effect with one static call; in a scene
// without a manager such calls do nothing.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kadiro::game {

enum class Sfx : std::int32_t {
  Coin = 0,
  Key = 1,
  BoxOpen = 2,
  GateOpen = 3,
  GateLocked = 4,
  Water = 5,
  UiClick = 6,
  PanelOpen = 7,
  MissionStart = 8,
};

class AudioManager : public engine::Behaviour {
 public:
  // The manager of the running scene, or null.
  static AudioManager* I() { return _i.Get(); }

  // Scene fields.
  engine::AudioClipPtr music;  // replaced by the station's own track when there is one
  engine::AudioClipPtr ambience;
  engine::AudioClipPtr coin, key, boxOpen, gateOpen, gateLocked, water, uiClick, panelOpen,
      missionStart;
  std::vector<engine::AudioClipPtr> steps;
  float musicVolume = 0.42f;
  float ambienceVolume = 0.55f;
  float sfxVolume = 0.9f;
  float stepVolume = 0.28f;
  float fadeIn = 2.5f;
  std::string welcomeLine = "welcome";  // said at start where the scene has no station
  float duckTo = 0.35f;

  void VisitFields(engine::FieldVisitor& v) override;

  // Plays the effect at sfxVolume × volume (coins with a slight random pitch).
  static void Play(Sfx s, float volume = 1);
  // One footstep, never the same clip twice in a row when there are several.
  static void Step();
  // Lowers music and ambience while `on` (the guide calls it every frame).
  static void Duck(bool on);
  // Fades the music out over `seconds` (at least 0.05) for the rest of the scene.
  static void StopMusic(float seconds);
  // The child's music level ("zt_music_level": 2, 1, 0) as a factor: 1, 0.45 or 0.
  static float MusicScale();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const engine::AudioClipPtr* ClipFor(Sfx s) const;
  void PlayOnPool(const engine::AudioClipPtr& clip, float volume, float jitter);

  engine::Ref<engine::AudioSource> _music, _amb;
  std::array<engine::Ref<engine::AudioSource>, 8> _pool;
  std::int32_t _next = 0;
  std::int32_t _lastStep = -1;
  float _fadeK = 0;
  float _duckK = 1;
  bool _duck = false;
  float _musicOff = 0;
  float _musicK = 1;

  static engine::Ref<AudioManager> _i;
};

}  // namespace kadiro::game
