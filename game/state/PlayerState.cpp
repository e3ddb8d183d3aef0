#include "game/state/PlayerState.h"

#include <algorithm>
#include <limits>

#include "engine/core/StartHooks.h"
#include "engine/io/Prefs.h"

namespace kadiro::game {

std::int32_t PlayerState::_coins = -1;
std::int32_t PlayerState::_keys = 0;
std::int32_t PlayerState::_hearts = 3;
engine::Event<> PlayerState::_changed;
std::int32_t PlayerState::_maxHearts = 3;

ENGINE_START_HOOK(PlayerState::ResetStatics);

void PlayerState::ResetStatics() {
  _coins = -1;
  _keys = 0;
  _maxHearts = 3;
  _hearts = 3;
  _changed.Clear();
}

std::int32_t PlayerState::Coins() {
  // A negative stored total can only come from a damaged store; it reads as none at all, or it
  // would be read again on every call and no hint could ever be bought.
  if (_coins < 0) _coins = std::max(engine::Prefs::GetInt(CoinsKey, 0), 0);
  return _coins;
}

void PlayerState::SetCoins(std::int32_t value) {
  _coins = value;
  engine::Prefs::SetInt(CoinsKey, value);
}

namespace {
// Saturate rather than wrap: a wrapped total would read as "not yet loaded" next time.
std::int32_t SaturatedSum(std::int64_t a, std::int64_t b) {
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(a + b, 0, std::numeric_limits<std::int32_t>::max()));
}
}  // namespace

void PlayerState::AddCoins(std::int32_t n) {
  SetCoins(SaturatedSum(Coins(), n));
  _changed.Invoke();
}

bool PlayerState::SpendCoins(std::int32_t n) {
  if (Coins() < n) return false;
  SetCoins(SaturatedSum(Coins(), -static_cast<std::int64_t>(n)));
  _changed.Invoke();
  return true;
}

void PlayerState::AddKey() {
  ++_keys;
  _changed.Invoke();
}

bool PlayerState::UseKey() {
  if (_keys <= 0) return false;
  --_keys;
  _changed.Invoke();
  return true;
}

void PlayerState::LoseHeart() {
  if (_hearts > 0) --_hearts;
  _changed.Invoke();
}

void PlayerState::GainHeart() {
  if (_hearts < _maxHearts) ++_hearts;
  _changed.Invoke();
}

void PlayerState::ResetStation(std::int32_t hearts) {
  _maxHearts = hearts;
  _hearts = hearts;
  _changed.Invoke();
}

}  // namespace kadiro::game
