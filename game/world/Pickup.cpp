/*
 * Carries a pickup from its scene values to its destruction. Start repairs the fields and fixes
 * the centre of the bob, Update bobs and spins it, and a trigger contact leads to Collect. Once
 * Collect sets _taken, Update no longer touches the transform or sprite, so CollectAnimation alone
 * moves the object.
 */
#include "game/world/Pickup.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "game/audio/AudioManager.h"
#include "game/audio/VoiceGuide.h"
#include "game/content/UiText.h"
#include "game/state/PlayerState.h"
#include "game/ui/Toast.h"
#include "game/world/PlayerController2D.h"
#include "game/world/SceneNumbers.h"

namespace kadiro::game {

void Pickup::VisitFields(engine::FieldVisitor& v) {
  v.Field("kind", kind);
  v.Field("value", value);
  v.Field("frames", frames);
  v.Field("fps", fps);
  v.Field("sr", sr);
}

void Pickup::Start() {
  // A scene number outside the enum becomes a coin, so the later tests for Key are enough.
  if (kind != Kind::Key) kind = Kind::Coin;
  value = scene_numbers::Clamp(value, 0, 1000);
  fps = scene_numbers::Clamp(fps, -60, 60, 10);
  if (!sr) sr = GetComponent<engine::SpriteRenderer>();
  _home = transform().Position();
  if (kind == Kind::Key) VoiceGuide::Prepare({"got_key"});
  // Neighbouring pickups do not bob in step.
  _t = engine::Random::Range(0.0f, 3.0f);
}

Pickup::Spin Pickup::SpinAt(float ticks, std::int32_t count) {
  static constexpr std::int32_t kSequence[6] = {0, 1, 2, 3, 2, 1};
  // NaN or infinity must leave before the cast to an integer below, where it has no defined
  // result.
  if (count < 2 || !std::isfinite(ticks)) return {};
  // A clock running backwards (negative fps) still lands in the sequence.
  float m = std::fmod(std::floor(ticks), 6.0f);
  // fmod keeps the sign of its dividend: ticks of -1 give -1, then step 5, which is frame 1
  // mirrored.
  if (m < 0) m += 6;
  auto step = std::clamp(static_cast<std::int32_t>(m), 0, 5);
  // A strip shorter than four frames shows its last frame where the sequence asks for more.
  return {std::min(kSequence[step], count - 1), step >= 3};
}

void Pickup::Update() {
  if (_taken) return;
  _t += engine::Time::DeltaTime();
  // Offset from _home, not from the current position, so the bob cannot drift; code that moves the
  // pickup must call ResetHome or the next Update pulls it back.
  transform().SetPosition(_home + engine::Vector3{0, 0.08f * std::sin(3 * _t), 0});
  auto* r = sr.Get();
  if (r && frames.size() >= 2) {
    Spin s = SpinAt(_t * fps, static_cast<std::int32_t>(frames.size()));
    r->sprite = frames[static_cast<size_t>(s.frame)];
    r->flipX = s.mirrored;
  }
}

void Pickup::OnTriggerEnter2D(engine::Collider2D& other) {
  Collect(other.gameObject());
}

void Pickup::Collect(engine::GameObject& by) {
  if (_taken || !by.GetComponent<PlayerController2D>()) return;
  // Set before the reward, so another contact during the rise gives nothing more.
  _taken = true;
  if (kind == Kind::Key) {
    PlayerState::AddKey();
    AudioManager::Play(Sfx::Key);
    missions::Toast::Show(missions::UiText::Get("got_key"), 2.4f);
    VoiceGuide::Say("got_key");
  } else {
    PlayerState::AddCoins(value);
    AudioManager::Play(Sfx::Coin);
  }
  StartTask(CollectAnimation());
}

void Pickup::ResetHome() {
  _home = transform().Position();
}

engine::Task Pickup::CollectAnimation() {
  const engine::Vector3 a = transform().Position();
  const engine::Vector3 s = transform().localScale;
  float e = 0;
  while (e < 0.35f) {
    float u = e / 0.35f;
    transform().SetPosition(a + engine::Vector3{0, 1.2f * u, 0});
    // Halfway, at e = 0.175, u is 0.5: raised 0.6, scaled 1.2 times, alpha 0.5.
    transform().localScale = s * (1 + 0.4f * u);
    if (auto* r = sr.Get()) r->color = {1, 1, 1, 1 - u};
    co_await engine::NextFrame{};
    e += engine::Time::DeltaTime();
  }
  engine::GameObject::Destroy(&gameObject());
}

}  // namespace kadiro::game
