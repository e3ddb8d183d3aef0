/*
 * Turns a line's key into a recording and plays it on one audio source, at once or from a queue.
 * Say decides between the two; Update takes waiting lines from the front when the source is silent
 * and reports to AudioManager whether a line is playing. Both end in PlayNow, which picks the
 * recording and notes the time that cooldowns are measured from. The guide object is created by
 * the first Say that is neither muted nor empty, while Stop and SetMuted leave things alone if
 * there is none.
 */
#include "game/audio/VoiceGuide.h"

#include <algorithm>
#include <functional>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "game/audio/AudioManager.h"

namespace kadiro::game {

engine::Ref<VoiceGuide> VoiceGuide::_i;

namespace {
// Counted from 0, so up to seven recordings are looked for per key.
constexpr int kMaxVariant = 6;
constexpr size_t kQueueLimit = 4;
const char* const kMutedKey = "zt_voice_muted";
}  // namespace

VoiceGuide* VoiceGuide::I() {
  if (VoiceGuide* g = _i.Get()) return g;
  engine::GameObject* go = engine::GameObject::Create("VoiceGuide");
  engine::SceneManager::DontDestroyOnLoad(go);
  go->AddComponent<engine::AudioSource>();
  auto* guide = go->AddComponent<VoiceGuide>();
  _i = guide;
  return guide;
}

void VoiceGuide::Awake() {
  // A second guide does not displace one that is already registered.
  if (!_i.Get()) _i = this;
  auto* src = GetComponent<engine::AudioSource>();
  if (!src) src = gameObject().AddComponent<engine::AudioSource>();
  src->playOnAwake = false;
  src->SetLoop(false);
  src->SetVolume(1);
  _src = src;
  // The handler captures nothing and goes through the static Stop, so it acts on whichever guide
  // is registered. The token is kept for OnDestroy.
  _sceneLoaded = engine::SceneManager::SceneLoaded().Subscribe([](const std::string&) { Stop(); });
}

void VoiceGuide::OnDestroy() {
  engine::SceneManager::SceneLoaded().Unsubscribe(_sceneLoaded);
  if (_i.Get() == this) _i = nullptr;
}

bool VoiceGuide::Muted() {
  return engine::Prefs::GetInt(kMutedKey, 0) == 1;
}

void VoiceGuide::SetMuted(bool muted) {
  engine::Prefs::SetInt(kMutedKey, muted ? 1 : 0);
  if (muted)
    if (VoiceGuide* g = _i.Get())
      if (auto* src = g->_src.Get()) src->Stop();
}

void VoiceGuide::Stop() {
  VoiceGuide* g = _i.Get();
  if (!g) return;
  if (auto* src = g->_src.Get()) src->Stop();
  g->_queue.clear();
}

bool VoiceGuide::Speaking() {
  auto* src = _src.Get();
  return src && src->IsPlaying();
}

void VoiceGuide::Say(const std::string& key, bool queue, float delay, float cooldown) {
  if (Muted() || key.empty()) return;
  VoiceGuide* g = I();
  float now = engine::Time::UnscaledTime();
  if (cooldown > 0) {
    // Only lines that PlayNow found a recording for have a time here, so a line still waiting in
    // the queue does not hold back another request.
    auto it = g->_lastSaid.find(key);
    if (it != g->_lastSaid.end() && now - it->second < cooldown) return;
  }
  // A queued line with no delay still plays at once when the guide is idle. The queue must be
  // empty too, or the new line would overtake those waiting.
  if (delay <= 0 && (!queue || (!g->Speaking() && g->_queue.empty()))) {
    g->PlayNow(key);
    return;
  }
  // When the queue is full the new line is dropped and the older ones keep their places.
  if (g->_queue.size() >= kQueueLimit) return;
  for (const auto& entry : g->_queue)
    if (entry.first == key) return;
  // Entries stay in order of arrival, not of due time: one due at 10 s at the front holds back one
  // due at 8 s behind it.
  g->_queue.emplace_back(key, now + delay);
  Prepare({key});  // it waits its turn: time enough to decode it away from the frame
}

std::string VoiceGuide::RecordingPath(std::string_view key, int variant) {
  std::string path = "Voice/VO_" + std::string(key);
  if (variant > 0) path += "_" + std::to_string(variant);
  return path;
}

void VoiceGuide::Prepare(std::initializer_list<std::string_view> keys) {
  // Once a key: looking for its recordings again would cost every mission opened the file
  // lookups, and a key whose clips were dropped since is simply decoded when said.
  static std::set<std::string, std::less<>> prepared;
  for (std::string_view key : keys) {
    if (key.empty() || prepared.count(key)) continue;
    prepared.emplace(key);
    for (int n = 0; n <= kMaxVariant; ++n) engine::AudioClip::Preload(RecordingPath(key, n));
  }
}

const std::vector<engine::AudioClipPtr>& VoiceGuide::Variants(const std::string& key) {
  auto it = _clips.find(key);
  if (it != _clips.end()) return it->second;
  // Gaps in the numbering do no harm, as each name is tried. An empty result is stored as well, so
  // a key without recordings is searched for once.
  std::vector<engine::AudioClipPtr> found;
  for (int n = 0; n <= kMaxVariant; ++n)
    if (auto c = engine::AudioClip::Load(RecordingPath(key, n))) found.push_back(c);
  return _clips.emplace(key, std::move(found)).first->second;
}

void VoiceGuide::PlayNow(const std::string& key) {
  const auto& variants = Variants(key);
  if (variants.empty()) return;  // nothing said, so no cooldown starts either
  auto n = static_cast<std::int32_t>(variants.size());
  std::int32_t pick = 0;
  if (n >= 2) {
    auto last = _lastVariant.find(key);
    if (last != _lastVariant.end()) {
      // Every variant but the last one heard, each equally likely.
      pick = engine::Random::Range(0, n - 1);
      // Skips over the last one heard: with three variants and 1 heard last, the draw is 0 or 1,
      // and 1 becomes 2.
      if (pick >= last->second) ++pick;
    } else {
      pick = engine::Random::Range(0, n);
    }
  }
  _lastVariant[key] = pick;
  if (auto* src = _src.Get()) {
    src->Stop();
    src->clip = variants[static_cast<size_t>(pick)];
    src->Play();
  }
  // Taken as the line starts, so a cooldown includes the time spent speaking.
  _lastSaid[key] = engine::Time::UnscaledTime();
}

void VoiceGuide::Update() {
  // Lines queued before the child muted the guide stay queued, but a muted guide says nothing.
  if (!_queue.empty() && !Speaking() && !Muted() &&
      engine::Time::UnscaledTime() >= _queue.front().second) {
    // The key is moved out first because pop_front destroys the entry that holds it.
    std::string key = std::move(_queue.front().first);
    _queue.pop_front();
    PlayNow(key);
  }
  // Sent every frame, speaking or not, so the dip ends by itself. Coming after PlayNow, it can
  // already count a line started in this frame.
  AudioManager::Duck(Speaking());
}

}  // namespace kadiro::game
