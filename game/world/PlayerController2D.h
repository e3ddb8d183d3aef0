#pragma once
// The explorer: arrow keys (or WASD), a held mouse button or a finger become a walking
// direction; a rigid body moves at a fixed speed; the figure shows standing, walking sideways,
// or walking toward or away from the camera, keeps its facing, and footsteps sound twice per
// cycle of the strip. Any screen freezes it with InputLocked.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Texture.h"
#include "game/effects/WindSway2D.h"

namespace kadiro::game {

class PlayerController2D : public engine::Behaviour {
 public:
  enum class Dir { Side = 0, Down = 1, Up = 2 };

  float speed = 3.2f;
  engine::Ref<cinematic::WindSway2D> visual;
  std::shared_ptr<engine::Texture> idleStrip, idleMask;
  std::shared_ptr<engine::Texture> runStrip, runMask;
  std::shared_ptr<engine::Texture> walkFront, walkFrontMask;  // may be absent
  std::shared_ptr<engine::Texture> walkBack, walkBackMask;    // may be absent
  int idleFrames = 8;
  int runFrames = 5;
  int walkFrames = 4;
  int frontFrame = 0;
  int backFrame = 7;
  bool runStripFacesRight = true;
  bool walkFrontFacesRight = true;
  float runFps = 11;
  float walkFps = 8;

  // While true the explorer neither walks nor uses anything: its body stops at the next
  // physics step and it stands. Whoever sets it clears it when its screen closes; nothing
  // clears it by itself.
  bool InputLocked = false;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

  // The body's velocity, or zero without a body.
  engine::Vector2 Velocity() const;
  // Where the body is (the drawn transform of an interpolating body lags behind it).
  engine::Vector2 BodyPosition() const;

  // The standing picture for the current direction and facing. The skin calls it after
  // changing the art.
  void SetIdle();

  // What the explorer is doing, for the driver and tests.
  engine::Vector2 Input() const { return _input; }
  Dir Direction() const { return _dir; }
  bool FacingRight() const { return _facingRight; }
  bool Moving() const { return _moving; }
  const engine::Texture* Playing() const { return _playing.get(); }
  std::int64_t StepsTaken() const { return _steps; }
  engine::Rigidbody2D* Body() const { return _rb.Get(); }

  // Seconds between two footsteps for the direction walked: half a cycle of its strip.
  float StepInterval() const;

 private:
  // A world point the pointer or first finger holds, if any.
  bool PointerHeld(engine::Vector2& world) const;
  void Animate();
  void Footsteps();
  void Play(const std::shared_ptr<engine::Texture>& tex,
            const std::shared_ptr<engine::Texture>& mask, int frames, float fps, bool flip,
            int still);

  engine::Ref<engine::Rigidbody2D> _rb;
  engine::Vector2 _input;
  bool _moving = false;
  bool _facingRight = true;
  Dir _dir = Dir::Down;
  std::shared_ptr<engine::Texture> _playing;
  float _stepTimer = 0;
  std::int64_t _steps = 0;
};

}  // namespace kadiro::game
