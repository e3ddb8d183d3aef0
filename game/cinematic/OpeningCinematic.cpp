/*
 * Plays a scripted film as a chain of coroutine tasks that move one camera between pictures, fade
 * a full-screen image and swap the hero's art. Awake reads the texts, picks the hero and leaves
 * the picture black and the sound silent; Start then launches Run, which steps through the shots
 * and starts side tasks for sound, narration and the skip button. Music fades write _musicBase,
 * and LateUpdate combines it with the narration dip and the player's music level. The normal end
 * and Skip both pass through Finish, which records the film as seen, fades out and loads the next
 * scene.
 */
#include "game/cinematic/OpeningCinematic.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/JsonMap.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/effects/WindSway2D.h"

namespace kadiro::cinematic {

using engine::Color;
using engine::NextFrame;
using engine::Ref;
using engine::Seconds;
using engine::Task;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {
engine::Ref<OpeningCinematic> g_current;

using engine::math::Clamp01;
constexpr Color kBlack{0, 0, 0, 1};
constexpr Color kFlash{1, 0.93f, 0.75f, 1};

// An n x n texture whose texels are `texel(x, y)` with x and y from -1 to 1 across it, sampled at
// the texel centres.
template <class Texel>
std::shared_ptr<engine::Texture> CentredTexture(int n, const char* name, Texel texel) {
  // At least one texel, so the division by n below is valid.
  n = std::max(1, n);
  auto t = engine::Texture::Create(n, n);
  std::vector<engine::Color32> px(static_cast<size_t>(n) * static_cast<size_t>(n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // The half texel makes the pattern symmetrical: with n = 4 the columns fall at -0.75, -0.25,
      // 0.25 and 0.75.
      float yy = ((y + 0.5f) / n) * 2 - 1, xx = ((x + 0.5f) / n) * 2 - 1;
      px[static_cast<size_t>(y * n + x)] = texel(xx, yy);
    }
  t->SetPixels32(px);
  t->Apply();
  t->SetName(name);
  return t;
}

}  // namespace

void OpeningCinematic::VisitFields(engine::FieldVisitor& v) {
  v.Field("nextSceneName", nextSceneName);
  v.Field("characterPrefsKey", characterPrefsKey);
  v.Field("firstViewSkipDelay", firstViewSkipDelay);
  v.Field("textsJson", textsJson);
  v.Field("boy", boy);
  v.Field("girl", girl);
  v.Field("walkStripFacesRight", walkStripFacesRight);
  v.Field("cam", cam);
  v.Field("heroWide", heroWide);
  v.Field("heroFace", heroFace);
  v.Field("hand", hand);
  v.Field("glow", glow);
  v.Field("handSet", handSet);
  v.Field("crest", crest);
  v.Field("crestWidth", crestWidth);
  v.Field("crestHeight", crestHeight);
  v.Field("crestProfile", crestProfile);
  v.Field("runSpeed", runSpeed);
  v.Field("footSink", footSink);
  v.Field("handOpen", handOpen);
  v.Field("handGrip", handGrip);
  v.Field("fader", fader);
  v.Field("vignette", vignette);
  v.Field("titleGroup", titleGroup);
  v.Field("subtitleGroup", subtitleGroup);
  v.Field("titleText", titleText);
  v.Field("subtitleText", subtitleText);
  v.Field("skipText", skipText);
  v.Field("skipButton", skipButton);
  v.Field("ambience", ambience);
  v.Field("music", music);
  v.Field("whoosh", whoosh);
}

OpeningCinematic* OpeningCinematic::Current() {
  return g_current.Get();
}

bool OpeningCinematic::ShouldAutoPlay() {
  // A missing preference reads as 0, so the film counts as unseen until Finish stores 1.
  return engine::Prefs::GetInt(SeenKey, 0) == 0;
}

float OpeningCinematic::EaseInOut(float t) {
  t = Clamp01(t);
  // A fifth-degree curve whose speed and acceleration are zero at both ends, so moves start and
  // stop without a jerk. A quarter of the time gives about 0.10 of the way, half gives 0.5.
  return t * t * t * (t * (6 * t - 15) + 10);
}

void OpeningCinematic::Awake() {
  g_current = this;
  Texts texts;
  if (!textsJson.empty()) {
    if (auto text = engine::Resources::LoadText(textsJson)) {
      // With exceptions turned off, malformed text gives a value that is not an object, so bad
      // JSON ends in the warning below and the film still runs.
      auto j = nlohmann::json::parse(*text, nullptr, false);
      if (j.is_object())
        engine::json::Read(j, texts);
      else
        engine::Log::Warning("[Kadiro] The film's texts are not a JSON object: " + textsJson);
    } else {
      engine::Log::Warning("[Kadiro] Missing " + textsJson);
    }
  }
  // An empty text leaves the wording already set in the scene.
  if (auto* t = titleText.Get(); t && !texts.title.empty()) t->text = texts.title;
  if (auto* t = subtitleText.Get(); t && !texts.subtitle.empty()) t->text = texts.subtitle;
  if (auto* t = skipText.Get(); t && !texts.skip.empty()) t->text = texts.skip;

  _cues = texts.narration;
  if (auto* m = music.Get(); m && !texts.music.empty()) {
    if (auto clip = engine::AudioClip::Load(texts.music)) {
      m->clip = clip;
      m->SetLoop(false);
    }
  }
  // The volume from the texts counts only when there is narration; otherwise _musicMax keeps its
  // initial value.
  if (!_cues.empty()) _musicMax = texts.musicVolume;

  // Any stored value other than "girl", or none at all, gives the boy.
  _girl = engine::Prefs::GetString(characterPrefsKey, "boy") == "girl";
  // Points at a member of this object and must be set before the art is assigned below; the later
  // shots read it too.
  _v = _girl ? &girl : &boy;

  if (auto* h = heroWide.Get()) {
    h->SetArt(_v->idleStrip, _v->idleMask, _v->idleFrames);
    // Frame 4 is the standing pose, or the last frame when the strip is shorter.
    h->SetFrame(std::min(h->frameCount - 1, 4));
    Vector3 p = h->transform().Position();
    // Puts the feet on the dune line. Run reads this position at its start and frames the wide
    // shots around it.
    h->transform().SetPosition({p.x, SurfaceY(p.x), p.z});
  }
  if (auto* f = heroFace.Get()) f->SetArt(_v->faceCurious, _v->faceCuriousMask, 1);
  // The hero's own hand picture comes first, with the shared one as a fallback.
  if (auto* h = hand.Get()) h->SetArt(_v->handOpen ? _v->handOpen : handOpen, nullptr, 1);
  if (auto* v = vignette.Get()) v->texture = MakeVignette(256);
  if (auto* g = glow.Get()) g->SetArt(MakeGlow(128), nullptr, 1);

  // Black from the outset, so nothing shows before the first fade in Run.
  SetAlpha(fader.Get(), 1);
  if (auto* g = titleGroup.Get()) g->alpha = 0;
  if (auto* g = subtitleGroup.Get()) g->alpha = 0;
  if (auto* b = skipButton.Get()) {
    b->gameObject().SetActive(false);
    // The handler holds a Ref instead of this, so it can check that the film still exists when the
    // button is tapped.
    Ref<OpeningCinematic> self(this);
    b->onClick.Subscribe([self] {
      if (auto* s = self.Get()) s->Skip();
    });
  }
  if (auto* a = ambience.Get()) a->SetVolume(0);
  if (auto* m = music.Get()) m->SetVolume(0);
}

void OpeningCinematic::Start() {
  _main = StartTask(Run());
}

void OpeningCinematic::LateUpdate() {
  auto* n = _narrator.Get();
  bool speaking = n && n->IsPlaying();
  float target = speaking ? DuckLevel : 1.0f;
  // The music dips at 3 a second and returns at 0.8, so it gives way quickly to a voice and comes
  // back gently.
  float step = (speaking ? 3.0f : 0.8f) * Time::DeltaTime();
  if (std::fabs(target - _duck) <= step)
    _duck = target;
  else
    _duck += target > _duck ? step : -step;
  // Sets the music volume every frame, so a task that set it on the source directly would be
  // overwritten; FadeAudio changes _musicBase instead.
  if (auto* m = music.Get()) m->SetVolume(_musicBase * _duck * game::AudioManager::MusicScale());
}

engine::AudioSource* OpeningCinematic::Narrator() const {
  return _narrator.Get();
}

// Reads the dune's height at x from evenly spaced samples centred on the crest, blending the two
// neighbours. With 5 samples over a width of 8, a point 1 right of centre gives u = 0.625 and f =
// 2.5, halfway between samples 2 and 3. Beyond either end the height of the end sample holds.
float OpeningCinematic::SurfaceY(float x) const {
  auto* c = crest.Get();
  const size_t L = crestProfile.size();
  if (c && L >= 2 && crestWidth > 0) {
    Vector3 cp = c->transform().Position();
    float u = Clamp01((x - cp.x) / crestWidth + 0.5f);
    float f = u * static_cast<float>(L - 1);
    // At the right end f equals L - 1, and the limit of L - 2 keeps sample i + 1 inside the
    // profile; w is then 1, which gives the last sample.
    size_t i = std::min(static_cast<size_t>(std::floor(f)), L - 2);
    float w = Clamp01(f - static_cast<float>(i));
    float h = crestProfile[i] + (crestProfile[i + 1] - crestProfile[i]) * w;
    return cp.y + h * crestHeight - footSink;
  }
  // Without a usable profile the hero's present height is returned, so placing him on the surface
  // leaves him where he is.
  auto* h = heroWide.Get();
  return h ? h->transform().Position().y : 0.0f;
}

// Turns fractions of the face picture into a world point, with fx running from left to right and
// fy upwards from the picture's position. On a picture 10 units wide, fx = 0.42 lies 0.8 left of
// the centre, or 0.8 right of it when the picture is flipped.
Vector2 OpeningCinematic::FacePoint(float fx, float fy) const {
  auto* f = heroFace.Get();
  if (!f) return {};
  float W = f->WidthUnits(), H = f->HeightUnits();
  Vector3 P = f->transform().Position();
  return {P.x + W * ((f->flipX ? 1 - fx : fx) - 0.5f), P.y + H * fy};
}

void OpeningCinematic::Place(Vector2 p, float size) {
  auto* c = cam.Get();
  if (!c) return;
  Vector3 at = c->transform().Position();
  // The camera keeps its own z; only the framing changes.
  c->transform().SetPosition({p.x, p.y, at.z});
  c->orthographicSize = size;
}

void OpeningCinematic::SetAlpha(engine::Image* image, float a) {
  if (image) image->color.a = a;
}

std::shared_ptr<engine::Texture> OpeningCinematic::MakeVignette(int n) {
  return CentredTexture(n, "Vignette", [](float xx, float yy) -> engine::Color32 {
    // Clear up to a distance of 0.55, then darker along a smooth curve to an alpha of at most 150.
    // Weighting x by 0.8 makes the clear area wider than tall; the middle of a side edge gets
    // about 59.
    float c = Clamp01((std::sqrt(yy * yy + 0.8f * xx * xx) - 0.55f) / 0.8f);
    return {20, 10, 4, static_cast<std::uint8_t>(std::floor(c * c * (3 - 2 * c) * 150))};
  });
}

std::shared_ptr<engine::Texture> OpeningCinematic::MakeGlow(int n) {
  return CentredTexture(n, "Glow", [](float xx, float yy) -> engine::Color32 {
    // Reaches zero on the circle that touches the edges, so the corners are transparent and no
    // square outline shows. Halfway out the alpha is 55.
    float b = Clamp01(1 - std::sqrt(xx * xx + yy * yy));
    return {255, 214, 120, static_cast<std::uint8_t>(std::floor(std::pow(b, 2.2f) * 255))};
  });
}

void OpeningCinematic::StartRun() {
  auto* h = heroWide.Get();
  if (!h) return;
  h->SetArt(_v->runStrip, _v->runMask, _v->runFrames);
  h->sequence.clear();
  // The run goes to the left, so a strip drawn facing right has to be mirrored.
  h->flipX = walkStripFacesRight;
  h->fps = 10;
  h->playFlipbook = true;
}

void OpeningCinematic::ShowHeroFrame(int f) {
  if (auto* h = heroWide.Get()) h->SetFrame(std::min(h->frameCount - 1, f));
}

// ---- Frame tasks ----

Task OpeningCinematic::CamMove(Vector2 to, float size, float dur) {
  auto* c = cam.Get();
  if (!c) co_return;
  // Starts from wherever the camera is now, so moves can follow one another without a jump.
  Vector3 A = c->transform().Position();
  float S0 = c->orthographicSize;
  float t = 0;
  while (true) {
    co_await NextFrame{};
    // Looked up again after each wait, because the camera may be destroyed while the task is
    // suspended.
    c = cam.Get();
    if (!c) co_return;
    t += Time::DeltaTime();
    // Leaving here also covers a dur of 0, before anything is divided by it.
    if (t >= dur) break;
    float e = EaseInOut(t / dur);
    c->transform().SetPosition({A.x + (to.x - A.x) * e, A.y + (to.y - A.y) * e, A.z});
    c->orthographicSize = S0 + (size - S0) * e;
  }
  // The loop ends before the curve reaches 1, so the exact target is set here.
  c->transform().SetPosition({to.x, to.y, A.z});
  c->orthographicSize = size;
}

Task OpeningCinematic::Fade(Ref<engine::Image> image, float from, float to, float dur,
                            Color colour) {
  if (!image) co_return;
  // Applied before the first wait, so the old colour and alpha do not linger for a frame.
  image->color = {colour.r, colour.g, colour.b, from};
  float t = 0;
  while (true) {
    co_await NextFrame{};
    auto* im = image.Get();
    if (!im) co_return;
    t += Time::DeltaTime();
    if (t >= dur) break;
    im->color.a = from + (to - from) * EaseInOut(t / dur);
  }
  SetAlpha(image.Get(), to);
}

Task OpeningCinematic::Cut(Vector2 p, float size) {
  co_await Fade(fader, 0, 1, 0.35f, kBlack);
  // The camera jumps while the screen is fully black, so the viewer sees a dip to black and not
  // the jump.
  Place(p, size);
  co_await Fade(fader, 1, 0, 0.45f, kBlack);
}

Task OpeningCinematic::FadeGroup(Ref<engine::CanvasGroup> group, float from, float to, float dur) {
  if (!group) co_return;
  // As in Fade, the starting value is set at once and the exact end value after the loop.
  group->alpha = from;
  float t = 0;
  while (true) {
    co_await NextFrame{};
    auto* g = group.Get();
    if (!g) co_return;
    t += Time::DeltaTime();
    if (t >= dur) break;
    g->alpha = from + (to - from) * EaseInOut(t / dur);
  }
  if (auto* g = group.Get()) g->alpha = to;
}

Task OpeningCinematic::FadeAudio(Ref<engine::AudioSource> source, float to, float dur) {
  if (!source) co_return;
  const bool isMusic = source.Get() == music.Get();
  // For music the start is _musicBase, as the source's own volume already includes the narration
  // dip and the music level, which would otherwise be applied twice.
  const float from = isMusic ? _musicBase : source->volume;
  float t = 0;
  while (t < dur) {
    co_await NextFrame{};
    if (!source) co_return;
    t += Time::DeltaTime();
    float v = from + (to - from) * Clamp01(dur > 0 ? t / dur : 1);
    if (isMusic)
      _musicBase = v;
    else
      source->SetVolume(v);
  }
  if (isMusic)
    _musicBase = to;
  else
    source->SetVolume(to);
  // A source faded to silence is stopped as well, so it has to be played again before it can be
  // heard.
  if (to <= 0) source->Stop();
}

Task OpeningCinematic::Punch(float amount, float dur) {
  auto* c = cam.Get();
  if (!c) co_return;
  const float S0 = c->orthographicSize;
  float t = 0;
  while (true) {
    co_await NextFrame{};
    c = cam.Get();
    if (!c) co_return;
    t += Time::DeltaTime();
    if (t >= dur) break;
    // Half a sine wave, negative, so the view tightens and returns: with amount 0.06 the size is
    // 0.94 of S0 at the midpoint.
    c->orthographicSize = S0 * (1 + amount * std::sin(-engine::math::Pi * t / dur));
  }
  c->orthographicSize = S0;
}

Task OpeningCinematic::Pulse(Ref<WindSway2D> w, float dur) {
  float t = 0;
  while (t < dur) {
    auto* g = w.Get();
    if (!g) co_return;
    // The glow comes in over 1.2 s; from then on its alpha swings between 0.30 and 0.80 while its
    // size varies by 6% either way.
    float s = Clamp01(t / 1.2f);
    s = s * s * (3 - 2 * s);
    g->tint.a = (0.55f + 0.25f * std::sin(3.1f * t)) * s;
    float k = 1 + 0.06f * std::sin(2.2f * t);
    g->transform().localScale = {k, k, k};
    co_await NextFrame{};
    t += Time::DeltaTime();
  }
}

Task OpeningCinematic::RunAlongDune(float dir, float dur) {
  auto* h = heroWide.Get();
  if (!h) co_return;
  float x = h->transform().Position().x;
  float elapsed = 0;
  while (elapsed < dur) {
    co_await NextFrame{};
    h = heroWide.Get();
    if (!h) co_return;
    float dt = Time::DeltaTime();
    elapsed += dt;
    // Speed builds up over the first 0.6 s, so a run of 7.5 s covers about 7.2 times runSpeed.
    float ramp = Clamp01(elapsed / 0.6f);
    x += runSpeed * ramp * dir * dt;
    Vector3 p = h->transform().Position();
    // The height is read again at each new x, which keeps the feet on the slope.
    h->transform().SetPosition({x, SurfaceY(x), p.z});
  }
}

Task OpeningCinematic::ShowSkipLater(float delay) {
  co_await Seconds{delay};
  // The film may have begun to end during the wait, and the button must not come back then.
  if (_finished) co_return;
  if (auto* b = skipButton.Get()) b->gameObject().SetActive(true);
}

Task OpeningCinematic::Narrate() {
  if (_cues.empty()) co_return;
  // Created only when there are cues, so LateUpdate and Finish both allow for there being no
  // narrator.
  if (!_narrator) {
    auto* n = gameObject().AddComponent<engine::AudioSource>();
    n->playOnAwake = false;
    n->volume = 1;
    _narrator = n;
  }
  // Every line is read from disk before the first is due, so none starts late.
  std::vector<std::pair<engine::AudioClipPtr, float>> lines;
  // A cue whose clip does not load is left out, and the others keep their times.
  for (const Cue& c : _cues)
    if (auto clip = engine::AudioClip::Load("Voice/Narration/" + c.clip))
      lines.emplace_back(clip, c.t);
  // Taken after loading, so the time spent reading files does not use up the cue times.
  const float start = Time::GameTime();
  // A line waits for its own time and for the line before it to end: one due at 5 s starts at 6 s
  // if the previous line lasts until then.
  for (auto& [clip, t] : lines) {
    while (Time::GameTime() - start < t) co_await NextFrame{};
    while (_narrator && _narrator->IsPlaying()) co_await NextFrame{};
    auto* n = _narrator.Get();
    if (!n) co_return;
    n->clip = clip;
    n->Play();
  }
}

// A co_await holds the film until that step is done, while StartTask lets a step run beside the
// ones that follow. _shot is set before each step so that Describe can tell where the film is.
Task OpeningCinematic::Run() {
  auto* hw = heroWide.Get();
  // Kept from the start, so later wide shots are framed around the hero's first position even
  // after he runs off.
  const Vector3 H = hw ? hw->transform().Position() : Vector3{};
  _shot = 1;
  const bool seen = engine::Prefs::GetInt(SeenKey, 0) == 1;
  StartTask(ShowSkipLater(seen ? SeenSkipDelay : firstViewSkipDelay));
  if (auto* a = ambience.Get()) {
    a->SetLoop(true);
    a->Play();
    StartTask(FadeAudio(ambience, 0.35f, 4));
  }
  // Framed before the fade from black begins.
  Place({H.x - 5.5f, H.y + 1.6f}, 6.4f);
  StartTask(Fade(fader, 1, 0, 3, kBlack));
  if (auto* m = music.Get()) {
    m->Play();
    StartTask(FadeAudio(music, _musicMax, 6));
  }
  StartTask(Narrate());
  co_await CamMove({H.x - 4.5f, H.y + 1.0f}, 5.8f, 8);

  _shot = 2;
  co_await CamMove({H.x - 0.6f, H.y + 0.75f}, 1.9f, 5);

  _shot = 3;
  co_await Cut(FacePoint(0.42f, 0.55f), 4.6f);
  _shot = 4;
  co_await CamMove(FacePoint(0.45f, 0.57f), 4.1f, 4.5f);
  _shot = 5;
  co_await Cut(FacePoint(0.47f, 0.52f), 1.75f);
  _shot = 6;
  co_await CamMove(FacePoint(0.47f, 0.515f), 1.55f, 3);

  _shot = 7;
  if (auto* w = whoosh.Get()) w->Play();
  // Awaited, so the screen is fully covered before the camera jumps to the glow.
  co_await Fade(fader, 0, 1, 0.6f, kFlash);

  _shot = 8;
  Vector3 G = glow ? glow->transform().Position() : Vector3{};
  Place({G.x - 2.5f, G.y + 1.6f}, 5.8f);
  // Lasts longer than the 4.1 s camera move, so the glow is still alive when the next flash
  // begins.
  StartTask(Pulse(glow, 4.4f));
  StartTask(Fade(fader, 1, 0, 0.9f, kFlash));
  co_await CamMove({G.x - 0.4f, G.y + 0.6f}, 3.6f, 4.1f);

  _shot = 9;
  co_await Fade(fader, 0, 1, 0.5f, kFlash);

  _shot = 10;
  Vector2 hs = handSet ? handSet->transform().Position().XY() : Vector2{};
  Place(hs, 4.4f);
  co_await Fade(fader, 1, 0, 0.4f, kFlash);

  _shot = 11;
  // Runs beside the next two waits, whose 1.4 s and 1.7 s add up to its 3.1 s.
  StartTask(CamMove(hs, 4.1f, 3.1f));
  co_await Seconds{1.4f};

  _shot = 12;
  if (auto* h = hand.Get()) h->SetArt(_v->handGrip ? _v->handGrip : handGrip, nullptr, 1);
  StartTask(Punch(0.06f, 0.35f));
  co_await Seconds{1.7f};

  _shot = 13;
  // Swapped before FacePoint is called, because that point depends on the size of the picture
  // shown.
  if (auto* f = heroFace.Get()) f->SetArt(_v->faceDetermined, _v->faceDeterminedMask, 1);
  co_await Cut(FacePoint(0.45f, 0.56f), 4.3f);

  _shot = 14;
  // Lifts the music by 0.15 for the last part, up to full volume at most.
  if (music) StartTask(FadeAudio(music, std::min(_musicMax + 0.15f, 1.0f), 2.5f));
  co_await CamMove(FacePoint(0.47f, 0.57f), 3.7f, 3);

  _shot = 15;
  ShowHeroFrame(7);
  co_await Cut({H.x - 0.2f, H.y + 0.8f}, 1.7f);

  _shot = 16;
  StartTask(CamMove({H.x + 0.1f, H.y + 0.9f}, 1.6f, 2.5f));
  co_await Seconds{2.5f};

  _shot = 17;
  // Steps back from frame 7, shown for the previous shot, to frame 4, the pose set in Awake.
  for (int f : {6, 5, 4}) {
    ShowHeroFrame(f);
    co_await Seconds{0.16f};
  }

  _shot = 18;
  StartRun();
  // The waits from here to Finish add up to 6.7 s, so both the run and the 7 s camera move last
  // into the closing fade.
  StartTask(RunAlongDune(-1, 7.5f));
  StartTask(CamMove({H.x - 3.4f, H.y + 1.2f}, 6.6f, 7));
  co_await Seconds{2.2f};

  _shot = 19;
  StartTask(FadeGroup(titleGroup, 0, 1, 1.6f));
  co_await Seconds{1.1f};

  _shot = 20;
  StartTask(FadeGroup(subtitleGroup, 0, 1, 1.4f));
  co_await Seconds{3.4f};

  _shot = 21;
  co_await Finish(2.2f);
}

void OpeningCinematic::Skip() {
  // A tap once the film is ending must do nothing: StopAllTasks would end the Finish that is about
  // to load the next scene.
  if (_skipping || _finished) return;
  _skipping = true;
  // Has to come before Finish is started, or it would stop that task too.
  StopAllTasks();
  StartTask(Finish(0.8f));
}

Task OpeningCinematic::Finish(float dur) {
  if (_finished) co_return;
  // Set before the first wait, so a second Finish returns at once and ShowSkipLater leaves the
  // button hidden.
  _finished = true;
  if (auto* b = skipButton.Get()) b->gameObject().SetActive(false);
  engine::Prefs::SetInt(SeenKey, 1);
  // Saved before the fades, so closing the game during them still counts the film as seen.
  engine::Prefs::Save();
  if (ambience) StartTask(FadeAudio(ambience, 0, dur));
  // The narrator is faded only on a skip, and faster than the picture: 0.48 s against 0.8 s.
  if (_narrator && _skipping) StartTask(FadeAudio(_narrator, 0, dur * 0.6f));
  if (music) StartTask(FadeAudio(music, 0, dur + 0.6f));
  // Starts from the present alpha, so a skip in the middle of a cut darkens smoothly from there.
  float from = fader ? fader->color.a : 1.0f;
  co_await Fade(fader, from, 1, dur, kBlack);
  LeaveFilm();
}

void OpeningCinematic::LeaveFilm() {
  // An empty name is handled like a scene that cannot be loaded and falls through to the menu.
  if (!nextSceneName.empty() && engine::SceneManager::CanLoad(nextSceneName)) {
    engine::SceneManager::Load(nextSceneName);
    return;
  }
  engine::Log::Warning("[OpeningCinematic] Scene '" + nextSceneName +
                       "' is not in Build Settings.");
  // Staying on the last black frame would leave the viewer nowhere to go.
  if (engine::SceneManager::CanLoad(MenuScene)) engine::SceneManager::Load(MenuScene);
}

std::string OpeningCinematic::Describe() const {
  auto* b = skipButton.Get();
  std::ostringstream s;
  // The words are separated by spaces because the expect film command compares whole words; a
  // changed name or format would break scripts that use it.
  s << "shot=" << _shot
    << " skip=" << (b && b->gameObject().ActiveInHierarchy() ? "shown" : "hidden")
    << " seen=" << engine::Prefs::GetInt(SeenKey, 0) << " finishing=" << (_finished ? 1 : 0)
    << " skipping=" << (_skipping ? 1 : 0) << " hero=" << (_girl ? "girl" : "boy");
  char duck[16];
  // Two fixed decimals, so music that is not lowered reads duck=1.00.
  std::snprintf(duck, sizeof duck, "%.2f", static_cast<double>(_duck));
  s << " duck=" << duck;
  return s.str();
}

}  // namespace kadiro::cinematic
