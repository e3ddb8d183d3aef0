#pragma once
// The offer a mission giver makes: a card naming the task, telling its story, showing its
// stars, domain and coin reward, with a button to start it now and one for later. The panel is
// laid out in the station scene; this code only fills, shows and hides it. It is open exactly
// when its canvas group takes the pointer, and while it is open the explorer is locked.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace kadiro::game {

class MissionGiver;
class PlayerController2D;

class MissionPanel : public engine::Behaviour {
 public:
  // Scene fields.
  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<engine::Text> header, title, body, meta;
  engine::Ref<engine::Button> startButton, laterButton;

  void VisitFields(engine::FieldVisitor& v) override;
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  // Fills the panel with the task and shows it; a task the catalogue does not know is logged
  // and nothing opens. Without a panel in the scene nothing happens.
  static void Open(std::string_view taskId, MissionGiver* giver);
  static bool IsOpen();
  // Closes an open panel with a click; false when it was closed.
  static bool CloseIfOpen();
  // What the start button does: the mission card takes the offer.
  static bool PressStart();
  static MissionPanel* Instance() { return _i.Get(); }
  const std::string& TaskId() const { return _taskId; }

 private:
  void Wire();
  void OnStart();
  void OnLater();
  void Hide();

  engine::Ref<MissionGiver> _giver;
  std::string _taskId;
  engine::Ref<PlayerController2D> _player;
  bool _wired = false;
  static engine::Ref<MissionPanel> _i;
};

}  // namespace kadiro::game
