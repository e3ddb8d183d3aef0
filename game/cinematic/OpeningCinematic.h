#pragma once
// The opening film: about fifty seconds of the chosen hero on a dune crest, a vision of a
// glowing object, a hand closing on it, the face turning determined, and the run off the dune
// under the title. One long frame task (the director) awaits smaller ones (camera moves, cuts
// through black, flashes, a zoom punch, the glow's pulse, the run along the crest); the
// narration keeps its own timetable beside it and the music dips while a line speaks.
//
// At the end, or when the viewer skips, the film is marked as seen (saved at once, so a crash
// during the fade cannot show it again as a first viewing) and the next scene loads. A next
// scene that cannot load is logged and the main menu loads instead: a black screen with no
// way forward would strand a child.
//
// Every scene reference is optional; a missing one skips the steps that use it.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine {
class AudioSource;
class Button;
class Camera;
class CanvasGroup;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace kadiro::cinematic {

class WindSway2D;

class OpeningCinematic : public engine::Behaviour {
 public:
  static constexpr const char* SeenKey = "zt_opening_seen";
  static constexpr float DuckLevel = 0.32f;
  // The skip button's delay once the film has been seen.
  static constexpr float SeenSkipDelay = 0.3f;
  // Where a film with nowhere to go sends the viewer.
  static constexpr const char* MenuScene = "MainMenu";

  struct Variant {
    std::shared_ptr<engine::Texture> idleStrip, idleMask;
    int idleFrames = 8;
    std::shared_ptr<engine::Texture> walkStrip, walkMask;
    int walkFrames = 7;
    std::shared_ptr<engine::Texture> runStrip, runMask;
    int runFrames = 5;
    std::shared_ptr<engine::Texture> faceCurious, faceCuriousMask, faceDetermined,
        faceDeterminedMask;
    // The hero's own hand, when drawn: it takes the place of the film's `handOpen`/`handGrip`.
    std::shared_ptr<engine::Texture> handOpen, handGrip;
    template <class V>
    void Fields(V& v) {
      v("idleStrip", idleStrip), v("idleMask", idleMask), v("idleFrames", idleFrames);
      v("walkStrip", walkStrip), v("walkMask", walkMask), v("walkFrames", walkFrames);
      v("runStrip", runStrip), v("runMask", runMask), v("runFrames", runFrames);
      v("faceCurious", faceCurious), v("faceCuriousMask", faceCuriousMask);
      v("faceDetermined", faceDetermined), v("faceDeterminedMask", faceDeterminedMask);
      v("handOpen", handOpen), v("handGrip", handGrip);
    }
  };

  struct Cue {
    std::string clip;  // under Voice/Narration/
    float t = 0;       // seconds after the narration starts at which the line may begin
    template <class V>
    void Fields(V& v) {
      v("clip", clip);
      v("t", t);
    }
  };

  struct Texts {
    std::string title, subtitle, skip, music;
    float musicVolume = 0.62f;
    std::vector<Cue> narration;
    template <class V>
    void Fields(V& v) {
      v("title", title);
      v("subtitle", subtitle);
      v("skip", skip);
      v("music", music);
      v("musicVolume", musicVolume);
      v("narration", narration);
    }
  };

  // Scene fields.
  std::string nextSceneName = "Biskra_Prototype";
  std::string characterPrefsKey = "zt_character";
  float firstViewSkipDelay = 3;
  std::string textsJson;  // asset path of the texts; may be empty
  Variant boy, girl;
  bool walkStripFacesRight = true;
  engine::Ref<engine::Camera> cam;
  engine::Ref<WindSway2D> heroWide, heroFace, hand, glow;
  engine::Ref<engine::GameObject> handSet, crest;
  float crestWidth = 0, crestHeight = 0;
  std::vector<float> crestProfile;
  float runSpeed = 1.45f;
  float footSink = 0.07f;
  std::shared_ptr<engine::Texture> handOpen, handGrip;
  engine::Ref<engine::Image> fader, vignette;
  engine::Ref<engine::CanvasGroup> titleGroup, subtitleGroup;
  engine::Ref<engine::Text> titleText, subtitleText, skipText;
  engine::Ref<engine::Button> skipButton;
  engine::Ref<engine::AudioSource> ambience, music, whoosh;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void LateUpdate() override;

  static bool ShouldAutoPlay();
  void Skip();
  static float EaseInOut(float t);

