#pragma once
// The runtime: the objects of the loaded scenes, the systems and the frame loop.
//
// One frame, in order:
//   systems' EarlyUpdate (input)  ->  pending Start  ->  fixed steps (scaled time,
//   0.02 s each, at most 0.3333 s per frame: FixedUpdate, then the systems' PhysicsStep)
//   ->  Update  ->  routines  ->  LateUpdate  ->  systems' PostLateUpdate (tweens)
//   ->  end-of-frame destroys  ->  systems' Render.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/RoutineScheduler.h"
#include "engine/core/RuntimeSystem.h"
#include "engine/core/Scene.h"

namespace dm {

class GameObject;
class Component;

// A scene load in progress: `progress` climbs to 0.9 while loading; the scene becomes
// active once it is there and `allowSceneActivation` is true; then isDone.
struct AsyncOperation {
  std::string path;
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
};

class Runtime {
 public:
  Runtime();
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The runtime of this process; there is one at a time.
  static Runtime& Get();
  static Runtime* Current();

  // Runs one frame that took `unscaledDeltaTime` seconds of real time.
  void Tick(float unscaledDeltaTime);
  // Wall seconds the last Tick spent in the systems' Render phase.
  double lastRenderSeconds() const { return lastRenderSeconds_; }
  // Convenience for tests and tools: n frames of a fixed length.
  void RunFrames(int count, float frameSeconds = 1.0f / 60.0f);
  // Runs frames until `done` holds or `maxSeconds` of unscaled time pass; returns done().
  bool RunUntil(const std::function<bool()>& done, float maxSeconds, float frameSeconds = 1.0f / 60.0f);

  template <class T, class... Args> T* AddSystem(Args&&... args);
  template <class T> T* GetSystem() const;

  // Scenes. Scene files are turned into objects by the builder the resources module sets.
  using SceneBuilder = std::function<bool(const std::string& path, Scene& scene)>;
  void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
  // Unloads every non-persistent scene and loads `path` at once.
  Scene* LoadScene(const std::string& path);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& path);
  Scene* activeScene() const { return activeScene_; }
  Scene* persistentScene() const { return scenes_.front().get(); }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }

  // Every component of type T on active objects, first found first.
  template <class T> T* FindObjectOfType() const;
  template <class T> std::vector<T*> FindObjectsOfType() const;
  GameObject* Find(std::string_view nameOrPath) const;

  RoutineScheduler& routines() { return routines_; }

  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  size_t objectCount() const { return objects_.size(); }

 private:
  friend class GameObject;
  friend class Component;
  friend void Destroy(GameObject*);
  friend void Destroy(Component*);
  friend void DestroyImmediate(GameObject*);
  friend void DestroyImmediate(Component*);

  GameObject* NewObject(std::string name);
  void MakeLive(Component* c);
  void MakeDead(Component* c);
  void CompactLive();
  void RunPendingStarts();
  void ScheduleDestroy(GameObject* go);
  void ScheduleDestroy(Component* c);
  void TearDown(GameObject* go);
  void TearDown(Component* c);
  void ProcessDestroys();
  void UpdateSceneLoads();
  void UnloadScene(Scene& scene);
  Scene* CreateScene(const std::string& path);
  void ForEachSystem(const std::function<void(RuntimeSystem&)>& visit);
  void ForEachActiveObject(const std::function<bool(GameObject*)>& visit) const;

  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  std::unordered_map<const GameObject*, std::shared_ptr<GameObject>> objects_;
  std::vector<std::shared_ptr<Object>> graveyard_;
  std::vector<Component*> live_;
  size_t liveHoles_ = 0;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<Ref<GameObject>> pendingDestroyObjects_;
  std::vector<Ref<Component>> pendingDestroyComponents_;
  std::vector<std::unique_ptr<RuntimeSystem>> systems_;
  std::vector<std::shared_ptr<AsyncOperation>> sceneLoads_;
  RoutineScheduler routines_;
  SceneBuilder sceneBuilder_;
  double fixedAccumulator_ = 0.0;
  double lastRenderSeconds_ = 0.0;
  bool quitRequested_ = false;
  bool shuttingDown_ = false;
};

template <class T, class... Args>
T* Runtime::AddSystem(Args&&... args) {
  auto s = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = s.get();
  systems_.push_back(std::move(s));
  return raw;
}

template <class T>
T* Runtime::GetSystem() const {
  for (const auto& s : systems_) {
    if (auto* t = dynamic_cast<T*>(s.get())) return t;
  }
  return nullptr;
}

}  // namespace dm

#include "engine/core/GameObject.h"

namespace dm {

template <class T>
T* Runtime::FindObjectOfType() const {
  T* found = nullptr;
  ForEachActiveObject([&](GameObject* go) {
    found = go->GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> Runtime::FindObjectsOfType() const {
  std::vector<T*> out;
  ForEachActiveObject([&](GameObject* go) {
    for (T* t : go->GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace dm
