#include "game/world/PlayerController2D.h"

#include <algorithm>
#include <cmath>

#include "engine/app/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/audio/AudioManager.h"
#include "game/world/Interactable.h"
#include "game/world/SceneNumbers.h"

namespace kadiro::game {

using engine::Vector2;

namespace {

constexpr float kStillSqr = 0.01f;         // below this squared length the input counts as none
constexpr float kPointerDeadZone = 0.25f;  // a finger this close to the explorer walks it not
constexpr float kFirstStep = 0.06f;        // the first step sounds this long after starting off
// A strip with absurd numbers (no frames, a huge rate) must not sound a step every frame.
constexpr float kMinStepInterval = 0.05f;
constexpr float kMaxSpeed = 50.0f;

}  // namespace

void PlayerController2D::VisitFields(engine::FieldVisitor& v) {
  v.Field("speed", speed);
  v.Field("visual", visual);
  v.Field("idleStrip", idleStrip);
  v.Field("idleMask", idleMask);
  v.Field("runStrip", runStrip);
  v.Field("runMask", runMask);
  v.Field("walkFront", walkFront);
  v.Field("walkFrontMask", walkFrontMask);
  v.Field("walkBack", walkBack);
  v.Field("walkBackMask", walkBackMask);
  v.Field("idleFrames", idleFrames);
  v.Field("runFrames", runFrames);
  v.Field("walkFrames", walkFrames);
  v.Field("frontFrame", frontFrame);
  v.Field("backFrame", backFrame);
  v.Field("runStripFacesRight", runStripFacesRight);
  v.Field("walkFrontFacesRight", walkFrontFacesRight);
  v.Field("runFps", runFps);
  v.Field("walkFps", walkFps);
}

void PlayerController2D::Awake() {
  auto* rb = GetComponent<engine::Rigidbody2D>();
  if (!rb) rb = gameObject().AddComponent<engine::Rigidbody2D>();
  rb->gravityScale = 0;
  rb->freezeRotation = true;
  rb->interpolation = engine::RigidbodyInterpolation2D::Interpolate;
  rb->collisionDetectionMode = engine::CollisionDetectionMode2D::Continuous;
  _rb = rb;
  SetIdle();
}

Vector2 PlayerController2D::Velocity() const {
  auto* rb = _rb.Get();
  return rb ? rb->linearVelocity() : Vector2{};
}

Vector2 PlayerController2D::BodyPosition() const {
  auto* rb = _rb.Get();
  if (rb && rb->Simulated()) return rb->position();
  return transform().Position().XY();
}

void PlayerController2D::Update() {
  _input = {};
  if (!InputLocked) {
    _input = {engine::Input::GetAxisRaw("Horizontal"), engine::Input::GetAxisRaw("Vertical")};
    Vector2 world;
    if (_input.SqrLength() < kStillSqr && PointerHeld(world)) {
      // Measured from the body: the drawn position lags a step behind it, and the explorer
      // would stop short of the finger.
      Vector2 to = world - BodyPosition();
      if (to.Length() > kPointerDeadZone) _input = to.Normalized();
    }
  }
  if (_input.SqrLength() > 1) _input = _input.Normalized();
  // A walk the finger let go of still slides to a stop, and the camera follows it.
  if (Velocity().SqrLength() > kStillSqr) engine::App::KeepFullRate();
  Animate();
  Footsteps();
}

void PlayerController2D::FixedUpdate() {
  auto* rb = _rb.Get();
  if (!rb) return;
  // A scene's speed is held to what a body can take: no walk faster than a fast car.
  const float v = scene_numbers::Clamp(speed, 0, kMaxSpeed, 0);
  // A lock set since the last frame already holds at this step, before Update has run again.
  rb->SetLinearVelocity(InputLocked ? Vector2{} : _input * v);
}

bool PlayerController2D::PointerHeld(Vector2& world) const {
  const engine::Camera* cam = engine::Camera::Main();
  if (!cam) return false;
  Vector2 screen;
  if (const engine::Touch* t = engine::Input::FirstTouch()) {
    if (engine::Input::IsTouchOverUi()) return false;
    screen = t->position;
  } else {
    if (!engine::Input::GetMouseButton(0) || engine::Input::IsPointerOverUi()) return false;
    screen = engine::Input::MousePosition();
  }
  // Tapping a door or a box uses it; it never also walks the explorer there.
  if (Interactable::AnyUnderPointer(engine::Vector3(screen))) return false;
  world = cam->ScreenToWorldPoint(screen);
  return true;
}

void PlayerController2D::Animate() {
  if (!visual) return;
  const bool moving = _input.SqrLength() > kStillSqr;
  if (moving) {
    const float ax = std::abs(_input.x), ay = std::abs(_input.y);
    if (ax > 0.2f) _facingRight = _input.x > 0;
    // Hysteresis: a diagonal keeps the gait it had instead of flickering between two.
    const float k = _dir == Dir::Side ? 1.25f : 0.8f;
    if (!(ay > ax * k)) {
      _dir = Dir::Side;
      Play(runStrip, runMask, runFrames, runFps, _facingRight != runStripFacesRight, -1);
    } else if (_input.y > 0) {
      _dir = Dir::Up;
      if (walkBack)
        Play(walkBack, walkBackMask, walkFrames, walkFps, false, -1);
      else
        Play(idleStrip, idleMask, idleFrames, walkFps, false, backFrame);
    } else {
      _dir = Dir::Down;
      const bool flip = _facingRight != walkFrontFacesRight;
      if (walkFront)
        Play(walkFront, walkFrontMask, walkFrames, walkFps, flip, -1);
      else
        Play(idleStrip, idleMask, idleFrames, walkFps, flip, frontFrame);
    }
  } else if (_moving) {
    SetIdle();
  }
  _moving = moving;
}

void PlayerController2D::Play(const std::shared_ptr<engine::Texture>& tex,
                              const std::shared_ptr<engine::Texture>& mask, int frames, float fps,
                              bool flip, int still) {
  cinematic::WindSway2D* v = visual.Get();
  if (!v) return;
  if (tex != _playing || !_moving) {
    v->SetArt(tex, mask, frames);
    v->sequence.clear();
    if (still >= 0)
      v->SetFrame(still);
    else
      v->SetFrame(frames > 1 ? 1 : 0);
    _playing = tex;
  }
  v->fps = fps;
  v->playFlipbook = still < 0;
  if (still >= 0) v->SetFrame(still);
  v->flipX = flip;
}

void PlayerController2D::SetIdle() {
  cinematic::WindSway2D* v = visual.Get();
  if (!v) return;
  v->SetArt(idleStrip, idleMask, idleFrames);
  v->playFlipbook = false;
  v->sequence.clear();
  v->SetFrame(_dir == Dir::Up ? backFrame : frontFrame);
  // The standing strip faces right.
  v->flipX = _dir == Dir::Up ? false : !_facingRight;
  v->transform().localPosition = {0, 0, 0};
  _playing = idleStrip;
}

float PlayerController2D::StepInterval() const {
  const float interval = _dir == Dir::Side ? static_cast<float>(runFrames) / runFps * 0.5f
                                           : static_cast<float>(walkFrames) / walkFps * 0.5f;
  if (!(interval >= kMinStepInterval)) return kMinStepInterval;  // NaN too
  return std::min(interval, 10.0f);
}

void PlayerController2D::Footsteps() {
  if (_input.SqrLength() < kStillSqr) {
    _stepTimer = kFirstStep;
    return;
  }
  _stepTimer -= engine::Time::DeltaTime();
  if (_stepTimer > 0) return;
  AudioManager::Step();
  ++_steps;
  _stepTimer = StepInterval();
}

}  // namespace kadiro::game
