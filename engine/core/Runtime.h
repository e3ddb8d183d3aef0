#pragma once
// The frame's machinery: which behaviours exist, which have started, which tasks wait for what,
// what is to be destroyed at the end of the frame. The app loop calls the phases in order; tests
// call them (or StepFrame) to run a scene frame by frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Task.h"

namespace engine {

class GameObject;

namespace detail {
struct TaskRecord {
  std::uint64_t id = 0;
  Behaviour* owner = nullptr;
  Task::Handle root;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  double until = 0;
  long frame = 0;
  bool running = false;
  bool finished = false;
};
}  // namespace detail

class Runtime {
 public:
  // One whole frame with this unscaled frame time (no drawing): what tests use.
  static void StepFrame(float dt);

  // The phases of a frame, in order.
  static void RunStarts();
  // As many fixed steps as the game time since the last one holds, at most
  // kMaxFixedStepsPerFrame (a slower frame drops the rest, so it cannot spiral).
  static constexpr int kMaxFixedStepsPerFrame = 8;
  static void RunFixedSteps(const std::function<void(float)>& physicsStep);
  // How far (0..1 of a step) the frame's game time is past the last fixed step.
  static float FixedStepFraction();
  static void RunUpdate();
  static void RunTasks();
  static void RunLateUpdate();
  static void RunEndOfFrameTasks();
  static void EndFrame();  // deferred destruction, then a pending scene load

  // Runs `fn` in the engine's guard: an exception is logged and the frame goes on.
  static void Guard(const Component* where, const char* what, const std::function<void()>& fn);
  template <class F>
  static void Guarded(const Component* where, const char* what, F&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      ReportException(where, what, e.what());
    } catch (...) {
      ReportException(where, what, "unknown exception");
    }
  }
  static void ReportException(const Component* where, const char* what, const char* message);

  // Objects created while a scene loads wait to awake until the whole scene exists.
  static void BeginLoading();
  static void EndLoading(const std::vector<GameObject*>& created);
  static bool Loading();

  static void QueueDestroy(Object* object);
  static void DestroyNow(GameObject* object);  // used by EndFrame and scene unloads

  static TaskHandle StartTask(Behaviour* owner, Task task);
  static void StopTask(std::uint64_t id);
  static void StopTasksOf(const Behaviour* owner);
  static bool TaskRunning(std::uint64_t id);
  static size_t RunningTaskCount();

  // Sends trigger contacts to the behaviours of `self`.
  static void DispatchTriggerEnter(GameObject& self, Collider2D& other);
  static void DispatchTriggerExit(GameObject& self, Collider2D& other);

  // Bookkeeping called by components and objects.
  static void RegisterBehaviour(Behaviour* b);
  static void UnregisterBehaviour(Behaviour* b);
  static void SuspendTask(Task::Handle h, detail::WaitKind kind, double seconds);

 private:
  static void ResumeRecord(detail::TaskRecord& r);
  static void StopRecord(detail::TaskRecord& r);
  static void DestroyComponentNow(Component* c);
  static void CompactTasks();
};

}  // namespace engine
