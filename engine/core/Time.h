#pragma once
// Frame time. Nothing in the game reads the wall clock: the app advances this once per frame
// (by a fixed step when headless), so a test can step a scene and get the same result twice.
namespace engine {

class Time {
 public:
  static float GameTime();           // scaled seconds since start
  static float DeltaTime();          // scaled seconds of this frame (the fixed step inside FixedUpdate)
  static float UnscaledTime();       // real seconds since start
  static float UnscaledDeltaTime();  // real seconds of this frame
  static float TimeScale();
  static void SetTimeScale(float scale);
  static constexpr float FixedDeltaTime() { return 0.02f; }
  static constexpr float MaximumDeltaTime() { return 1.0f / 3.0f; }
  static long FrameCount();
  static bool InFixedStep();

  // Called by the app loop (and by tests that step frames by hand).
  static void BeginFrame(float unscaledDelta);
  static void SetInFixedStep(bool inFixed);
  static void Reset();
};

}  // namespace engine
