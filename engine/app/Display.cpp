/*
 * Keeps one process-wide screen density, in window units per inch, and turns lengths into dp with
 * it; a given figure outranks the platform's, and 0 stands for unknown throughout.
 */
#include "engine/app/Display.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
float g_ppi = 0;
bool g_given = false;

float Sane(float ppi) {
  return std::isfinite(ppi) && ppi > 0 ? ppi : 0;
}
}  // namespace

void Display::SetPixelsPerInch(float ppi) {
  g_ppi = Sane(ppi);
  // An unusable figure clears the flag as well, so the platform's next report is taken again.
  g_given = g_ppi > 0;
}

void Display::SetPlatformPixelsPerInch(float ppi) {
  if (!g_given) g_ppi = Sane(ppi);
}

float Display::PixelsPerInchFor(Vector2 size, float inches) {
  if (!(inches > 0) || !std::isfinite(inches)) return 0;
  return std::hypot(size.x, size.y) / inches;
}

float Display::PixelsPerInch() {
  return g_ppi;
}

float Display::ToDp(float pixels) {
  float k = PixelsPerDp();
  return k > 0 ? pixels / k : 0;
}

bool Display::PhoneSized(Vector2 size) {
  return Known() && size.x > 0 && size.y > 0 &&
         ToDp(std::min(size.x, size.y)) < PhoneMaxShortSideDp;
}

}  // namespace engine
