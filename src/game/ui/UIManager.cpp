/*
 * Moves views between two places, a stack of open ones and a cache by name. Show takes a live view
 * from the cache or makes one, opens it and puts it at entry 0; Hide takes it off again and either
 * destroys it or leaves it cached. Opening a base view turns off the views down to the previous
 * base, and closing it turns that range back on. Both containers hold Refs, so an entry is tested
 * for a lost object before use.
 */
#include "game/ui/UIManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/resources/Prefab.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/audio/AudioManager.h"
#include "game/objects/ParticleGenerator.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/UIConstants.h"
#include "game/vehicle/KeyBindings.h"

namespace dm::game {

void UIManager::Initialize() { FindUIRoot(); }

Transform* UIManager::FindUIRoot() {
  GameObject* root = GameObject::Find("UIRoot");
  if (root == nullptr) {
    auto prefab = ResourceManager::Instance()->Load<Prefab>("UI/UIRoot", false);
    root = prefab ? Instantiate(*prefab, nullptr) : GameObject::Create("UIRoot");
    if (!prefab) Log::Error("UI/UIRoot template is missing; an empty UI root stands in");
    // Set for both ways of making the root, so that the next GameObject::Find("UIRoot") meets this
    // object instead of making a second one.
    root->SetName("UIRoot");
  }
  _uiRoot = root;
  _uiRootTransform = root->transform();
  return _uiRootTransform;
}

Transform* UIManager::uiRootTransform() {
  // The Ref tells whether the root object still exists; the plain transform pointer cannot, so it
  // is handed out only after this test.
  if (!_uiRoot) FindUIRoot();
  return _uiRootTransform;
}

ViewBase* UIManager::TopView() const {
  for (const auto& ref : _viewStack) {
    // Only entry 0 counts: when its object is gone the answer is null, not the next live view.
    if (ViewBase* v = ref.get()) return v;
    break;
  }
  return nullptr;
}

bool UIManager::IsTopView(const std::string& viewName) const {
  if (_viewStack.empty()) return false;
  ViewBase* top = _viewStack.front().get();
  return top != nullptr && top->viewName() == viewName;
}

ViewBase* UIManager::GetView(const std::string& viewName) const {
  for (const auto& ref : _viewStack) {
    if (ViewBase* v = ref.get(); v != nullptr && v->viewName() == viewName) return v;
  }
  return nullptr;
}

void UIManager::DeactivateDownToBase() {
  for (const auto& ref : _viewStack) {
    ViewBase* v = ref.get();
    if (v == nullptr) continue;
    v->gameObject()->SetActive(false);
    // The walk stops after the first base view. With popup, base A, base B from the top, popup and
    // A are turned off; B went off when A was opened.
    if (v->isBaseView()) break;
  }
}

void UIManager::ReactivateDownToBase() {
  for (const auto& ref : _viewStack) {
    ViewBase* v = ref.get();
    if (v == nullptr) continue;
    v->gameObject()->SetActive(true);
    if (v->isBaseView()) break;
  }
}

ViewBase* UIManager::Show(const std::string& viewName, const Options& options) {
  if (IsTopView(viewName)) {
    Log::Info("UIManager Show() : already exists " + viewName);
    return nullptr;
  }
  ViewBase* view = nullptr;
  // A cached Ref may have lost its object; get() then gives null and a new view is made from the
  // template.
  if (auto it = _cachedViews.find(viewName); it != _cachedViews.end()) view = it->second.get();
  if (view == nullptr) view = ViewBase::Create(viewName);
  if (view == nullptr) {
    Log::Error("UIManager Show() : cannot find the template of " + viewName);
    return nullptr;
  }
  // Must come before the insert below, or the walk would meet the new base view first, turn it off
  // and stop there.
  if (view->isBaseView()) DeactivateDownToBase();
  view->Show(options);
  view->transform()->SetAsLastSibling();
  // The view joins the stack only after its own Show has run, so a Hide by name from inside that
  // call would not find it there.
  _viewStack.insert(_viewStack.begin(), Ref<ViewBase>(view));
  _topViewDepth += view->maxDepth() + UIConstants::DepthOffset;
  return view;
}

void UIManager::Hide(const std::string& viewName, bool isDestory) {
  ViewBase* view = nullptr;
  if (IsTopView(viewName)) {
    view = _viewStack.front().get();
    // Taken off first, so the walk of ReactivateDownToBase starts at the views this one covered.
    _viewStack.erase(_viewStack.begin());
    if (view->isBaseView()) ReactivateDownToBase();
    _topViewDepth -= view->maxDepth() + UIConstants::DepthOffset;
    view->Hide();
  } else {
    view = GetView(viewName);
    // A name that is not on the stack ends here, so isDestory has no effect on a view that is
    // already closed.
    if (view == nullptr) return;
    // Also sweeps out entries whose object is gone, whatever their name was.
    _viewStack.erase(std::remove_if(_viewStack.begin(), _viewStack.end(),
                                    [&](const Ref<ViewBase>& r) {
                                      ViewBase* v = r.get();
                                      return v == nullptr || v->viewName() == viewName;
                                    }),
                     _viewStack.end());
    if (view->isBaseView()) ReactivateDownToBase();
    view->Hide();
  }
  if (isDestory) {
    _cachedViews.erase(viewName);
    dm::Destroy(view->gameObject());
  } else if (!_cachedViews.count(viewName) || !_cachedViews[viewName]) {
    // Reached when the name has no entry or its Ref is empty; a live entry stays, since Show does
    // not remove it on reuse.
    _cachedViews[viewName] = view;
  }
}

ParticleGenerator* UIManager::SetParticleGenerator(Transform* parent, const std::string& particleName,
                                                  ViewBase* viewBase, const Rect& rect) {
  return ParticleGenerator::Create(parent, particleName, viewBase, rect);
}

void UIManager::Cleanse() {
  for (const auto& ref : _viewStack) {
    // Calls the view's own Hide, not UIManager::Hide, so the stack keeps its entries during the
    // loop and no covered view is turned on again.
    if (ViewBase* v = ref.get()) v->Hide();
  }
  for (auto& [name, ref] : _cachedViews) {
    if (ViewBase* v = ref.get()) dm::Destroy(v->gameObject());
  }
  _viewStack.clear();
  _cachedViews.clear();
  _topViewDepth = 0;
}

void UIManager::Update() {
  if (!KeyBindings::Current().Pressed(DriveAction::Back) || _viewStack.empty()) return;
  if (ViewBase* top = _viewStack.front().get()) top->BackKeyAction();
}

void MyUtils::PlayClickAction(Transform* target) {
  if (target == nullptr) return;
  // A second quick press would otherwise begin from a half-grown scale; killing the old tween and
  // resetting to 1 gives each press the same start.
  Tweens::Kill(target);
  target->SetLocalScale({1, 1, 1});
  // Two yoyo loops of 0.05 s: up to 1.05, then back to 1, 0.1 s in all.
  DOScale(target, glm::vec3(1.05f, 1.05f, 1.0f), 0.05f).SetLoops(2, LoopType::Yoyo);
}

void MyUtils::PlayClickSound(const std::string& clip) { AudioManager::Instance()->PlaySFX(clip, 0, 0, false); }

}  // namespace dm::game
