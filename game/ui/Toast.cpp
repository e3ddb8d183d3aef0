/*
 * Runs one fading message through the static _i, which Awake sets and OnDestroy clears. Show and
 * Hide reach the component through it and stop the task in _c before they start anew or blank the
 * group, so two fades do not fight over its alpha.
 */
#include "game/ui/Toast.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace kadiro::game::missions {

engine::Ref<Toast> Toast::_i;

void Toast::Awake() {
  _i = this;
  if (group) group->alpha = 0;
}

void Toast::OnDestroy() {
  // A newer toast may hold the slot already.
  if (_i == this) _i = nullptr;
}

void Toast::Show(const std::string& msg, float seconds) {
  Toast* t = _i.Get();
  if (!t) {
    engine::Log::Info(msg);
    return;
  }
  if (t->_c) t->StopTask(t->_c);
  t->_c = t->StartTask(t->Fade(msg, seconds));
}

void Toast::Hide() {
  Toast* t = _i.Get();
  if (!t) return;
  if (t->_c) t->StopTask(t->_c);
  t->_c = {};
  if (t->group) t->group->alpha = 0;
}

// `msg` is a copy because the coroutine outlives the caller's string.
engine::Task Toast::Fade(std::string msg, float seconds) {
  if (label) label->text = msg;
  float t = 0;
  if (group) group->alpha = 0;
  while (t < 0.2f) {
    if (group) group->alpha = t / 0.2f;
    co_await engine::NextFrame{};
    t += engine::Time::UnscaledDeltaTime();
  }
  if (group) group->alpha = 1;
  co_await engine::RealSeconds{seconds};
  t = 0;
  while (t < 0.4f) {
    if (group) group->alpha = 1 - t / 0.4f;
    co_await engine::NextFrame{};
    t += engine::Time::UnscaledDeltaTime();
  }
  if (group) group->alpha = 0;
}

}  // namespace kadiro::game::missions
