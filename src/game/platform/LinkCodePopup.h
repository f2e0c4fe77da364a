#pragma once
// Moving the progress to another device, opened from the play-services popup when a
// services server is configured. On the old device the player makes a one-time code
// ("btnMakeCode"; the code shows in "lblCode" and lasts 15 minutes); on the new one they
// type it ("inpLink", eight signs of the code alphabet, upper case) and link ("btnLink",
// or Enter): the new device joins the old one's account and the account's record comes
// back through the saved-game load, which keeps whichever of the two went further.
// "lblStatus" says what is happening and what went wrong. The close button, the dim
// background and the back key close the popup.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Text;
class TextField;
}  // namespace dm

namespace dm::game {

class LinkCodePopup : public ViewBase {
  DM_COMPONENT(LinkCodePopup)

 public:
  static const char* GetViewName() { return "LinkCodePopup"; }
  // The signs of a link code, as the services server makes them (no look-alikes).
  static constexpr const char* kCodeCharacters = "ABCDEFGHJKMNPQRSTUVWXYZ23456789";
  static constexpr int kCodeLength = 8;

  void SetChild() override;
  void Initialize(const Options& options) override;
  void BackKeyAction() override;

  void OnClickMakeCode();
  void OnClickLink();
  void OnClickClose();

  TextField* codeField() const;
  Text* codeLabel() const;
  Text* statusLabel() const;
  bool busy() const { return busy_; }

 private:
  void Link();
  void Close();
  void SetBusy(bool busy);
  void SetStatus(const std::string& status);

  Ref<Button> _btnMakeCode;
  Ref<Text> _lblCode;
  Ref<TextField> _inpLink;
  Ref<Button> _btnLink;
  Ref<Button> _btnClose;
  Ref<Button> _btnBg;
  Ref<Text> _lblStatus;
  bool busy_ = false;
};

}  // namespace dm::game
