/*
 * Runs the consent page from its construction to the move to the lobby. Awake builds the page and
 * connects the buttons, OnEnable decides whether to wait for an IP check, and Update watches that
 * check through GdprManager's flags. `_waiting` and `_continued` gate the input: buttons and back
 * key do nothing while the check runs or once the scene has moved on. Both agreeing and a check
 * that finds nothing to ask end in Continue.
 */
#include "game/platform/GdprScene.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/resources/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/platform/AdmobManager.h"
#include "game/platform/GdprManager.h"
#include "game/platform/SupportKit.h"
#include "game/platform/houseads/HouseAdArt.h"
#include "game/platform/houseads/Painter.h"
#include "game/progress/MainManager.h"
#include "game/ui/SceneLoader.h"
#include "game/ui/UIConstants.h"
#include "game/ui/UIManager.h"

namespace dm::game {
namespace {

// The waiting indicator: twelve dots around a ring, fading behind the leading one.
std::shared_ptr<Sprite> PaintSpinner() {
  houseads::Painter p(128, 128);
  for (int i = 0; i < 12; ++i) {
    // The step is 30 degrees in radians, so twelve dots close the circle. Dot 0 sits at (110, 64)
    // with alpha 1, dot 11 has alpha 0.2. Ring radius 46 plus dot radius 9 makes 55, which stays
    // inside the 64 from centre to edge.
    const float angle = static_cast<float>(i) * 0.5235988f;
    const float alpha = 1.0f - 0.8f * static_cast<float>(i) / 11.0f;  // the turn is clockwise: the tail trails it
    p.Circle(64 + 46 * std::cos(angle), 64 - 46 * std::sin(angle), 9, houseads::Hex(0xffd43b, alpha));
  }
  return p.ToSprite();
}

}  // namespace

// The clearing loop reads childCount again on each turn, so it needs a destroy that takes effect
// at once; a deferred one would never let it end.
void GdprScene::Awake() {
  // The scene's UI root starts clean, like the lobby's, and carries the consent page.
  Transform* self = transform();
  while (self->childCount() > 0) DestroyImmediate(self->GetChild(self->childCount() - 1)->gameObject());
  UIManager::Instance()->Cleanse();
  GameObject* page = InstantiatePrefab(kViewTemplate, self);
  if (page == nullptr) {
    Log::Error(std::string("GdprScene: the page template ") + kViewTemplate + " is missing");
    // `_page` and the panel references stay empty here. The later methods test for that, so the
    // back key and the IP wait still work without a page.
    return;
  }
  page->SetName("GdprSceneView");
  _page = page;
  // Behind the question: the game's sunny street, painted at run time.
  if (Transform* bg = page->transform()->FindDeep("imgBg")) {
    if (Image* image = bg->gameObject()->GetComponent<Image>()) image->SetSprite(houseads::StreetScene());
  }
  BindButton("btnAgree", &GdprScene::setAgree, "OnClickAgree");
  BindButton("closeBtn", &GdprScene::setDisagree, "OnClickDisagree", &_closeBtn);
  BindButton("btnDetail", &GdprScene::viewDetail, "OnClickDetail");
  Transform* loading = page->transform()->FindDeep("loadingPanel");
  _loadingPanel = loading != nullptr ? loading->gameObject() : nullptr;
  Transform* indicator = loading != nullptr ? loading->FindDeep("loadingIndicator") : nullptr;
  _loadingIndicator = indicator != nullptr ? indicator->gameObject() : nullptr;
  if (Image* spinner = indicator != nullptr ? indicator->gameObject()->GetComponent<Image>() : nullptr) {
    spinner->SetSprite(PaintSpinner());
  }
  // Hidden until OnEnable finds a check to wait for.
  if (GameObject* panel = _loadingPanel.get()) panel->SetActive(false);
}

void GdprScene::BindButton(const char* name, void (GdprScene::*handler)(), const char* logLine, Ref<Button>* slot) {
  GameObject* page = _page.get();
  Transform* t = page != nullptr ? page->transform()->FindDeep(name) : nullptr;
  Button* button = t != nullptr ? t->gameObject()->GetComponent<Button>() : nullptr;
  if (button == nullptr) {
    Log::Warning(std::string("GdprScene: no button ") + name + " on the page");
    return;
  }
  if (slot != nullptr) *slot = button;
  Ref<GdprScene> self(this);
  Ref<Button> pressed(button);
  button->onClick.AddListener([self, pressed, handler, logLine] {
    GdprScene* scene = self.get();
    // Stops a press during the wait, and a second press after the scene has already continued.
    if (scene == nullptr || scene->_waiting || scene->_continued) return;
    if (Button* b = pressed.get()) MyUtils::PlayClickAction(b->transform());
    MyUtils::PlayClickSound(UIConstants::DefaultButtonSound);
    Log::Info(logLine);
    (scene->*handler)();
  });
}

void GdprScene::OnEnable() {
  const GdprManager* gdpr = GdprManager::Instance();
  // Both conditions are needed: a check that ended before the scene was enabled leaves the page
  // open for an answer at once.
  _waiting = gdpr->isNoCountryCode && gdpr->isGdprIpChecking;
  if (GameObject* panel = _loadingPanel.get()) panel->SetActive(_waiting);
}

void GdprScene::Update() {
  if (_waiting) {
    const GdprManager* gdpr = GdprManager::Instance();
    if (gdpr->isGdprIpChecking) {
      if (GameObject* indicator = _loadingIndicator.get()) {
        Transform* t = indicator->transform();
        glm::vec3 euler = t->localEulerAngles();
        // At -180 degrees per second, a frame of 0.02 s turns the ring by -3.6 degrees.
        euler.z += kIndicatorDegreesPerSecond * Time::deltaTime();
        t->SetLocalEulerAngles(euler);
      }
      // Leaving here also keeps the back key from quitting while the check is undecided.
      return;
    }
    // The wait is over by answer or by timeout; isGdprPopOn tells which way it went. If it is set,
    // the page stays and its buttons start to respond.
    _waiting = false;
    if (GameObject* panel = _loadingPanel.get()) panel->SetActive(false);
    // In the area: ask. Otherwise there is nothing to ask, and nothing is stored.
    if (!gdpr->isGdprPopOn) Continue();
    return;
  }
  if (!_continued && Input::GetBackKeyDown()) {
    Log::Info("GdprScene: back key");
    setDisagree();
  }
}

void GdprScene::setAgree() {
  // The answer is stored before the scene is left.
  GdprManager::Instance()->setAgree();
  Continue();
}

// Stores nothing, unlike the popup's refusal, so the preferences keep the values they had.
void GdprScene::setDisagree() { Application::Quit(); }

void GdprScene::viewDetail() { GdprManager::Instance()->goDetailView(); }

void GdprScene::Continue() {
  if (_continued) return;
  // Set before anything else starts, so a repeated call can't start the ads or load the lobby
  // twice.
  _continued = true;
  // Captures nothing from the scene, so it can be handed on and run later whatever happens to this
  // object.
  const auto toLobby = [] {
    AdmobManager::Instance()->initAdmob();
    SceneLoader::Instance()->SceneLoad(SceneLoader::kMain, 0, GameMode::GM_STAGE, false);
  };
  // The more-games page gets the step to the lobby as its callback; on a first run, or without
  // such a page, the step runs directly.
  if (!MainManager::Instance()->isFirstTime && SupportKit::IsMoreGamesAvailable()) {
    SupportKit::ShowMoreGames(toLobby);
    return;
  }
  toLobby();
}

bool GdprScene::loadingShown() const {
  const GameObject* panel = _loadingPanel.get();
  return panel != nullptr && panel->activeSelf();
}

}  // namespace dm::game
