/*
 * Creates view objects from templates and runs their show and hide steps for UIManager. Create
 * finds the template, hangs the instance under the UI root and gives it the view name, which
 * UIManager's stack lookups and CanHandle compare later. Show activates the object before calling
 * Initialize, where subclasses do their own setup.
 */
#include "game/ui/ViewBase.h"

#include "engine/json/FieldVisitor.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/ResourceManager.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"

namespace dm::game {

void ViewBase::Awake() {
  if (!_isAwake) {
    _transform = transform();
    _isAwake = true;
  }
}

void ViewBase::Fields(FieldVisitor& v) { v.Field("maxDepth", _maxDepth); }

ViewBase* ViewBase::Create(const std::string& viewName) {
  std::shared_ptr<Prefab> prefab;
  // The first folder with a match wins, so a template in UI/ hides one of the same name in
  // UI/Popup/.
  for (const char* folder : {"UI/", "UI/Popup/", "UI/View/"}) {
    prefab = ResourceManager::Instance()->Load<Prefab>(folder + viewName, false);
    if (prefab) break;
  }
  if (!prefab) return nullptr;
  Transform* root = UIManager::Instance()->uiRootTransform();
  GameObject* go = Instantiate(*prefab, nullptr);
  if (go == nullptr) return nullptr;
  // Keep the template's own layout through the change of parent.
  Transform* t = go->transform();
  const glm::vec3 position = t->localPosition();
  const glm::quat rotation = t->localRotation();
  const glm::vec3 scale = t->localScale();
  RectTransform* rect = go->GetComponent<RectTransform>();
  glm::vec2 anchored{0.0f}, offsetMin{0.0f}, offsetMax{0.0f};
  if (rect != nullptr) {
    anchored = rect->anchoredPosition();
    offsetMin = rect->offsetMin();
    offsetMax = rect->offsetMax();
  }
  t->SetParent(root, false);
  go->SetName(viewName);
  t->SetLocalPosition(position);
  t->SetLocalRotation(rotation);
  t->SetLocalScale(scale);
  if (rect != nullptr) {
    rect->SetAnchoredPosition(anchored);
    rect->SetOffsetMin(offsetMin);
    rect->SetOffsetMax(offsetMax);
  }
  ViewBase* view = go->GetComponent<ViewBase>();
  if (view == nullptr) {
    Log::Error("View template " + viewName + " has no view component");
    dm::Destroy(go);
    return nullptr;
  }
  view->_viewName = viewName;
  return view;
}

void ViewBase::Show(const Options& options) {
  transform()->SetLocalScale({1, 1, 1});
  gameObject()->SetActive(true);
  // UIManager adds this view's share only after Show returns, so the total here covers earlier
  // views: 8 gives offset 11.
  _offsetDepth = UIManager::Instance()->topViewDepth() + UIConstants::DepthOffset;
  Initialize(options);
}

void ViewBase::Hide() {
  if (!IsDestroyed() && gameObject() != nullptr) gameObject()->SetActive(false);
}

// Show runs Initialize before the view is on the stack, so this stays false until UIManager::Show
// has pushed it.
bool ViewBase::CanHandle() const { return UIManager::Instance()->IsTopView(_viewName) && !_lockButton; }

}  // namespace dm::game
