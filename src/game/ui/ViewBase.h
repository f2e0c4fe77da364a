#pragma once
// The base of every screen and popup. A view lives on the root object of its template
// ("UI/", "UI/Popup/" or "UI/View/" + its class name) and is opened and closed by UIManager.
#include <string>

#include "engine/core/Component.h"
#include "game/ui/Options.h"

namespace dm::game {

class ViewBase : public Component {
 public:
  // Makes a new view object from its template under the UI root; null when none exists.
  static ViewBase* Create(const std::string& viewName);

  virtual void SetChild() {}
  virtual void Initialize(const Options& options) {}
  virtual bool isBaseView() const { return false; }
  virtual void Show(const Options& options);
  virtual void Hide();
  virtual void BackKeyAction() {}

  const std::string& viewName() const { return _viewName; }
  int maxDepth() const { return _maxDepth; }
  int offsetDepth() const { return _offsetDepth; }
  bool lockButton() const { return _lockButton; }
  void SetLockButton(bool locked) { _lockButton = locked; }

  void Awake() override;
  void Fields(FieldVisitor& v) override;

 protected:
  // True when this view may act on a button press: it is the top view and not locked.
  bool CanHandle() const;

  std::string _viewName;
  Transform* _transform = nullptr;
  int _maxDepth = 0;
  int _offsetDepth = 0;
  bool _isAwake = false;
  bool _lockButton = false;
};

}  // namespace dm::game
