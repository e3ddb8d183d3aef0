/*
 * Draws all its numbers from one generator, created on first use, so after Seed the results depend
 * on the seed and the order of calls.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Gen() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Gen().seed(seed); }

float Random::Value() {
  // 24 random bits mapped onto [0, 1] inclusive.
  return static_cast<float>(Gen()() >> 40) / static_cast<float>((1u << 24) - 1);
}

int Random::Range(int lo, int hi) {
  if (hi <= lo) return lo;
  // The distribution includes both ends, hence the - 1: Range(0, 3) gives 0, 1 or 2.
  std::uniform_int_distribution<long long> d(lo, static_cast<long long>(hi) - 1);
  return static_cast<int>(d(Gen()));
}

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

}  // namespace engine
