#pragma once
// The child's running resources. Coins are the currency and persist ("zt_coins"); keys open
// gates and last for the run; hearts are the wrong calculations a station allows and refill
// whenever a station starts. Every change raises Changed.
#include <cstdint>

#include "engine/core/Event.h"

namespace kadiro::game {

class PlayerState {
 public:
  static constexpr const char* CoinsKey = "zt_coins";

  // The coin total, read from the settings store the first time it is asked for.
  static std::int32_t Coins();
  static std::int32_t Keys() { return _keys; }
  static std::int32_t Hearts() { return _hearts; }
  static std::int32_t MaxHearts() { return _maxHearts; }

  static void AddCoins(std::int32_t n);
  // False, with nothing changed and no event, when fewer than n coins are held.
  static bool SpendCoins(std::int32_t n);
  static void AddKey();
  // False, with no event, when no key is held.
  static bool UseKey();
  // One heart less (never below 0); raises Changed in any case.
  static void LoseHeart();
  // One heart more (never above MaxHearts); raises Changed in any case.
  static void GainHeart();
  // A station starts: its allowance, and that many hearts.
  static void ResetStation(std::int32_t hearts);

  // Handlers take no arguments and run after the value has changed.
  static engine::Event<>& Changed() { return _changed; }

  // Coins unread, no keys, 3 of 3 hearts, no subscribers. A start hook.
  static void ResetStatics();

 private:
  // Writes through to the settings store; raises nothing and does not flush.
  static void SetCoins(std::int32_t value);

  static std::int32_t _coins;
  static std::int32_t _keys;
  static std::int32_t _hearts;
  static engine::Event<> _changed;
  static std::int32_t _maxHearts;
};

}  // namespace kadiro::game