  float SurfaceY(float x) const;
  engine::Vector2 FacePoint(float fx, float fy) const;
  void Place(engine::Vector2 p, float size);
  static void SetAlpha(engine::Image* image, float a);
  static std::shared_ptr<engine::Texture> MakeVignette(int n);
  static std::shared_ptr<engine::Texture> MakeGlow(int n);

  // What a script reads: "shot=N skip=shown|hidden seen=0|1 finishing=0|1 skipping=0|1
  // hero=boy|girl duck=D" with the shot being the director's step (0 before it starts).
  std::string Describe() const;
  // The running film, or null.
  static OpeningCinematic* Current();

  // For tests.
  int Shot() const { return _shot; }
  bool Finished() const { return _finished; }
  bool Skipping() const { return _skipping; }
  float Duck() const { return _duck; }
  float MusicBase() const { return _musicBase; }
  const Variant& Chosen() const { return *_v; }
  engine::AudioSource* Narrator() const;

 private:
  void StartRun();
  engine::Task Run();
  engine::Task Narrate();
  engine::Task CamMove(engine::Vector2 to, float size, float dur);
  engine::Task Cut(engine::Vector2 p, float size);
  engine::Task Fade(engine::Ref<engine::Image> image, float from, float to, float dur,
                    engine::Color colour);
  engine::Task FadeGroup(engine::Ref<engine::CanvasGroup> group, float from, float to, float dur);
  engine::Task FadeAudio(engine::Ref<engine::AudioSource> source, float to, float dur);
  engine::Task Punch(float amount, float dur);
  engine::Task Pulse(engine::Ref<WindSway2D> w, float dur);
  engine::Task RunAlongDune(float dir, float dur);
  engine::Task ShowSkipLater(float delay);
  engine::Task Finish(float dur);
  engine::Task FinishTask(float dur);
  void ShowHeroFrame(int f);
  void LeaveFilm();

  engine::Ref<engine::AudioSource> _narrator;
  std::vector<Cue> _cues;
  float _musicMax = 0.8f;
  const Variant* _v = &boy;
  bool _skipping = false;
  bool _finished = false;
  engine::TaskHandle _main;
  float _musicBase = 0;
  float _duck = 1;
  int _shot = 0;
  bool _girl = false;
};

// A hero's art in a change signature: each of its fields (found by argument lookup from the
// engine's field hashing).
inline void HashField(engine::FieldHasher& h, const OpeningCinematic::Variant& v) {
  auto add = [&h](const char*, const auto& field) { engine::HashField(h, field); };
  const_cast<OpeningCinematic::Variant&>(v).Fields(add);
}

}  // namespace kadiro::cinematic

namespace engine {
// A hero's art in a scene: an object naming only what differs from a fresh one.
template <>
struct FieldTraits<kadiro::cinematic::OpeningCinematic::Variant> {
  using Variant = kadiro::cinematic::OpeningCinematic::Variant;
  static nlohmann::json Save(const Variant& value) {
    nlohmann::json j = nlohmann::json::object();
    Variant fresh;
    Variant& v = const_cast<Variant&>(value);
    auto put = [&](const char* name, auto& field) {
      auto saved = FieldTraits<std::decay_t<decltype(field)>>::Save(field);
      if (saved != FieldTraits<std::decay_t<decltype(field)>>::Save(FieldOf(fresh, name, field)))
        j[name] = saved;
    };
    v.Fields(put);
    return j;
  }
  static bool Load(const nlohmann::json& j, Variant& value, FieldContext& ctx) {
    if (!j.is_object()) return false;
    bool ok = true;
    auto get = [&](const char* name, auto& field) {
      if (auto it = j.find(name); it != j.end())
        ok = FieldTraits<std::decay_t<decltype(field)>>::Load(*it, field, ctx) && ok;
    };
    value.Fields(get);
    return ok;
  }

 private:
  // The same-named field of another record (a fresh one, for the defaults).
  template <class T>
  static T& FieldOf(Variant& other, const char* name, T&) {
    T* found = nullptr;
    auto find = [&](const char* n, auto& f) {
      if constexpr (std::is_same_v<std::decay_t<decltype(f)>, T>)
        if (std::string_view(n) == name) found = &f;
    };
    other.Fields(find);
    return *found;
  }
};
}  // namespace engine
