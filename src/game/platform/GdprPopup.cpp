/*
 * Shows the stored consent again as a popup of two pages, one visible at a time. SetChild finds
 * the pages and connects their buttons through Bind, whose listener does the shared click work
 * before calling the handler. The handlers pass the answer to GdprManager and then hide the popup
 * or quit.
 */
#include "game/platform/GdprPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/ui/Button.h"
#include "game/platform/GdprManager.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"

namespace dm::game {

void GdprPopup::SetChild() {
  Transform* root = transform();
  Transform* first = root->FindDeep("firstPage");
  Transform* second = root->FindDeep("secondPage");
  _firstPage = first != nullptr ? first->gameObject() : nullptr;
  _secondPage = second != nullptr ? second->gameObject() : nullptr;
  // One warning covers a missing page; Bind then stays silent for that page's buttons.
  if (first == nullptr || second == nullptr) Log::Warning("GdprPopup: the template lacks firstPage or secondPage");
  Bind(first, "btnAgree", &GdprPopup::setAgree, "OnClickAgree");
  Bind(first, "btnMore", &GdprPopup::viewSeconePage, "OnClickMore");
  Bind(second, "btnAgree", &GdprPopup::setAgree, "OnClickAgree");
  Bind(second, "btnDisagree", &GdprPopup::setDisagree, "OnClickDisagree");
  Bind(second, "btnDetail", &GdprPopup::viewDetail, "OnClickDetail");
}

void GdprPopup::Bind(Transform* page, const char* name, void (GdprPopup::*handler)(), const char* logLine) {
  // The search stays inside the given page because both pages have a "btnAgree".
  Transform* t = page != nullptr ? page->FindDeep(name) : nullptr;
  Button* button = t != nullptr ? t->gameObject()->GetComponent<Button>() : nullptr;
  if (button == nullptr) {
    if (page != nullptr) Log::Warning(std::string("GdprPopup: no button ") + name + " in " + page->gameObject()->name());
    return;
  }
  button->onClick.RemoveAllListeners();  // SetChild runs again when the popup is reused
  Ref<GdprPopup> self(this);
  Ref<Button> pressed(button);
  button->onClick.AddListener([self, pressed, handler, logLine] {
    GdprPopup* popup = self.get();
    // Checked at press time, since the popup may be gone or not accepting input by then.
    if (popup == nullptr || !popup->CanHandle()) return;
    if (Button* b = pressed.get()) MyUtils::PlayClickAction(b->transform());
    MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
    Log::Info(logLine);
    (popup->*handler)();
  });
}

void GdprPopup::Initialize(const Options& /*options*/) {
  // The pages must be found first, or ShowFirstPage has nothing to switch.
  SetChild();
  ShowFirstPage();
}

// A popup left on its second page opens on the first again.
void GdprPopup::OnEnable() { ShowFirstPage(); }

void GdprPopup::ShowFirstPage() {
  if (GameObject* first = _firstPage.get()) first->SetActive(true);
  if (GameObject* second = _secondPage.get()) second->SetActive(false);
}

void GdprPopup::setAgree() {
  GdprManager::Instance()->setAgree();
  UIManager::Instance()->Hide(GetViewName(), false);
}

void GdprPopup::setDisagree() {
  // The refusal is stored before quitting, and setDisAgree leaves the check switched on for the
  // next start.
  GdprManager::Instance()->setDisAgree();
  Application::Quit();
}

void GdprPopup::viewDetail() { GdprManager::Instance()->goDetailView(); }

void GdprPopup::viewSeconePage() {
  if (GameObject* first = _firstPage.get()) first->SetActive(false);
  if (GameObject* second = _secondPage.get()) second->SetActive(true);
}

void GdprPopup::BackKeyAction() { UIManager::Instance()->Hide(GetViewName(), false); }

bool GdprPopup::firstPageShown() const {
  const GameObject* first = _firstPage.get();
  // A page the template lacks counts as not shown.
  return first != nullptr && first->activeSelf();
}

bool GdprPopup::secondPageShown() const {
  const GameObject* second = _secondPage.get();
  return second != nullptr && second->activeSelf();
}

}  // namespace dm::game
