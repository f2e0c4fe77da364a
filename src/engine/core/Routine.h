#pragma once
// Routines: C++20 coroutines owned by a component and resumed once per frame after
// Update. Inside one:
//   co_await WaitForSeconds(1.0f);          // game time: stands still at time scale 0
//   co_await WaitForSecondsRealtime(0.4f);  // unscaled time
//   co_await NextFrame();
//   co_await WaitUntil([&] { return done; });
//   co_await OtherRoutine();                // runs it to its end first
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace dm {

struct RoutineEntry;

enum class WaitKind { None, NextFrame, GameTime, RealTime, Until };

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  int setOnFrame = 0;
  std::function<bool()> predicate;
};

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    RoutineWait wait;
    Handle child;                   // the routine this one awaits
    std::coroutine_handle<> parent; // resumed when this one finishes

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Resumer {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept {
          auto p = h.promise().parent;
          if (p) return p;
          return std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Resumer{};
    }
    void return_void() {}
    void unhandled_exception();
  };

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child: the awaiting routine resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept {
    awaiting_ = awaiting;
    handle_.promise().parent = awaiting;
    awaiting.promise().child = handle_;
    awaiting.promise().wait = RoutineWait{};
    return handle_;
  }
  void await_resume() noexcept {
    if (awaiting_) awaiting_.promise().child = {};
  }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
  Handle awaiting_;
};

// Base of the wait awaitables: records the wait in the suspended routine's promise.
struct RoutineWaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

RoutineWaitAwaiter WaitForSeconds(float seconds);
RoutineWaitAwaiter WaitForSecondsRealtime(float seconds);
RoutineWaitAwaiter NextFrame();
RoutineWaitAwaiter WaitUntil(std::function<bool()> predicate);
RoutineWaitAwaiter WaitWhile(std::function<bool()> predicate);

// A started routine; lets its starter stop it or ask whether it still runs.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  bool IsRunning() const;
  bool operator==(const RoutineHandle& o) const { return entry_.lock() == o.entry_.lock(); }

 private:
  friend class RoutineScheduler;
  std::weak_ptr<RoutineEntry> entry_;
};

}  // namespace dm
