#pragma once
// The base of the game's own play-services screens (the desktop client has none): a panel
// with the signed-in player at the top, a close button, and a list made from the template's
// "grdList/itemTemplate", one item per entry, filled anew every time the screen opens.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Image;
class Text;
}  // namespace dm

namespace dm::game::playservices {

class PlayServicesPopup : public ViewBase {
 public:
  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;

  // The list's items, in entry order (for tests).
  const std::vector<Ref<GameObject>>& items() const { return _items; }
  Button* closeButton() const;

 protected:
  // Fills the list; MakeItem gives each entry its own copy of the template.
  virtual void Fill() = 0;
  GameObject* MakeItem();
  void ClearItems();
  static Text* TextIn(GameObject* item, const char* name);
  static Image* ImageIn(GameObject* item, const char* name);

 private:
  void OnClickClose();
  void Close();

  Ref<Text> _lblPlayer;
  Ref<Text> _lblPlayerId;
  Ref<Image> _imgAvatar;
  Ref<Button> _btnClose;
  Ref<GameObject> _grdList;
  Ref<GameObject> _itemTemplate;
  std::vector<Ref<GameObject>> _items;
};

}  // namespace dm::game::playservices
