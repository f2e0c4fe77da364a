/*
 * Runs coroutines in steps: a wait function builds an awaiter, co_await copies its wait into the
 * suspended routine's promise, and Step later checks that wait and resumes the routine. When
 * routines await each other, the innermost unfinished one holds the wait that counts. Stopping
 * just sets a flag; Sweep destroys the frames, at the end of Step or from Clear.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace dm {

// After this returns the routine goes on to its final suspend, so a parent awaiting it resumes as
// if it had ended normally.
void Routine::promise_type::unhandled_exception() {
  Log::Error("A routine stopped on an unexpected exception");
}

void RoutineWaitAwaiter::await_suspend(Routine::Handle h) {
  wait.setOnFrame = Time::frameCount();
  h.promise().wait = wait;
}

RoutineWaitAwaiter WaitForSeconds(float seconds) {
  RoutineWaitAwaiter a;
  a.wait.kind = WaitKind::GameTime;
  // The deadline is fixed when the awaiter is created, not when it is awaited.
  a.wait.until = Time::timeAsDouble() + seconds;
  return a;
}

RoutineWaitAwaiter WaitForSecondsRealtime(float seconds) {
  RoutineWaitAwaiter a;
  a.wait.kind = WaitKind::RealTime;
  a.wait.until = Time::realtimeSinceStartup() + seconds;
  return a;
}

RoutineWaitAwaiter NextFrame() {
  RoutineWaitAwaiter a;
  a.wait.kind = WaitKind::NextFrame;
  return a;
}

RoutineWaitAwaiter WaitUntil(std::function<bool()> predicate) {
  RoutineWaitAwaiter a;
  a.wait.kind = WaitKind::Until;
  a.wait.predicate = std::move(predicate);
  return a;
}

RoutineWaitAwaiter WaitWhile(std::function<bool()> predicate) {
  return WaitUntil([p = std::move(predicate)] { return !p(); });
}

bool RoutineHandle::IsRunning() const { return RoutineScheduler::IsEntryRunning(entry_.lock()); }

bool RoutineScheduler::IsEntryRunning(const std::shared_ptr<RoutineEntry>& e) {
  return e && !e->stopped && e->root && !e->root.done();
}

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  RoutineHandle handle;
  if (!routine.valid()) return handle;
  auto entry = std::make_shared<RoutineEntry>();
  entry->root = routine.Release();
  entry->owner = owner;
  entries_.push_back(entry);
  handle.entry_ = entry;
  // The entry is already listed here, so a StopAll made by the routine's first stretch reaches it
  // too.
  entry->root.resume();
  return handle;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  // The frame can't be destroyed here, as a routine may be stopping itself while it runs.
  if (auto e = handle.entry_.lock()) e->stopped = true;
}

void RoutineScheduler::StopAll(const Component* owner) {
  for (auto& e : entries_) {
    // Entries whose owner is already gone are stopped along with the requested ones.
    if (e->owner.get() == owner || e->owner.get() == nullptr) e->stopped = true;
  }
}

Routine::Handle RoutineScheduler::Leaf(Routine::Handle root) {
  Routine::Handle h = root;
  while (h.promise().child && !h.promise().child.done()) h = h.promise().child;
  return h;
}

bool RoutineScheduler::WaitOver(const RoutineWait& w) {
  // A wait never ends in the frame that set it: one set in frame 10 ends in frame 11 at the
  // earliest, even for zero seconds.
  if (w.kind != WaitKind::None && w.setOnFrame >= Time::frameCount()) return false;
  switch (w.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::GameTime: return Time::timeAsDouble() >= w.until;
    case WaitKind::RealTime: return Time::realtimeSinceStartup() >= w.until;
    case WaitKind::Until: return !w.predicate || w.predicate();
  }
  return true;
}

void RoutineScheduler::Step() {
  // Routines started while stepping wait for the next frame.
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    // The copy keeps the entry valid if the resumed routine starts another and the vector
    // reallocates.
    std::shared_ptr<RoutineEntry> e = entries_[i];
    if (e->stopped || e->root.done()) continue;
    Component* owner = e->owner.get();
    if (owner == nullptr || !owner->gameObject()->activeInHierarchy()) {
      // An inactive owner ends its routines for good; reactivating it does not resume them.
      e->stopped = true;
      continue;
    }
    Routine::Handle leaf = Leaf(e->root);
    if (!WaitOver(leaf.promise().wait)) continue;
    // Clear the old wait before resuming, since the routine may store its next one during the
    // call.
    leaf.promise().wait = RoutineWait{};
    leaf.resume();
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  auto finished = [](const std::shared_ptr<RoutineEntry>& e) { return e->stopped || e->root.done(); };
  std::vector<std::shared_ptr<RoutineEntry>> dead;
  for (auto& e : entries_) {
    if (finished(e)) dead.push_back(e);
  }
  // The list is settled before any frame is destroyed, so destructors that reach the scheduler
  // don't disturb a loop over it.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), finished), entries_.end());
  // Destroying a frame runs its locals' destructors, which may stop other routines.
  for (auto& e : dead) {
    if (e->root) e->root.destroy();
    e->root = {};
    e->stopped = true;
  }
}

void RoutineScheduler::Clear() {
  for (auto& e : entries_) e->stopped = true;
  Sweep();
}

}  // namespace dm

