// Shows the house ads over an empty scene in a hidden window and saves what they look
// like: the interstitial once its close button is up, the rewarded video mid-drive and its
// end card; then the consent scene waiting for an IP check. Run under a display
// (xvfb-run -a -s "-screen 0 1280x720x24").
//
//   dm_houseads_shot OUT_DIR

#include <cstdio>
#include <string>

#include "app/Startup.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Resources.h"
#include "game/platform/GdprManager.h"
#include "game/platform/GdprScene.h"
#include "game/platform/houseads/HouseAdView.h"
#include "PictureShots.h"

namespace {

using dm::game::houseads::HouseAdTiming;
using dm::game::houseads::HouseAdView;
using dm::shots::RunFor;
using dm::shots::SaveShot;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: dm_houseads_shot OUT_DIR\n");
    return 2;
  }
  const std::string out = argv[1];
  dm::HiddenGlWindow window("dm_houseads_shot");
  if (!window.Open(1280, 720)) return 1;
  bool ok = true;
  {
    dm::Runtime rt;
    dm::Screen::SetSize(1280, 720);
    dm::app::SetUp(rt, {dm::app::kTweens | dm::app::kDrawing, {DM_ASSETS_DIR, DM_GENERATED_ASSETS_DIR}});
    // The empty scene the ads cover: a camera over nothing, in the game's evening blue.
    dm::GameObject* cameraObject = dm::GameObject::Create("MainCamera");
    dm::Camera* camera = cameraObject->AddComponent<dm::Camera>();
    camera->clearFlags = dm::CameraClearFlags::SolidColor;
    camera->backgroundColor = dm::Color(0.16f, 0.36f, 0.55f, 1.0f);

    HouseAdTiming timing;
    HouseAdView* inter = HouseAdView::Create(HouseAdView::Kind::Interstitial, timing);
    RunFor(rt, 1.0f);
    ok &= SaveShot(out + "/houseads_interstitial_countdown.png");
    RunFor(rt, 2.5f);
    ok &= SaveShot(out + "/houseads_interstitial.png");
    inter->Close();
    rt.Tick(1.0f / 30.0f);

    HouseAdView::Create(HouseAdView::Kind::Rewarded, timing);
    RunFor(rt, 2.0f);
    ok &= SaveShot(out + "/houseads_rewarded_drive.png");
    RunFor(rt, 2.2f);
    ok &= SaveShot(out + "/houseads_rewarded_parked.png");
    RunFor(rt, 2.3f);
    ok &= SaveShot(out + "/houseads_rewarded_end.png");
    rt.Tick(1.0f / 30.0f);
    for (dm::GameObject* go = dm::GameObject::Find("HouseAdFullScreen"); go != nullptr;
         go = dm::GameObject::Find("HouseAdFullScreen")) {
      dm::DestroyImmediate(go);
    }
    // The popups' medium rectangle (top left) and a standard banner at the bottom.
    HouseAdView::Create(HouseAdView::Kind::Banner, timing, dm::AdSize::MediumRectangle(), dm::AdPosition::TopLeft);
    HouseAdView::Create(HouseAdView::Kind::Banner, timing, dm::AdSize::Banner(), dm::AdPosition::Bottom);
    RunFor(rt, 0.2f);
    ok &= SaveShot(out + "/houseads_banners.png");

    for (dm::GameObject* go = dm::GameObject::Find("HouseAdBanner"); go != nullptr;
         go = dm::GameObject::Find("HouseAdBanner")) {
      dm::DestroyImmediate(go);
    }

    // The consent scene while an IP check decides about a device without a country.
    dm::game::GdprManager* gdpr = dm::game::GdprManager::Instance();
    gdpr->isNoCountryCode = true;
    gdpr->isGdprIpChecking = true;  // held by hand: no consent server is asked
    rt.LoadScene(dm::game::GdprScene::GetScenePath());
    RunFor(rt, 0.4f);
    ok &= SaveShot(out + "/consent_waiting.png");
    gdpr->isGdprIpChecking = false;
    dm::Screen::Reset();
  }
  return ok ? 0 : 1;
}
