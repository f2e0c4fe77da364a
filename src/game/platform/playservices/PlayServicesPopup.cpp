/*
 * Runs the shared life of a play-services screen: find the template's parts, show the player,
 * rebuild the list and close again. Initialize drives it in a fixed order, calling SetChild, then
 * ClearItems, then the subclass's Fill, which gets its rows from MakeItem. The rows are remembered
 * in _items so that the next opening can remove them. Parts of the template are looked up by name
 * and may be missing, so users of those references test for null.
 */
#include "game/platform/playservices/PlayServicesPopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GPGSManager.h"
#include "game/platform/playservices/PlayServicesArt.h"
#include "game/platform/playservices/PlayServicesTexts.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"

namespace dm::game::playservices {

// Null when the item, the named child or its Text is missing, so callers can skip that label with
// a single test.
Text* PlayServicesPopup::TextIn(GameObject* item, const char* name) {
  Transform* t = item != nullptr ? item->transform()->FindDeep(name) : nullptr;
  return t != nullptr ? t->gameObject()->GetComponent<Text>() : nullptr;
}

Image* PlayServicesPopup::ImageIn(GameObject* item, const char* name) {
  Transform* t = item != nullptr ? item->transform()->FindDeep(name) : nullptr;
  return t != nullptr ? t->gameObject()->GetComponent<Image>() : nullptr;
}

Button* PlayServicesPopup::closeButton() const { return _btnClose.get(); }

void PlayServicesPopup::SetChild() {
  GameObject* root = gameObject();
  _lblPlayer = TextIn(root, "lblPlayer");
  _lblPlayerId = TextIn(root, "lblPlayerId");
  _imgAvatar = ImageIn(root, "imgAvatar");
  Transform* list = transform()->FindDeep("grdList");
  _grdList = list != nullptr ? list->gameObject() : nullptr;
  Transform* item = list != nullptr ? list->Find("itemTemplate") : nullptr;
  _itemTemplate = item != nullptr ? item->gameObject() : nullptr;
  if (item == nullptr) Log::Warning(_viewName + ": the template lacks grdList/itemTemplate");
  else item->gameObject()->SetActive(false);

  Transform* close = transform()->FindDeep("btnClose");
  Button* button = close != nullptr ? close->gameObject()->GetComponent<Button>() : nullptr;
  // SetChild runs on every Initialize, and adding the listener again would make one click close
  // the screen twice. Only a button not yet remembered gets a listener.
  if (button != nullptr && _btnClose.get() != button) {
    Ref<PlayServicesPopup> self(this);
    button->onClick.AddListener([self] {
      if (PlayServicesPopup* popup = self.get()) popup->OnClickClose();
    });
  }
  _btnClose = button;
}

// The references have to be found before anything is filled in, and the old rows removed before
// Fill, so that names start at item0 again. The grid is laid out last, once all rows exist.
void PlayServicesPopup::Initialize(const Options& /*options*/) {
  SetChild();
  const PlayerProfile player = GPGSManager::Instance()->LocalPlayer();
  // An empty display name is taken to mean that nobody is signed in.
  if (Text* name = _lblPlayer.get()) name->text = player.displayName.empty() ? Say(words::kNotSignedIn) : player.displayName;
  if (Text* id = _lblPlayerId.get()) id->text = player.playerId;
  if (Image* avatar = _imgAvatar.get()) avatar->SetSprite(Avatar());
  ClearItems();
  Fill();
  if (GameObject* list = _grdList.get()) {
    if (auto* grid = list->GetComponent<GridLayoutGroup>()) grid->SetLayoutNow();
  }
}

// Returns null when the template has no list or no row to copy, which the Fill methods take as the
// signal to stop.
GameObject* PlayServicesPopup::MakeItem() {
  GameObject* original = _itemTemplate.get();
  GameObject* list = _grdList.get();
  if (original == nullptr || list == nullptr) return nullptr;
  GameObject* item = Instantiate(original, list->transform());
  item->SetName("item" + std::to_string(_items.size()));
  // The template was hidden in SetChild, so its copy has to be switched on.
  item->SetActive(true);
  _items.emplace_back(item);
  return item;
}

// Rows are destroyed at once, not later, because Initialize fills and lays out the same list right
// afterwards. A row that is already gone is skipped.
void PlayServicesPopup::ClearItems() {
  for (const Ref<GameObject>& item : _items) {
    if (GameObject* go = item.get()) DestroyImmediate(go);
  }
  _items.clear();
}

// A click is ignored while CanHandle refuses it. The back key goes to Close directly, without this
// test, the animation or the sound.
void PlayServicesPopup::OnClickClose() {
  if (!CanHandle()) return;
  Log::Info("OnClickClose");
  if (Button* button = _btnClose.get()) MyUtils::PlayClickAction(button->transform());
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  Close();
}

void PlayServicesPopup::BackKeyAction() { Close(); }

void PlayServicesPopup::Close() { UIManager::Instance()->Hide(_viewName, false); }

}  // namespace dm::game::playservices
