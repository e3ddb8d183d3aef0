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
  if (_coins < 0) _coins = engine::Prefs::GetInt(CoinsKey, 0);
  return _coins;
}

void PlayerState::SetCoins(std::int32_t value) {
  _coins = value;
  engine::Prefs::SetInt(CoinsKey, value);
}

void PlayerState::AddCoins(std::int32_t n) {
  // Saturate rather than wrap: a wrapped total would read as "not yet loaded" next time.
  std::int64_t sum = static_cast<std::int64_t>(Coins()) + n;
  sum = std::clamp<std::int64_t>(sum, 0, std::numeric_limits<std::int32_t>::max());
  SetCoins(static_cast<std::int32_t>(sum));
  _changed.Invoke();
}

bool PlayerState::SpendCoins(std::int32_t n) {
  if (Coins() < n) return false;
  SetCoins(Coins() - n);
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
