#pragma once
// Frame tasks: routines that run across frames. A behaviour starts one with StartTask and it
// runs at once up to its first wait:
//
//   engine::Task Door::Open(float seconds) {          // parameters by value, never a lambda
//     co_await engine::Seconds{seconds};              // game time
//     co_await engine::RealSeconds{0.2f};             // unscaled time (screens, UI)
//     co_await engine::NextFrame{};
//     co_await Fade(0.5f);                            // a nested task, run to its end
//   }
//
// Tasks resume after every Update and before LateUpdate; EndOfFrame waits resume after drawing.
// Disabling or destroying the owning behaviour stops its tasks; a stopped task never resumes.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Behaviour;

namespace detail {
struct TaskRecord;
}

class Task {
 public:
  struct promise_type {
    detail::TaskRecord* record = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Task get_return_object() { return Task{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto c = h.promise().continuation;
        return c ? c : std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : _h(h) {}
  Task(Task&& o) noexcept : _h(std::exchange(o._h, {})) {}
  Task& operator=(Task&& o) noexcept {
    if (this != &o) {
      if (_h) _h.destroy();
      _h = std::exchange(o._h, {});
    }
    return *this;
  }
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task() {
    if (_h) _h.destroy();
  }

  bool Valid() const { return static_cast<bool>(_h); }
  Handle Release() { return std::exchange(_h, {}); }

  // Awaiting a task runs it as a child of the awaiting one.
  bool await_ready() const noexcept { return !_h || _h.done(); }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept {
    _h.promise().record = parent.promise().record;
    _h.promise().continuation = parent;
    return _h;
  }
  void await_resume() {
    if (_h && _h.promise().error) std::rethrow_exception(_h.promise().error);
  }

 private:
  Handle _h;
};

// Identifies a started task; StopTask takes it.
struct TaskHandle {
  std::uint64_t id = 0;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
};

namespace detail {
enum class WaitKind { None, Frame, GameTime, RealTime, EndOfFrame };
void SuspendOn(Task::Handle h, WaitKind kind, double seconds);
}  // namespace detail

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept { detail::SuspendOn(h, detail::WaitKind::Frame, 0); }
  void await_resume() noexcept {}
};

struct Seconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept {
    detail::SuspendOn(h, detail::WaitKind::GameTime, seconds);
  }
  void await_resume() noexcept {}
};

struct RealSeconds {
  float seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept {
    detail::SuspendOn(h, detail::WaitKind::RealTime, seconds);
  }
  void await_resume() noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Task::Handle h) noexcept {
    detail::SuspendOn(h, detail::WaitKind::EndOfFrame, 0);
  }
  void await_resume() noexcept {}
};

}  // namespace engine
