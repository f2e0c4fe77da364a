// The Korean-market consent the support kit asks for before the first game on a Korean
// device: a panel over everything with the terms in short and two buttons.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/platform/SupportKit.h"
#include "game/progress/MainManager.h"

namespace dm::game {
namespace {

// Above the game's views and ads, below the host's toasts.
constexpr int kSortingOrder = 31000;
// ShowAgreeKr finds a panel that is still up by this name, so the root must keep it.
constexpr const char* kRootName = "SupportKitAgreeKr";

// Anchors the rectangle to its parent's centre, so `anchored` is an offset from that centre and
// `size` is the full width and height.
RectTransform* MakeRect(GameObject* parent, const std::string& name, glm::vec2 anchored, glm::vec2 size) {
  GameObject* go = GameObject::Create(name, parent->transform());
  RectTransform* rect = RectTransform::Require(go);
  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(anchored);
  return rect;
}

// The language is fixed to Korean because the panel's wording is, whatever language the game runs
// in.
Text* MakeLabel(GameObject* parent, const std::string& name, glm::vec2 anchored, glm::vec2 size,
                const std::string& text, int fontSize, const Color& color, TextAnchor alignment) {
  Text* label = MakeRect(parent, name, anchored, size)->gameObject()->AddComponent<Text>();
  label->text = text;
  label->fontSize = fontSize;
  label->color = color;
  label->alignment = alignment;
  label->language = "ko";
  // Labels lie over button faces; as raycast targets they would take the pointer in the button's
  // place.
  label->raycastTarget = false;
  return label;
}

Button* MakeButton(GameObject* parent, const std::string& name, glm::vec2 anchored, const char* sprite,
                   const std::string& text) {
  RectTransform* rect = MakeRect(parent, name, anchored, {240, 84});
  Image* face = rect->gameObject()->AddComponent<Image>();
  face->SetSpritePath(sprite);
  // Sliced, so the sprite's corners keep their shape when it is stretched to the button's size.
  face->type = ImageType::Sliced;
  Text* label = MakeLabel(rect->gameObject(), "lbl", {0, 4}, {240, 84}, text, 30, Colors::White,
                          TextAnchor::MiddleCenter);
  label->fontStyle = FontStyle::Bold;
  return rect->gameObject()->AddComponent<Button>();
}

}  // namespace

// Keeps the answer callbacks while the panel is up.
class AgreeKrView : public Component {
 public:
  std::function<void()> onAgree;
  std::function<void()> onDisagree;

  // Both buttons end here. The order matters: the answer is stored, the panel is hidden and marked
  // for destruction, and the callback runs last.
  void Answer(bool agreed) {
    // Only the first answer counts; a second click before the object is gone must not run a
    // callback again.
    if (answered_) return;
    answered_ = true;
    Log::Info(agreed ? "AgreeKr: agreed" : "AgreeKr: disagreed");
    // Copy the callbacks first: the panel goes away with this object.
    const std::function<void()> next = agreed ? onAgree : onDisagree;
    // Stored before the callback, so code run by onAgree already finds NeedAgreeKr() false. A
    // refusal stores nothing, and the question comes up again next time.
    if (agreed) MainManager::Instance()->SetAgreeKr(true);
    // Not at once: this runs inside the button's own click.
    gameObject()->SetActive(false);
    Destroy(gameObject());
    // Either callback may be empty; the panel then just closes.
    if (next) next();
  }

 private:
  bool answered_ = false;
};

void SupportKit::ShowAgreeKr(const std::string& title, std::function<void()> onAgree,
                             std::function<void()> onDisagree) {
  // At most one panel is up. An older one goes at once, before its successor takes the same name,
  // and its callbacks are dropped without being called.
  if (GameObject* old = GameObject::Find(kRootName)) DestroyImmediate(old);
  GameObject* root = GameObject::Create(kRootName);
  RectTransform::Require(root);
  root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
  // Keeps the question up through a scene change, since the caller still waits for an answer.
  DontDestroyOnLoad(root);
  AgreeKrView* view = root->AddComponent<AgreeKrView>();
  view->onAgree = std::move(onAgree);
  view->onDisagree = std::move(onDisagree);

  // A dim backdrop that also keeps pointers off the game underneath.
  RectTransform* dim = MakeRect(root, "imgDim", {0, 0}, {0, 0});
  // With the anchors on opposite corners, the zero size made above means no difference from the
  // root, so the backdrop fills the screen at any size.
  dim->SetAnchorMin({0, 0});
  dim->SetAnchorMax({1, 1});
  dim->gameObject()->AddComponent<Image>()->color = Color(0.0f, 0.0f, 0.0f, 0.6f);

  RectTransform* panel = MakeRect(root, "pnlAgree", {0, 0}, {820, 500});
  Image* panelFace = panel->gameObject()->AddComponent<Image>();
  panelFace->SetSpritePath("Sprites/common/panel");
  panelFace->type = ImageType::Sliced;
  GameObject* p = panel->gameObject();
  const Color ink(0.12f, 0.17f, 0.27f, 1.0f);
  // The caller's title goes in brackets: the default gives "[시뮬레이션] 게임 이용 동의".
  MakeLabel(p, "lblTitle", {0, 176}, {760, 60}, "[" + title + "] 게임 이용 동의", 36, Color(0.1f, 0.3f, 0.62f, 1.0f),
            TextAnchor::MiddleCenter)
      ->fontStyle = FontStyle::Bold;
  MakeLabel(p, "lblBody", {0, 20}, {700, 220},
            "원활한 게임 이용을 위해 아래 내용에 동의해 주세요.\n\n"
            "· 게임 이용약관\n"
            "· 개인정보 수집 및 이용 (기기 식별 번호, 게임 기록)\n\n"
            "동의하지 않으면 게임을 이용할 수 없습니다.",
            26, ink, TextAnchor::MiddleLeft);
  // The centres are 280 apart and each button is 240 wide, which leaves a gap of 40 between them.
  Button* agree = MakeButton(p, "btnAgree", {140, -170}, "Sprites/common/btn_green", "동의");
  Button* disagree = MakeButton(p, "btnDisagree", {-140, -170}, "Sprites/common/btn_red", "동의 안 함");
  // The listeners hold a Ref and test it on each click instead of keeping a bare pointer to the
  // view.
  Ref<AgreeKrView> ref(view);
  agree->onClick.AddListener([ref] {
    if (AgreeKrView* v = ref.get()) v->Answer(true);
  });
  disagree->onClick.AddListener([ref] {
    if (AgreeKrView* v = ref.get()) v->Answer(false);
  });
}

}  // namespace dm::game
