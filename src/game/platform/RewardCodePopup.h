#pragma once
// The support kit's reward-code popup: the player types a code ("inpCode", a text field
// that takes the letters, digits and dashes of a code, upper case), redeems it
// ("btnRedeem", or Enter in the field) and the kit asks the services server. The answer
// closes the popup and goes to the caller's reply, which credits the gold and shows the
// reward or the failure message; no answer leaves the popup open with a line saying so,
// and redeeming again asks with the same request, so a late payment is never lost. The
// close button, the dim background and the back key close the popup without a reply (an
// answer still on its way is credited all the same).
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "game/platform/SupportKit.h"
#include "game/ui/ViewBase.h"

namespace dm {
class Button;
class Text;
class TextField;
}  // namespace dm

namespace dm::game {

class RewardCodePopup : public ViewBase {
  DM_COMPONENT(RewardCodePopup)

 public:
  static const char* GetViewName() { return "RewardCodePopup"; }
  // What the services server takes as a code.
  static constexpr int kMaxCodeLength = 32;
  static constexpr const char* kCodeCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-";

  void SetChild() override;
  // Options: "catalogue" and "uuid" (text), "reply" (SupportKit::RewardReply).
  void Initialize(const Options& options) override;
  void BackKeyAction() override;

  void OnClickRedeem();
  void OnClickClose();

  TextField* codeField() const;
  Text* statusLabel() const;
  bool waiting() const { return waiting_; }

 private:
  void Redeem();
  void Close();

  Ref<TextField> _inpCode;
  Ref<Button> _btnRedeem;
  Ref<Button> _btnClose;
  Ref<Button> _btnBg;
  Ref<Text> _lblStatus;
  std::string catalogue_;
  std::string uuid_;
  SupportKit::RewardReply reply_;
  bool waiting_ = false;
};

}  // namespace dm::game
