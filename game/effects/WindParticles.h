#pragma once
// Turns the particle system on its object into one of the desert's two airs: a stream of fine
// sand blown along by the wind, or slowly drifting golden dust. Every particle setting is
// written here, so a scene only chooses the kind, the area and the drawing order.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace engine {
class ParticleSystem;
}

namespace kadiro::cinematic {

class WindParticles : public engine::Behaviour {
 public:
  enum class Kind { SandStream = 0, GoldenDust = 1 };

  static constexpr int kMaxParticles = 600;

  Kind kind = Kind::SandStream;
  engine::Vector2 area{24, 10};                // world units of the box that emits
  std::shared_ptr<engine::Material> material;  // set by code; scenes leave the default
  std::string sortingLayerName = "Default";
  int sortingOrder = 50;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;

  // Applies every setting, clearing what lives and starting over (the system is added when
  // the object has none).
  void Configure();

 private:
  engine::ParticleSystem* System();
};

}  // namespace kadiro::cinematic
