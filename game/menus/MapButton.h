#pragma once
// The button in every station that goes back to the map, with a key that does the same. The key
// waits while the explorer is held by a screen (a mission card, a panel, a dialog), so a key
// pressed for something else never drops the child out of the station; a press of the button
// itself always goes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/world/PlayerController2D.h"

namespace kadiro::game {

class MapButton final : public engine::Behaviour {
 public:
  // Scene field: the key's name as scripts spell it ("F", "M", ...).
  std::string shortcut = "F";

  void VisitFields(engine::FieldVisitor& v) override { v.Field("shortcut", shortcut); }
  void Awake() override;
  void Start() override;
  void Update() override;

  void Go();
  bool Blocked();

 private:
  engine::Ref<engine::Button> _b;
  engine::Ref<PlayerController2D> _pc;
  engine::Key _key = engine::Key::F;
};

}  // namespace kadiro::game
