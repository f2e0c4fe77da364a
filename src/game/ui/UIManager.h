#pragma once
// Opens views on the one UI root, keeps the open ones in a stack (entry 0 on top), keeps
// closed ones for reuse, and gives the back key to the top view.
#include <map>
#include <string>
#include <vector>

#include "engine/core/MonoSingleton.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"
#include "game/ui/Options.h"
#include "game/ui/ViewBase.h"

namespace dm::game {

class ParticleGenerator;

class UIManager : public MonoSingleton<UIManager> {
 public:
  void Initialize() override;
  void Update() override;

  ViewBase* Show(const std::string& viewName, const Options& options = {});
  template <class T> T* Show(const Options& options = {}) {
    return dynamic_cast<T*>(Show(T::GetViewName(), options));
  }
  void Hide(const std::string& viewName, bool isDestory);
  bool IsTopView(const std::string& viewName) const;
  ViewBase* GetView(const std::string& viewName) const;
  template <class T> T* GetView() const { return dynamic_cast<T*>(GetView(T::GetViewName())); }
  ViewBase* TopView() const;
  void Cleanse();
  // A particle emitter under `parent` that emits "Prefabs/Particle/" + particleName while
  // `viewBase` is the top view (see ParticleGenerator::Create).
  ParticleGenerator* SetParticleGenerator(Transform* parent, const std::string& particleName, ViewBase* viewBase,
                                          const Rect& rect = Rect{});

  Transform* FindUIRoot();
  Transform* uiRootTransform();
  int topViewDepth() const { return _topViewDepth; }
  size_t stackSize() const { return _viewStack.size(); }
  size_t cacheSize() const { return _cachedViews.size(); }

 private:
  void DeactivateDownToBase();
  void ReactivateDownToBase();

  Transform* _uiRootTransform = nullptr;
  Ref<GameObject> _uiRoot;
  std::vector<Ref<ViewBase>> _viewStack;
  std::map<std::string, Ref<ViewBase>> _cachedViews;
  int _topViewDepth = 0;
};

// Button press feedback and click sounds shared by every view.
class MyUtils {
 public:
  static void PlayClickAction(Transform* target);
  static void PlayClickSound(const std::string& clip);
};

}  // namespace dm::game
