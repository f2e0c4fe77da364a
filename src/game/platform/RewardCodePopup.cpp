/*
 * Takes a typed reward code, has SupportKit ask the server about it and passes the answer to the
 * caller's reply. Initialize reads the catalogue number, the uuid and the reply from the options;
 * Redeem sends them with the code. waiting_ is set from the request until its answer and blocks a
 * second redeem. The answer callback keeps its own copy of the reply, so the reward arrives even
 * when the popup was closed or destroyed meanwhile.
 */
#include "game/platform/RewardCodePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/platform/playservices/PlayServicesTexts.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"

namespace dm::game {

namespace {

constexpr playservices::Caption kChecking{"Checking the code...", "코드 확인 중...", "コードを確認中..."};
constexpr playservices::Caption kNoAnswer{"No answer from the server. Try again.",
                                          "서버 응답이 없습니다. 다시 시도해 주세요.",
                                          "サーバーから応答がありません。もう一度お試しください。"};

// Logs and returns null when the object or its component is absent; the code below checks before
// using a widget.
template <class T>
T* FindIn(Transform* root, const std::string& name) {
  Transform* t = root->FindDeep(name);
  T* found = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  if (found == nullptr) Log::Warning("RewardCodePopup: the template lacks " + name);
  return found;
}

}  // namespace

TextField* RewardCodePopup::codeField() const { return _inpCode.get(); }
Text* RewardCodePopup::statusLabel() const { return _lblStatus.get(); }

void RewardCodePopup::SetChild() {
  Transform* root = transform();
  _inpCode = FindIn<TextField>(root, "inpCode");
  _btnRedeem = FindIn<Button>(root, "btnRedeem");
  _btnClose = FindIn<Button>(root, "btnClose");
  _btnBg = FindIn<Button>(root, "imgDim");
  _lblStatus = FindIn<Text>(root, "lblStatus");
  Ref<RewardCodePopup> self(this);
  if (TextField* field = _inpCode.get()) {
    field->characterLimit = kMaxCodeLength;
    field->allowedCharacters = kCodeCharacters;
    field->upperCase = true;
    // Enter takes the same path as the button, so the checks in OnClickRedeem cover both.
    field->onSubmit.SetListener([self](const std::string&) {
      if (RewardCodePopup* p = self.get()) p->OnClickRedeem();
    });
  }
  if (Button* redeem = _btnRedeem.get()) {
    redeem->onClick.SetListener([self] {
      if (RewardCodePopup* p = self.get()) p->OnClickRedeem();
    });
  }
  // The close button and the dim background share one handler; either may be absent from the
  // template.
  for (Button* close : {_btnClose.get(), _btnBg.get()}) {
    if (close == nullptr) continue;
    close->onClick.SetListener([self] {
      if (RewardCodePopup* p = self.get()) p->OnClickClose();
    });
  }
}

void RewardCodePopup::Initialize(const Options& options) {
  SetChild();
  // The keys and value types must match those that SupportKit::ShowRewardCode puts into the
  // options.
  catalogue_ = options.Get<std::string>("catalogue");
  uuid_ = options.Get<std::string>("uuid");
  reply_ = options.Get<SupportKit::RewardReply>("reply");
  waiting_ = false;
  if (Text* status = _lblStatus.get()) status->text.clear();
  if (Button* redeem = _btnRedeem.get()) redeem->SetInteractable(true);
  if (TextField* field = _inpCode.get()) {
    field->SetTextWithoutNotify("");
    field->Focus();  // a phone puts its keyboard up at once
  }
}

void RewardCodePopup::OnClickRedeem() {
  if (!CanHandle() || waiting_) return;
  if (Button* redeem = _btnRedeem.get()) MyUtils::PlayClickAction(redeem->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Log::Info("OnClickRedeem");
  Redeem();
}

// The length is not checked here: an empty text is sent too, and SupportKit::RewardUrl then leaves
// the code out of the address.
void RewardCodePopup::Redeem() {
  TextField* field = _inpCode.get();
  const std::string code = field != nullptr ? field->text() : std::string();
  if (field != nullptr) field->Unfocus();
  // Set before the request, because SupportKit answers at once, inside the call, when no server is
  // set; setting it afterwards would leave the popup waiting for good.
  waiting_ = true;
  if (Text* status = _lblStatus.get()) status->text = playservices::Say(kChecking);
  if (Button* redeem = _btnRedeem.get()) redeem->SetInteractable(false);
  Ref<RewardCodePopup> self(this);
  // Copied out of the popup, so the callback needs no member of it to deliver the answer.
  SupportKit::RewardReply reply = reply_;
  // SupportKit uses the button object only to name it in the log.
  SupportKit::RequestRewardCode(GameObject::Find("btnRedeem"), catalogue_, uuid_, code,
                                [self, reply](const std::optional<std::string>& answer) {
                                  RewardCodePopup* popup = self.get();
                                  // The object can outlive its time on screen, so the UI manager
                                  // is asked whether this very popup is the open view. A late
                                  // answer then neither writes a status nor hides a view that is
                                  // already closed.
                                  const bool open = popup != nullptr && UIManager::Instance()->GetView(GetViewName()) == popup;
                                  if (popup != nullptr) {
                                    popup->waiting_ = false;
                                    if (Button* redeem = popup->_btnRedeem.get()) redeem->SetInteractable(true);
                                  }
                                  // The caller's reply is not called without an answer, so the
                                  // player can redeem again from the open popup.
                                  if (!answer) {
                                    if (open) {
                                      if (Text* status = popup->_lblStatus.get()) status->text = playservices::Say(kNoAnswer);
                                    }
                                    return;
                                  }
                                  // Closed before the reply runs, so what the reply shows does not
                                  // compete with this popup. This callback can run twice for one
                                  // redeem, when SupportKit first settles an earlier request; the
                                  // second run finds the popup closed and only replies.
                                  if (open) popup->Close();
                                  // Credited whether or not the player is still looking.
                                  if (reply) reply(answer);
                                });
}

// Closing is allowed while waiting_ is set; the request goes on and its answer still reaches the
// reply.
void RewardCodePopup::OnClickClose() {
  if (!CanHandle()) return;
  Log::Info("OnClickClose");
  if (Button* close = _btnClose.get()) MyUtils::PlayClickAction(close->transform());
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  Close();
}

void RewardCodePopup::BackKeyAction() {
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  Close();
}

void RewardCodePopup::Close() {
  if (TextField* field = _inpCode.get()) field->Unfocus();
  UIManager::Instance()->Hide(GetViewName(), false);
}

}  // namespace dm::game
