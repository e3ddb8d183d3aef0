#pragma once
// Rigid bodies and colliders on Box2D. One world holds every enabled body of the loaded scene
// (and of the objects that survive loads); it steps at the fixed 0.02 s after each
// FixedUpdate, so a frame runs as many steps as its game time needs (at most
// Runtime::kMaxFixedStepsPerFrame). There is no gravity unless a game sets some.
//
// World units are physics units (100 picture pixels make one). Contacts that Box2D reports
// during a step are only collected there; they reach behaviours as OnTriggerEnter2D /
// OnTriggerExit2D after the step, so a handler may move, disable or destroy anything
// (a party destroyed before its turn is skipped).
//
// Transforms and bodies: after each step every dynamic or kinematic body writes its pose to
// its transform; before the next one a transform that code moved in between moves its body
// there (a teleport: use Rigidbody2D::MovePosition to move with collisions). A body that
// interpolates shows, from just after the frame's steps, its pose between the last two steps
// according to how far the frame's game time has gone past the last one.
#include <cstdint>

#include "engine/app/Module.h"
#include "engine/core/Math.h"

namespace engine {

class Collider2D;

class Physics2D final : public Module {
 public:
  static constexpr float kPixelsPerUnit = 100;

  // ---- Module ----
  const char* Name() const override { return "Physics2D"; }
  int Order() const override { return -50; }
  void Shutdown() override;
  void FixedStep(float dt) override;
  void AfterFixedSteps() override;

  // World gravity in units/s² ({0, 0} by default; a body scales it by its gravityScale).
  static Vector2 Gravity();
  static void SetGravity(Vector2 gravity);

  // One step of `dt` seconds: transforms that code moved go to their bodies, Box2D steps,
  // poses come back to the transforms, then the step's contacts are dispatched.
  static void Step(float dt);
  // Writes interpolated poses for the bodies that interpolate (the frame loop calls it once
  // the frame's steps are done; `fraction` 0..1 of a step past the last one).
  static void Interpolate(float fraction);
  // A whole frame of `dt` seconds like Runtime::StepFrame, the world stepped after each
  // FixedUpdate and interpolated after the steps: what tests of moving things use.
  static void StepFrame(float dt);

  // The first enabled collider (triggers included) containing the point, or null.
  static Collider2D* OverlapPoint(Vector2 point);
  // Every enabled collider whose shape meets the circle; answers how many were written to
  // `out` (up to `capacity`).
  static int OverlapCircle(Vector2 center, float radius, Collider2D** out, int capacity);

  // Steps taken since start (tests and the driver read it).
  static std::uint64_t StepCount();
  // Bodies in the world now (static holders of body-less colliders included).
  static int BodyCount();
  // Drops the world and all bookkeeping (between tests; every body and collider must be gone).
  static void Reset();
};

}  // namespace engine
