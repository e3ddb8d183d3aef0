/*
 * Drives a frame from one process-wide state: the registered behaviours, the task records and the
 * queue of objects waiting to be destroyed. StepFrame fixes the order: starts, fixed steps,
 * Update, tasks, LateUpdate, end-of-frame tasks, then EndFrame. Each behaviour phase walks a copy
 * of the list, so callbacks may register or unregister behaviours meanwhile. A coroutine reports
 * its wait through SuspendTask, and a later task pass resumes it when that wait is over. EndFrame
 * carries out queued destruction first and the pending scene load after it.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"

namespace engine {
namespace {
struct State {
  std::vector<Behaviour*> behaviours;
  std::vector<Behaviour*> snapshot;  // reused every phase: no allocation per frame
  std::vector<std::unique_ptr<detail::TaskRecord>> tasks;
  std::uint64_t nextTaskId = 0;
  // The anchor is kept beside the pointer so EndFrame can see that an object is already gone
  // without touching its memory.
  std::vector<std::pair<Object*, std::shared_ptr<detail::Anchor>>> pendingDestroy;
  std::vector<std::pair<Object*, std::shared_ptr<detail::Anchor>>> destroying;
  int loading = 0;
  // How many ResumeRecord calls are on the stack; records are removed only at zero.
  int taskDepth = 0;
  double fixedAccumulator = 0;
  long fixedFrame = -1;  // the frame the accumulator last grew in
};
State& S() {
  static State s;
  return s;
}

// A behaviour whose moments run now: awake, enabled, active.
bool Live(const Behaviour* b) {
  return !b->IsAlive() ? false : b->IsActiveAndEnabled();
}

// Every caller shares this one vector, so a phase must not be run from inside another phase's
// callback: the inner call would refill the list being walked. Behaviours registered during a walk
// wait for the next snapshot.
std::vector<Behaviour*>& Snapshot() {
  auto& s = S();
  s.snapshot.assign(s.behaviours.begin(), s.behaviours.end());
  return s.snapshot;
}

std::string Describe(const Component* c) {
  if (!c) return "engine";
  std::string type = c->TypeName().empty() ? typeid(*c).name() : c->TypeName();
  return type;
}
}  // namespace

// Builds lines such as "[Engine] Exception in Door.Update on 'Hall/Door': no key"; without a
// component the source reads "engine" and no path is added.
void Runtime::ReportException(const Component* where, const char* what, const char* message) {
  std::string line = "[Engine] Exception in " + Describe(where) + "." + what;
  if (where) line += " on '" + where->gameObject().Path() + "'";
  line += ": ";
  line += message;
  Log::Error(line);
}

void Runtime::Guard(const Component* where, const char* what, const std::function<void()>& fn) {
  Guarded(where, what, fn);
}

void Runtime::RegisterBehaviour(Behaviour* b) {
  S().behaviours.push_back(b);
}

// The snapshot is left alone, so a walk in progress can still meet this pointer; the behaviour's
// memory has to outlast that walk.
void Runtime::UnregisterBehaviour(Behaviour* b) {
  std::erase(S().behaviours, b);
}

void Runtime::RunStarts() {
  for (Behaviour* b : Snapshot()) {
    if (b->_started || !b->_awoken || b->_destroyed || !b->IsActiveAndEnabled()) continue;
    // Set before the call, so a Start that throws is not tried again. A behaviour skipped above
    // keeps the flag clear and gets its Start in a later pass.
    b->_started = true;
    Guarded(b, "Start", [b] { b->Start(); });
  }
}

void Runtime::RunFixedSteps(const std::function<void(float)>& physicsStep) {
  auto& s = S();
  // A clock started afresh (Time::Reset: a new run, or a test's clean start) owes no part of a
  // step from before it, or the same frames would step the physics at other moments.
  if (Time::FrameCount() <= s.fixedFrame) s.fixedAccumulator = 0;
  s.fixedFrame = Time::FrameCount();
  s.fixedAccumulator += Time::DeltaTime();
  const double step = Time::FixedDeltaTime();
  int steps = 0;
  // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 carries over to the next
  // frame. The tolerance lets a sum that rounding left just short of a step still count, which can
  // leave the accumulator slightly below zero.
  while (s.fixedAccumulator + 1e-7 >= step) {
    s.fixedAccumulator -= step;
    // A frame that needs more steps than this is one the physics cannot catch up with anyway.
    if (++steps > kMaxFixedStepsPerFrame) {
      // The count rises before the step runs, so exactly kMaxFixedStepsPerFrame steps are made and
      // the remaining backlog is dropped.
      s.fixedAccumulator = 0;
      break;
    }
    Time::SetInFixedStep(true);
    // A fresh snapshot per step, but behaviours registered during an earlier step have not started
    // yet and stay out until RunStarts reaches them.
    for (Behaviour* b : Snapshot())
      if (b->_started && Live(b)) Guarded(b, "FixedUpdate", [b] { b->FixedUpdate(); });
    if (physicsStep) physicsStep(static_cast<float>(step));
    Time::SetInFixedStep(false);
  }
}

// How far the clock stands between two fixed steps: 0.01 left over from a step of 0.02 gives 0.5.
// The clamp absorbs the small negative remainder the step tolerance allows.
float Runtime::FixedStepFraction() {
  const double f = S().fixedAccumulator / Time::FixedDeltaTime();
  return static_cast<float>(f < 0 ? 0 : f > 1 ? 1 : f);
}

void Runtime::RunUpdate() {
  // Starts run again here so that behaviours created in FixedUpdate can take part in this frame's
  // Update.
  RunStarts();
  for (Behaviour* b : Snapshot())
    if (b->_started && Live(b)) Guarded(b, "Update", [b] { b->Update(); });
}

void Runtime::RunLateUpdate() {
  for (Behaviour* b : Snapshot())
    if (b->_started && Live(b)) Guarded(b, "LateUpdate", [b] { b->LateUpdate(); });
}

// ---- Tasks --------------------------------------------------------------------------------

void detail::SuspendOn(Task::Handle h, WaitKind kind, double seconds) {
  Runtime::SuspendTask(h, kind, seconds);
}

void Runtime::SuspendTask(Task::Handle h, detail::WaitKind kind, double seconds) {
  detail::TaskRecord* r = h.promise().record;
  if (!r) return;
  // The innermost suspended coroutine is the one to resume; the root is kept apart because its
  // completion ends the task.
  r->leaf = h;
  r->wait = kind;
  r->frame = Time::FrameCount();
  double now = kind == detail::WaitKind::RealTime ? Time::UnscaledTime() : Time::GameTime();
  r->until = now + seconds;
}

void Runtime::ResumeRecord(detail::TaskRecord& r) {
  r.running = true;
  // A coroutine that suspends without going through SuspendTask keeps this value, and neither task
  // pass resumes it.
  r.wait = detail::WaitKind::None;
  ++S().taskDepth;
  r.leaf.resume();
  --S().taskDepth;
  r.running = false;
  // A task stopped during its own run is already marked finished, so no error of its is reported.
  if (!r.finished && r.root.done()) {
    if (auto err = r.root.promise().error) {
      try {
        std::rethrow_exception(err);
      } catch (const std::exception& e) {
        ReportException(r.owner, "task", e.what());
      } catch (...) {
        ReportException(r.owner, "task", "unknown exception");
      }
    }
    r.finished = true;
  }
  // Covers both a root that ran to its end and a task stopped while running, whose frame
  // StopRecord had to leave in place.
  if (r.finished && r.root) {
    r.root.destroy();
    r.root = {};
  }
}

TaskHandle Runtime::StartTask(Behaviour* owner, Task task) {
  if (!task.Valid()) return {};
  if (!owner || !owner->IsActiveAndEnabled()) {
    Log::Warning("[Engine] A task cannot start on an inactive or disabled " + Describe(owner) +
                 (owner ? " on '" + owner->gameObject().Path() + "'" : std::string()));
    return {};
  }
  auto& s = S();
  auto rec = std::make_unique<detail::TaskRecord>();
  rec->id = ++s.nextTaskId;
  rec->owner = owner;
  rec->root = task.Release();
  // Must be set before the first resume, since SuspendTask finds the record through the promise.
  rec->root.promise().record = rec.get();
  rec->leaf = rec->root;
  rec->frame = Time::FrameCount();
  // The reference survives growth of the list, because the vector holds pointers and the records
  // themselves do not move.
  detail::TaskRecord& r = *rec;
  s.tasks.push_back(std::move(rec));
  ResumeRecord(r);  // like any routine, it runs at once up to its first wait
  return TaskHandle{r.id};
}

// The record only gets marked here and stays in the list until CompactTasks, so callers can go on
// looping over it.
void Runtime::StopRecord(detail::TaskRecord& r) {
  if (r.finished) return;
  r.finished = true;
  // A task that stops itself is destroyed once it has suspended.
  if (!r.running && r.root) {
    r.root.destroy();
    r.root = {};
  }
}

void Runtime::StopTask(std::uint64_t id) {
  // Ids are incremented before use and begin at 1, so 0 matches no task.
  if (id == 0) return;
  for (auto& r : S().tasks)
    if (r->id == id) StopRecord(*r);
}

void Runtime::StopTasksOf(const Behaviour* owner) {
  for (auto& r : S().tasks)
    if (r->owner == owner) StopRecord(*r);
}

bool Runtime::TaskRunning(std::uint64_t id) {
  for (auto& r : S().tasks)
    if (r->id == id) return !r->finished;
  return false;
}

size_t Runtime::RunningTaskCount() {
  size_t n = 0;
  for (auto& r : S().tasks) n += !r->finished;
  return n;
}

void Runtime::RunTasks() {
  auto& s = S();
  const long frame = Time::FrameCount();
  const size_t n = s.tasks.size();  // tasks started during this pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    detail::TaskRecord& r = *s.tasks[i];
    // A task that began waiting in this frame is passed over: one suspended during Update of frame
    // 7 is first considered in frame 8.
    if (r.finished || r.running || r.frame >= frame) continue;
    bool ready = false;
    switch (r.wait) {
      case detail::WaitKind::Frame:
        ready = true;
        break;
      case detail::WaitKind::GameTime:
        ready = Time::GameTime() + 1e-5 >= r.until;
        break;
      case detail::WaitKind::RealTime:
        ready = Time::UnscaledTime() + 1e-5 >= r.until;
        break;
      case detail::WaitKind::EndOfFrame:
      case detail::WaitKind::None:
        break;
    }
    if (ready) ResumeRecord(r);
  }
  CompactTasks();
}

// There is no frame test here, so a wait begun earlier in this frame ends in it. A task that waits
// for the end of frame again is behind the index and resumes next frame.
void Runtime::RunEndOfFrameTasks() {
  auto& s = S();
  const size_t n = s.tasks.size();
  for (size_t i = 0; i < n; ++i) {
    detail::TaskRecord& r = *s.tasks[i];
    if (!r.finished && !r.running && r.wait == detail::WaitKind::EndOfFrame) ResumeRecord(r);
  }
  CompactTasks();
}

void Runtime::CompactTasks() {
  auto& s = S();
  // Removing records during a resume would free the one in use or shift the indices of the pass
  // that resumed it.
  if (s.taskDepth > 0) return;
  std::erase_if(s.tasks, [](const std::unique_ptr<detail::TaskRecord>& r) { return r->finished; });
}

// ---- Loading, destruction -----------------------------------------------------------------

void Runtime::BeginLoading() {
  ++S().loading;
}

void Runtime::EndLoading(const std::vector<GameObject*>& created) {
  if (--S().loading > 0) return;
  // Activity is tested just before each call, since waking one object may switch off a later one.
  for (GameObject* g : created)
    if (g->IsAlive() && g->ActiveInHierarchy()) g->Activate();
}

bool Runtime::Loading() {
  return S().loading > 0;
}

void Runtime::QueueDestroy(Object* object) {
  S().pendingDestroy.emplace_back(object, object->AnchorHandle());
}

void Runtime::DestroyNow(GameObject* object) {
  if (!object || !object->IsAlive()) return;
  object->_destroying = true;
  if (object->ActiveInHierarchy()) object->Deactivate();
  // Every component of the subtree hears OnDestroy, then the whole subtree is freed at once. An
  // OnDestroy may hang new children or components on the dying tree, even on a part already
  // walked, so the walk repeats until it meets nothing new: whatever is freed below has left
  // the frame's lists.
  for (int round = 0; round < 8; ++round) {
    bool found = false;
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
      GameObject* g = stack.back();
      stack.pop_back();
      g->_destroying = true;
      // Indexed, with the size read again each time, because a callback may add components and
      // reallocate the vector.
      for (size_t i = 0; i < g->_components.size(); ++i) {
        Component* c = g->_components[i].get();
        if (c->_destroyed) continue;
        found = true;
        auto* b = dynamic_cast<Behaviour*>(c);
        if (b && b->_enableCalled) {  // added while the tree was dying
          b->_enableCalled = false;
          StopTasksOf(b);
          Guarded(b, "OnDisable", [b] { b->OnDisable(); });
        }
        // Marked before OnDestroy, so component lookups no longer return it and the next round
        // does not count it as new.
        c->_destroyed = true;
        if (b) {
          StopTasksOf(b);
          if (b->_awoken) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
          UnregisterBehaviour(b);
        }
      }
      // Children are gathered after the callbacks, so those hung on this object by its own
      // handlers are met in the same round.
      for (auto& ch : g->_children) stack.push_back(ch.get());
    }
    if (!found) break;
  }
  std::unique_ptr<GameObject> owned = object->DetachFromOwner();
  owned.reset();
}

void Runtime::DestroyComponentNow(Component* c) {
  if (c->_destroyed) return;
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    if (b->_enableCalled) {
      b->_enableCalled = false;
      Runtime::StopTasksOf(b);
      Runtime::Guarded(b, "OnDisable", [b] { b->OnDisable(); });
    }
    c->_destroyed = true;
    Runtime::StopTasksOf(b);
    if (b->_awoken) Runtime::Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
    Runtime::UnregisterBehaviour(b);
  }
  c->_destroyed = true;
  auto& list = c->gameObject()._components;
  // The list owns the component, so this frees it; c must not be used afterwards.
  std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
}

void Runtime::EndFrame() {
  auto& s = S();
  // Destroying can queue more destruction (an OnDestroy destroying something else).
  for (int round = 0; round < 8 && !s.pendingDestroy.empty(); ++round) {
    // Swapping the batch out lets callbacks queue more without disturbing the loop. An object
    // queued twice is destroyed once, as its destructor clears the anchor the second entry checks.
    s.destroying.swap(s.pendingDestroy);
    s.pendingDestroy.clear();
    for (auto& [obj, anchor] : s.destroying) {
      if (!anchor->alive) continue;
      if (auto* g = dynamic_cast<GameObject*>(obj))
        DestroyNow(g);
      else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponentNow(c);
    }
    s.destroying.clear();
  }
  SceneManager::ProcessPendingLoad();
  CompactTasks();
}

void Runtime::StepFrame(float dt) {
  Time::BeginFrame(dt);
  RunStarts();
  // No physics step is passed, so only the FixedUpdate calls run.
  RunFixedSteps(nullptr);
  RunUpdate();
  RunTasks();
  RunLateUpdate();
  RunEndOfFrameTasks();
  EndFrame();
}

// A handler may free either side at once (a scene loaded from it): the walk stops then.
void Runtime::DispatchTriggerEnter(GameObject& self, Collider2D& other) {
  Ref<GameObject> me(&self);
  Ref<Collider2D> them(&other);
  // The handles are tested before self is read, because self may be gone after a handler.
  // Components added by a handler are reached in the same walk.
  for (size_t i = 0; me && them && i < self._components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(self._components[i].get());
    if (b && Live(b)) Guarded(b, "OnTriggerEnter2D", [b, &other] { b->OnTriggerEnter2D(other); });
  }
}

void Runtime::DispatchTriggerExit(GameObject& self, Collider2D& other) {
  Ref<GameObject> me(&self);
  Ref<Collider2D> them(&other);
  for (size_t i = 0; me && them && i < self._components.size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(self._components[i].get());
    if (b && Live(b)) Guarded(b, "OnTriggerExit2D", [b, &other] { b->OnTriggerExit2D(other); });
  }
}

}  // namespace engine
