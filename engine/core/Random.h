#pragma once
// The one random generator of the game: seeding it makes every shuffle and drill reproducible.
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(std::uint64_t seed);
  static float Value();                  // uniform in [0, 1]
  static int Range(int lo, int hi);      // uniform in [lo, hi); lo when hi <= lo
  static float Range(float lo, float hi);  // uniform in [lo, hi]
};

}  // namespace engine
