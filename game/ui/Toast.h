#pragma once
// A short message that fades in over the scene, stays, and fades out without blocking play.
// One is visible at a time: a new message replaces the current one at once. The fade runs on
// real time, so it carries on while the game is paused.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace kadiro::game::missions {

class Toast final : public engine::Behaviour {
 public:
  engine::Ref<engine::CanvasGroup> group;
  engine::Ref<engine::Text> label;

  void VisitFields(engine::FieldVisitor& v) override {
    v.Field("group", group);
    v.Field("label", label);
  }

  // Shows `msg` for `seconds` of full visibility (plus 0.2 s in and 0.4 s out). In a scene
  // without a toast the message goes to the log.
  static void Show(const std::string& msg, float seconds = 2.4f);
  // Takes the message away at once (before a picture of the screen is taken).
  static void Hide();

  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Task Fade(std::string msg, float seconds);
  static engine::Ref<Toast> _i;
  engine::TaskHandle _c;
};

}  // namespace kadiro::game::missions
