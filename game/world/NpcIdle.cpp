#include "game/world/NpcIdle.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace kadiro::game {

void NpcIdle::VisitFields(engine::FieldVisitor& v) {
  v.Field("breath", breath);
  v.Field("period", period);
}

void NpcIdle::Start() {
  _s = transform().localScale;
  _seed = 10.0f * engine::Random::Value();
}

void NpcIdle::Update() {
  // A period of zero would divide by zero and scale the figure by NaN: such a character
  // simply stands still, as does one with a breath that is not a number.
  if (!(period > 0) || !std::isfinite(period) || !std::isfinite(breath)) {
    transform().localScale = _s;
    return;
  }
  const float t = engine::Time::GameTime() + _seed;
  const float b = std::sin(2 * engine::math::Pi * std::fmod(t / period, 1.0f));
  transform().localScale = {_s.x * (1 - 0.5f * breath * b), _s.y * (1 + breath * b), _s.z};
}

}  // namespace kadiro::game
