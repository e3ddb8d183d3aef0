/*
 * Keeps scaled and unscaled time in one shared clock, which moves forward only in BeginFrame.
 * Totals are doubles, narrowed to float when read, so small steps are not lost as the sums grow.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace engine {
namespace {
struct Clock {
  double game = 0, unscaled = 0;
  float delta = 0, unscaledDelta = 0, scale = 1;
  long frames = 0;
  bool inFixed = false;
};
Clock& C() {
  static Clock c;
  return c;
}
}  // namespace

float Time::GameTime() { return static_cast<float>(C().game); }
// Inside a fixed step any positive scale gives the full 0.02, and a scale of 0 gives 0.
float Time::DeltaTime() { return C().inFixed ? FixedDeltaTime() * (C().scale > 0 ? 1.f : 0.f) : C().delta; }
float Time::UnscaledTime() { return static_cast<float>(C().unscaled); }
float Time::UnscaledDeltaTime() { return C().unscaledDelta; }
float Time::TimeScale() { return C().scale; }
void Time::SetTimeScale(float scale) { C().scale = std::max(0.0f, scale); }
long Time::FrameCount() { return C().frames; }
bool Time::InFixedStep() { return C().inFixed; }

void Time::BeginFrame(float unscaledDelta) {
  auto& c = C();
  // A step of 2 at scale 0.5 adds 2 to unscaled time but only 1/3 * 0.5, about 0.167, to game
  // time.
  unscaledDelta = std::clamp(unscaledDelta, 0.0f, 10.0f);
  c.unscaledDelta = unscaledDelta;
  c.unscaled += unscaledDelta;
  // A long stall (a breakpoint, the app in the background) must not become one giant step.
  c.delta = std::min(unscaledDelta, MaximumDeltaTime()) * c.scale;
  c.game += c.delta;
  ++c.frames;
}

void Time::SetInFixedStep(bool inFixed) { C().inFixed = inFixed; }
void Time::Reset() { C() = Clock{}; }

}  // namespace engine
