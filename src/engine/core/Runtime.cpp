/*
 * Owns the scene objects through shared pointers and advances them one Tick at a time. MakeLive
 * appends a component to live_ and MakeDead blanks its slot; the phases walk that list by index,
 * so callbacks may change it midway. Queued destroys are resolved by ProcessDestroys, and what
 * TearDown removes waits in graveyard_ until that pass ends. Scene changes go through the same
 * TearDown, while lookups by type or bare name share one walk over the active objects.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace dm {
namespace {
Runtime* g_current = nullptr;
}

Runtime::Runtime() {
  assert(g_current == nullptr && "Only one Runtime may exist at a time");
  g_current = this;
  Time::State() = TimeState{};
  // The persistent scene must stay at index 0: persistentScene() returns the front, and LoadScene
  // unloads from index 1 on.
  scenes_.push_back(std::make_unique<Scene>("DontDestroyOnLoad", true));
  activeScene_ = CreateScene("Untitled");
}

Runtime::~Runtime() {
  shuttingDown_ = true;
  // Quit callbacks run before any scene is torn down, so components can still reach each other.
  for (const auto& [raw, go] : objects_) {
    for (const auto& c : go->components_) {
      if (c->awoken_ && !c->IsDestroyed()) c->OnApplicationQuit();
    }
  }
  routines_.Clear();
  // Reverse order takes the persistent scene last. The systems must still exist here, because
  // UnloadScene notifies them.
  for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it) UnloadScene(**it);
  graveyard_.clear();
  objects_.clear();
  systems_.clear();
  if (g_current == this) g_current = nullptr;
}

Runtime& Runtime::Get() {
  assert(g_current != nullptr && "No Runtime exists: create one before using scene objects");
  return *g_current;
}

Runtime* Runtime::Current() { return g_current; }

Scene* Runtime::CreateScene(const std::string& path) {
  scenes_.push_back(std::make_unique<Scene>(path));
  return scenes_.back().get();
}

GameObject* Runtime::NewObject(std::string name) {
  auto go = std::make_shared<GameObject>(std::move(name));
  GameObject* raw = go.get();
  objects_.emplace(raw, std::move(go));
  raw->scene_ = activeScene_;
  activeScene_->roots_.push_back(raw);
  return raw;
}

// The stored index lets MakeDead find the slot without a search. A component that has already
// started is not queued again when it is re-enabled.
void Runtime::MakeLive(Component* c) {
  c->live_ = true;
  c->liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(c);
  if (!c->started_) pendingStart_.emplace_back(c);
}

void Runtime::MakeDead(Component* c) {
  if (c->liveIndex_ >= 0 && c->liveIndex_ < static_cast<int>(live_.size()) && live_[c->liveIndex_] == c) {
    // Leaves a hole instead of erasing, so a loop walking live_ neither skips nor repeats a
    // component.
    live_[c->liveIndex_] = nullptr;
    ++liveHoles_;
  }
  c->live_ = false;
  c->liveIndex_ = -1;
}

// Moves survivors down in order: [A, null, B] becomes [A, B] and B's index goes from 2 to 1. Call
// it only between walks, since it shifts positions.
void Runtime::CompactLive() {
  if (liveHoles_ == 0) return;
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    if (live_[r] == nullptr) continue;
    live_[w] = live_[r];
    live_[w]->liveIndex_ = static_cast<int>(w);
    ++w;
  }
  live_.resize(w);
  liveHoles_ = 0;
}

void Runtime::RunPendingStarts() {
  // Start may enable more components; they start in the same pass.
  for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
    std::vector<Ref<Component>> batch;
    // Start may append to pendingStart_, so the loop works on a swapped-out batch. After 64 rounds
    // the remainder waits for the next call.
    batch.swap(pendingStart_);
    for (const auto& ref : batch) {
      Component* c = ref.get();
      // A component disabled before its Start is dropped here and queued again by MakeLive. One
      // queued twice starts once.
      if (c == nullptr || c->started_ || !c->live_) continue;
      c->started_ = true;
      c->Start();
    }
  }
}

void Runtime::Tick(float unscaledDeltaTime) {
  TimeState& t = Time::State();
  const float dt = std::max(0.0f, unscaledDeltaTime);
  t.frameCount += 1;
  t.unscaledDeltaTime = dt;
  t.unscaledTime += dt;
  t.realtime += dt;
  // The cap applies before scaling and only to game time; unscaled time takes the full frame. At
  // time scale 0.5, a 0.02 s frame adds 0.01 s.
  t.deltaTime = t.gameTimeHeld ? 0.0f : std::min(dt, t.maximumDeltaTime) * t.timeScale;
  t.time += t.deltaTime;

  // Runs before the pending starts, so components of a newly activated scene can start in this
  // same frame.
  UpdateSceneLoads();
  ForEachSystem([](RuntimeSystem& s) { s.EarlyUpdate(); });
  RunPendingStarts();

  // The remainder carries over: with a 0.02 s step, 0.05 s of game time runs two steps and leaves
  // 0.01 s.
  fixedAccumulator_ += t.deltaTime;
  // Guard against float drift leaving a step a hair short.
  while (fixedAccumulator_ + 1e-7 >= t.fixedDeltaTime) {
    fixedAccumulator_ -= t.fixedDeltaTime;
    t.fixedTime += t.fixedDeltaTime;
    t.inFixedStep = true;
    CompactLive();
    // The count is fixed up front, so components enabled during the walk wait for a later one.
    // Slots are read afresh each time because they may be blanked or the vector may reallocate.
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (c != nullptr && c->started_) c->FixedUpdate();
    }
    ForEachSystem([&](RuntimeSystem& s) { s.PhysicsStep(t.fixedDeltaTime); });
    t.inFixedStep = false;
  }

  // Catches components enabled during the fixed steps, so their Start comes before their first
  // Update.
  RunPendingStarts();
  CompactLive();
  {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (c != nullptr && c->started_) c->Update();
    }
  }
  routines_.Step();
  {
    const size_t n = live_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = live_[i];
      if (c != nullptr && c->started_) c->LateUpdate();
    }
  }
  ForEachSystem([](RuntimeSystem& s) { s.PostLateUpdate(); });
  ProcessDestroys();
  const auto renderStart = std::chrono::steady_clock::now();
  ForEachSystem([](RuntimeSystem& s) { s.Render(); });
  lastRenderSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - renderStart).count();
}

// A system may add another while it runs (a sound played from a pointer event adds the
// mixer); iterate by index so the list can grow, the newcomer joining in from its next phase.
void Runtime::ForEachSystem(const std::function<void(RuntimeSystem&)>& visit) {
  const size_t count = systems_.size();
  for (size_t i = 0; i < count && i < systems_.size(); ++i) visit(*systems_[i]);
}

void Runtime::RunFrames(int count, float frameSeconds) {
  for (int i = 0; i < count && !quitRequested_; ++i) Tick(frameSeconds);
}

// A condition that already holds runs no frame. With maxSeconds 1 and frames of 0.25 s, at most
// four run. Frame length must be positive, or the time limit is never reached.
bool Runtime::RunUntil(const std::function<bool()>& done, float maxSeconds, float frameSeconds) {
  double elapsed = 0.0;
  while (!done()) {
    if (elapsed >= maxSeconds || quitRequested_) return done();
    Tick(frameSeconds);
    elapsed += frameSeconds;
  }
  return true;
}

void Runtime::ScheduleDestroy(GameObject* go) {
  if (go->IsDestroyed()) return;
  // Queued as a Ref, which turns null once the target is torn down, so scheduling it twice is
  // harmless.
  pendingDestroyObjects_.emplace_back(go);
}

void Runtime::ScheduleDestroy(Component* c) {
  if (c->IsDestroyed()) return;
  pendingDestroyComponents_.emplace_back(c);
}

void Runtime::ProcessDestroys() {
  // OnDestroy may schedule more; keep going until the frame is clean.
  for (int guard = 0; guard < 16; ++guard) {
    if (pendingDestroyObjects_.empty() && pendingDestroyComponents_.empty()) break;
    std::vector<Ref<Component>> comps;
    comps.swap(pendingDestroyComponents_);
    for (auto& ref : comps) {
      if (Component* c = ref.get()) TearDown(c);
    }
    std::vector<Ref<GameObject>> objs;
    objs.swap(pendingDestroyObjects_);
    for (auto& ref : objs) {
      if (GameObject* go = ref.get()) TearDown(go);
    }
  }
  // Memory is released only here, so pointers held by callbacks during the teardown stay valid
  // until the pass ends.
  graveyard_.clear();
}

void Runtime::TearDown(Component* c) {
  if (c->IsDestroyed()) return;
  GameObject* go = c->gameObject_;
  if (c->live_) {
    MakeDead(c);
    c->OnDisable();
  }
  routines_.StopAll(c);
  // OnDestroy is skipped for a component that never awoke. The destroyed mark comes afterwards, so
  // Refs to the component still resolve inside its OnDestroy.
  if (c->awoken_) c->OnDestroy();
  c->MarkDestroyed();
  auto& list = go->components_;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it != list.end()) {
    graveyard_.push_back(*it);
    list.erase(it);
  }
}

void Runtime::TearDown(GameObject* go) {
  if (go->IsDestroyed()) return;
  if (go->activeInHierarchy() && go->activeSelf()) go->DeactivateTree();
  // Children first, so a parent's OnDestroy still sees a consistent object.
  const auto children = go->transform_.children();
  for (Transform* child : children) TearDown(child->gameObject());
  // Iterates a copy, because tearing down a component erases it from components_.
  const auto comps = go->components_;
  for (const auto& c : comps) TearDown(c.get());
  go->MarkDestroyed();
  if (go->transform_.parent() == nullptr) {
    go->LeaveRootList();
  } else {
    go->transform_.DetachFromParent();
  }
  auto it = objects_.find(go);
  if (it != objects_.end()) {
    graveyard_.push_back(it->second);
    objects_.erase(it);
  }
}

void Runtime::UnloadScene(Scene& scene) {
  ForEachSystem([&](RuntimeSystem& s) { s.OnSceneUnloading(scene); });
  // Copied because each root's teardown removes it from the scene's list. Systems were notified
  // first, while the objects still existed.
  const auto roots = scene.roots_;
  for (GameObject* go : roots) TearDown(go);
  scene.roots_.clear();
}

Scene* Runtime::LoadScene(const std::string& path) {
  // Unload every scene but the persistent one.
  for (size_t i = 1; i < scenes_.size(); ++i) UnloadScene(*scenes_[i]);
  scenes_.erase(scenes_.begin() + 1, scenes_.end());
  activeScene_ = CreateScene(path);
  // A missing or failing builder is logged, and the caller still gets a non-null active scene.
  if (!sceneBuilder_ || !sceneBuilder_(path, *activeScene_)) {
    Log::Error("Scene \"" + path + "\" could not be loaded; an empty scene stands in");
  }
  return activeScene_;
}

// Only queues the request; UpdateSceneLoads does the work. The caller shares the operation, so it
// can hold back activation or poll isDone.
std::shared_ptr<AsyncOperation> Runtime::LoadSceneAsync(const std::string& path) {
  auto op = std::make_shared<AsyncOperation>();
  op->path = path;
  sceneLoads_.push_back(op);
  return op;
}

// A background load takes a few frames, reporting progress up to 0.9; it completes on the
// first frame at which activation is allowed.
void Runtime::UpdateSceneLoads() {
  if (sceneLoads_.empty()) return;
  // Only the front load advances, so one held back blocks those behind it. Progress reads 0.3,
  // 0.6, 0.9 over three frames, and the scene loads on the fourth at the earliest.
  auto op = sceneLoads_.front();
  if (op->progress < 0.9f) {
    op->progress = std::min(0.9f, op->progress + 0.3f);
    return;
  }
  if (!op->allowSceneActivation) return;
  sceneLoads_.erase(sceneLoads_.begin());
  LoadScene(op->path);
  op->progress = 1.0f;
  op->isDone = true;
}

void Runtime::ForEachActiveObject(const std::function<bool(GameObject*)>& visit) const {
  std::function<bool(GameObject*)> walk = [&](GameObject* go) {
    // Returning true skips an inactive subtree but continues with its siblings; false from visit
    // ends the whole walk.
    if (!go->activeSelf() || go->IsDestroyed()) return true;
    if (!visit(go)) return false;
    for (Transform* c : go->transform()->children()) {
      if (!walk(c->gameObject())) return false;
    }
    return true;
  };
  // Scenes in load order, the persistent one last.
  for (size_t i = 1; i <= scenes_.size(); ++i) {
    // With three scenes the indices run 1, 2, 0. Lists are walked in place, so visit must not add
    // or remove objects.
    const Scene& s = *scenes_[i % scenes_.size()];
    for (GameObject* root : s.roots_) {
      if (!walk(root)) return;
    }
  }
}

GameObject* Runtime::Find(std::string_view nameOrPath) const {
  const size_t slash = nameOrPath.find('/');
  if (slash != std::string_view::npos) {
    // "A/B/C" looks for an active root "A", then "B/C" below it. If that fails, later roots with
    // the same name are tried.
    const std::string_view rootName = nameOrPath.substr(0, slash);
    GameObject* found = nullptr;
    for (const auto& s : scenes_) {
      for (GameObject* root : s->roots_) {
        if (root->name() != rootName || !root->activeSelf()) continue;
        Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
        if (t != nullptr && t->gameObject()->activeInHierarchy()) return t->gameObject();
      }
    }
    return found;
  }
  GameObject* found = nullptr;
  // Parents are visited before their children, and the first active match ends the walk.
  ForEachActiveObject([&](GameObject* go) {
    if (go->name() == nameOrPath) found = go;
    return found == nullptr;
  });
  return found;
}

}  // namespace dm
