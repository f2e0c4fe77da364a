/*
 * Keeps a table of refresh calls keyed by view and method name, and runs them on views that are
 * open. Set fills the table; Run first looks up the open view, then the binding, and hands the
 * view to the call.
 */
#include "game/platform/BridgeViews.h"

#include <map>
#include <utility>

#include "engine/core/Log.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

// Built on first use, so a binding made during static initialisation finds the table ready.
std::map<std::pair<std::string, std::string>, BridgeViews::Call>& Calls() {
  static std::map<std::pair<std::string, std::string>, BridgeViews::Call> calls;
  return calls;
}

}  // namespace

void BridgeViews::Set(const std::string& viewName, const std::string& method, Call call) {
  // A second binding for the same pair replaces the first.
  Calls()[{viewName, method}] = std::move(call);
}

void BridgeViews::Clear() { Calls().clear(); }

bool BridgeViews::Exists(const std::string& viewName) {
  return UIManager::Exists() && UIManager::Instance()->GetView(viewName) != nullptr;
}

bool BridgeViews::Run(const std::string& viewName, const std::string& method) {
  if (!UIManager::Exists()) return false;
  ViewBase* view = UIManager::Instance()->GetView(viewName);
  if (view == nullptr) return false;
  const auto it = Calls().find({viewName, method});
  // An empty function counts as unbound, since calling it would throw.
  if (it == Calls().end() || !it->second) {
    Log::Warning("Bridge: " + viewName + "." + method + " is not bound; refresh skipped");
    return false;
  }
  it->second(*view);
  return true;
}

}  // namespace dm::game
