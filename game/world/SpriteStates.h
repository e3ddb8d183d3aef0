#pragma once
// A small picture switcher: gates, date boxes and water tanks show their closed, changing and
// final looks through it. It never sets a picture by itself; the scene shows state 0 at first.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

namespace kadiro::game {

class SpriteStates : public engine::Component {
 public:
  engine::Ref<engine::SpriteRenderer> target;
  std::vector<std::shared_ptr<engine::Sprite>> states;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("target", target);
    v.Field("states", states);
  }

  std::int32_t Current() const { return _current; }
  // Shows states[i]; an index outside the list changes nothing.
  void Set(std::int32_t i);

 private:
  std::int32_t _current = 0;
};

}  // namespace kadiro::game
