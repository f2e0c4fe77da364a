#pragma once
// Runs the routines of all components: once per frame each one whose wait is over is
// resumed where it stopped.
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace dm {

class Component;

struct RoutineEntry {
  Routine::Handle root;
  Ref<Component> owner;
  bool stopped = false;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Runs the routine at once up to its first wait, then keeps it until it ends.
  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(const RoutineHandle& handle);
  void StopAll(const Component* owner);
  // Resumes every routine whose wait is over; drops finished and orphaned ones.
  void Step();
  void Clear();
  size_t Count() const { return entries_.size(); }

  static bool IsEntryRunning(const std::shared_ptr<RoutineEntry>& e);

 private:
  static Routine::Handle Leaf(Routine::Handle root);
  static bool WaitOver(const RoutineWait& wait);
  void Sweep();

  std::vector<std::shared_ptr<RoutineEntry>> entries_;
};

}  // namespace dm
