#pragma once
// Coins and keys lying in a station, bobbing (coins also spin). The explorer collects one by
// walking into it: the player state gains the coins or the key, a sound plays, and the pickup
// rises, grows and fades away in 0.35 s. Pickups are not remembered between visits; what they
// gave is.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/render/SpriteRenderer.h"

namespace kadiro::game {

class Pickup : public engine::Behaviour {
 public:
  enum class Kind : std::int32_t { Coin = 0, Key = 1 };

  // Scene fields.
  Kind kind = Kind::Coin;
  std::int32_t value = 1;                               // coins a coin gives
  std::vector<std::shared_ptr<engine::Sprite>> frames;  // one picture, or a spin of four
  float fps = 10;
  engine::Ref<engine::SpriteRenderer> sr;

  void VisitFields(engine::FieldVisitor& v) override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // The explorer (an object with a PlayerController2D) walked into it; anything else, or a
  // second time, is ignored.
  void Collect(engine::GameObject& by);
  bool Taken() const { return _taken; }
  // The bob is centred on where the pickup is now (a thrown reward, once it landed).
  void ResetHome();
  engine::Vector3 Home() const { return _home; }

  // The spin: which frame shows at a clock of `ticks` steps (t × fps) with `count` frames, and
  // whether it is mirrored. Frames run 0 1 2 3 2 1, the second half mirrored.
  struct Spin {
    std::int32_t frame = 0;
    bool mirrored = false;
  };
  static Spin SpinAt(float ticks, std::int32_t count);

 private:
  engine::Task CollectAnimation();

  engine::Vector3 _home;
  float _t = 0;
  bool _taken = false;
};

}  // namespace kadiro::game
