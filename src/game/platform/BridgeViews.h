#pragma once
// How the bridge reaches the screens it refreshes when platform news arrives (the lobby, the
// result popup, the play-services popup) without depending on each screen's class. A screen
// group binds its methods once when it registers its components, for example
//   BridgeViews::Bind<MainView>("Refresh", &MainView::Refresh);
//   BridgeViews::Set("GameResultPopup", "Refresh_Gold", [](ViewBase& v) { ... });
// and the bridge runs them by view and method name on the open view of that name.
#include <functional>
#include <string>

#include "game/ui/ViewBase.h"

namespace dm::game {

class BridgeViews {
 public:
  using Call = std::function<void(ViewBase& view)>;

  static void Set(const std::string& viewName, const std::string& method, Call call);
  template <class V>
  static void Bind(const std::string& method, void (V::*fn)()) {
    Set(V::GetViewName(), method, [fn](ViewBase& view) {
      if (auto* v = dynamic_cast<V*>(&view)) (v->*fn)();
    });
  }
  static void Clear();

  // True when a view of that name is open (in the view stack).
  static bool Exists(const std::string& viewName);
  // Runs the bound method on the open view. False when the view is not open (the refresh
  // is skipped, as it should be); a view that is open without the binding is logged.
  static bool Run(const std::string& viewName, const std::string& method);
};

}  // namespace dm::game
