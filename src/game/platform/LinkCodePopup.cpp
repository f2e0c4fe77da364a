/*
 * Runs a popup that either makes a one-time link code or redeems a typed one, both through
 * CloudSave. Initialize has SetChild find the widgets in the view's tree and wire them, then
 * blanks the texts. The two requests share busy_, which is set while either waits for its answer,
 * so one cannot start during the other. Answers arrive in callbacks that hold a Ref and look the
 * popup up again, since it may be gone by then.
 */
#include "game/platform/LinkCodePopup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "game/platform/CloudSave.h"
#include "game/platform/playservices/PlayServicesTexts.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"

namespace dm::game {

namespace {

using playservices::Caption;

constexpr Caption kMaking{"Making a code...", "코드를 만드는 중...", "コードを作成中..."};
constexpr Caption kMade{"The code works once, for 15 minutes.",
                        "코드는 15분 동안 한 번만 쓸 수 있습니다.",
                        "コードは15分間、1回だけ使えます。"};
constexpr Caption kNoAnswer{"No answer from the server. Try again.", "서버 응답이 없습니다. 다시 시도해 주세요.",
                            "サーバーから応答がありません。もう一度お試しください。"};
constexpr Caption kTooShort{"A code has 8 signs.", "코드는 8자리입니다.", "コードは8文字です。"};
constexpr Caption kLinking{"Linking...", "연결 중...", "連携中..."};
constexpr Caption kLinked{"Linked: this device now plays on the other one's progress.",
                          "연결됨: 이 기기에서 다른 기기의 진행 상황으로 플레이합니다.",
                          "連携しました：この端末でもう一方の進行状況を遊べます。"};
constexpr Caption kRefused{"That code was not taken: it is wrong, used or older than 15 minutes.",
                           "코드가 맞지 않거나, 이미 사용됐거나, 15분이 지났습니다.",
                           "コードが違うか、使用済みか、15分を過ぎています。"};

// Null means either that no object has the name or that the object lacks a T; both log the same
// warning. Users of the result check it, so a template without one widget still gives a working
// popup.
template <class T>
T* FindIn(Transform* root, const std::string& name) {
  Transform* t = root->FindDeep(name);
  T* found = t != nullptr ? t->gameObject()->GetComponent<T>() : nullptr;
  if (found == nullptr) Log::Warning("LinkCodePopup: the template lacks " + name);
  return found;
}

}  // namespace

TextField* LinkCodePopup::codeField() const { return _inpLink.get(); }
Text* LinkCodePopup::codeLabel() const { return _lblCode.get(); }
Text* LinkCodePopup::statusLabel() const { return _lblStatus.get(); }

void LinkCodePopup::SetChild() {
  Transform* root = transform();
  _btnMakeCode = FindIn<Button>(root, "btnMakeCode");
  _lblCode = FindIn<Text>(root, "lblCode");
  _inpLink = FindIn<TextField>(root, "inpLink");
  _btnLink = FindIn<Button>(root, "btnLink");
  _btnClose = FindIn<Button>(root, "btnClose");
  _btnBg = FindIn<Button>(root, "imgDim");
  _lblStatus = FindIn<Text>(root, "lblStatus");
  Ref<LinkCodePopup> self(this);
  // Turns a member function into a listener that goes through the Ref, so a click arriving after
  // the popup is gone does nothing instead of using a dead pointer.
  auto on = [self](void (LinkCodePopup::*handler)()) {
    return [self, handler] {
      if (LinkCodePopup* p = self.get()) (p->*handler)();
    };
  };
  if (Button* b = _btnMakeCode.get()) b->onClick.SetListener(on(&LinkCodePopup::OnClickMakeCode));
  if (Button* b = _btnLink.get()) b->onClick.SetListener(on(&LinkCodePopup::OnClickLink));
  if (Button* b = _btnClose.get()) b->onClick.SetListener(on(&LinkCodePopup::OnClickClose));
  if (Button* b = _btnBg.get()) b->onClick.SetListener(on(&LinkCodePopup::OnClickClose));
  // The field itself limits what can be typed, in length and in signs. The alphabet is plain
  // ASCII, so Link can compare the byte size of the text with kCodeLength.
  if (TextField* field = _inpLink.get()) {
    field->characterLimit = kCodeLength;
    field->allowedCharacters = kCodeCharacters;
    field->upperCase = true;
    // Enter goes through OnClickLink like the button, so the CanHandle and busy_ checks hold for
    // it too.
    field->onSubmit.SetListener([self](const std::string&) {
      if (LinkCodePopup* p = self.get()) p->OnClickLink();
    });
  }
}

// SetChild comes first, because the lines after it write to the widgets it finds.
void LinkCodePopup::Initialize(const Options& /*options*/) {
  SetChild();
  if (Text* code = _lblCode.get()) code->text.clear();
  if (TextField* field = _inpLink.get()) field->SetTextWithoutNotify("");
  SetStatus("");
  SetBusy(false);
}

void LinkCodePopup::SetStatus(const std::string& status) {
  if (Text* label = _lblStatus.get()) label->text = status;
}

// Disabling the buttons is not enough: Enter in the field calls OnClickLink without the button,
// and only busy_ stops that.
void LinkCodePopup::SetBusy(bool busy) {
  busy_ = busy;
  if (Button* b = _btnMakeCode.get()) b->SetInteractable(!busy);
  if (Button* b = _btnLink.get()) b->SetInteractable(!busy);
}

void LinkCodePopup::OnClickMakeCode() {
  if (!CanHandle() || busy_) return;
  if (Button* b = _btnMakeCode.get()) MyUtils::PlayClickAction(b->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Log::Info("OnClickMakeCode");
  SetBusy(true);
  SetStatus(playservices::Say(kMaking));
  Ref<LinkCodePopup> self(this);
  CloudSave::Instance()->RequestLinkCode([self](const std::optional<std::string>& code) {
    LinkCodePopup* popup = self.get();
    if (popup == nullptr) return;
    popup->SetBusy(false);
    // A failure leaves the code label as it was; only a new code replaces its text.
    if (!code) {
      popup->SetStatus(playservices::Say(kNoAnswer));
      return;
    }
    if (Text* label = popup->_lblCode.get()) label->text = *code;
    popup->SetStatus(playservices::Say(kMade));
  });
}

void LinkCodePopup::OnClickLink() {
  if (!CanHandle() || busy_) return;
  if (Button* b = _btnLink.get()) MyUtils::PlayClickAction(b->transform());
  MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
  Log::Info("OnClickLink");
  Link();
}

void LinkCodePopup::Link() {
  TextField* field = _inpLink.get();
  const std::string code = field != nullptr ? field->text() : std::string();
  if (field != nullptr) field->Unfocus();
  // Anything but exactly kCodeLength signs stops here, before busy_ is set, so the player can
  // correct it at once. Seven signs, or a missing field (read as an empty text), send nothing.
  if (static_cast<int>(code.size()) != kCodeLength) {
    SetStatus(playservices::Say(kTooShort));
    return;
  }
  SetBusy(true);
  SetStatus(playservices::Say(kLinking));
  Ref<LinkCodePopup> self(this);
  CloudSave::Instance()->RedeemLinkCode(code, [self](bool ok) {
    LinkCodePopup* popup = self.get();
    if (popup == nullptr) return;
    popup->SetBusy(false);
    popup->SetStatus(playservices::Say(ok ? kLinked : kRefused));
    // A refused code stays in the field for correcting; one that was taken is cleared.
    if (ok) {
      if (TextField* f = popup->_inpLink.get()) f->SetTextWithoutNotify("");
    }
  });
}

// busy_ is not checked, so the popup can be closed while a request runs; the request itself is not
// cancelled.
void LinkCodePopup::OnClickClose() {
  if (!CanHandle()) return;
  Log::Info("OnClickClose");
  if (Button* b = _btnClose.get()) MyUtils::PlayClickAction(b->transform());
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  Close();
}

void LinkCodePopup::BackKeyAction() {
  MyUtils::PlayClickSound(UIConstants::CancelButtonSound);
  Close();
}

// The field gives up the focus before the view is hidden, so that typing does not stay tied to a
// hidden popup.
void LinkCodePopup::Close() {
  if (TextField* field = _inpLink.get()) field->Unfocus();
  UIManager::Instance()->Hide(GetViewName(), false);
}

}  // namespace dm::game
