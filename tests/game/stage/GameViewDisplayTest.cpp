// The in-game screen as each refresh draws it: the layout of both control types, panels
// and lives by mode, the item button, the shield gauge and colour, the mission label, the
// cockpit frame and mirrors, the clock and the tutorial pointer.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/AudioManager.h"
#include "game/progress/MainManager.h"
#include "game/stage/CrashFeedback.h"
#include "game/stage/GameViewTestSupport.h"
#include "game/ui/EdgePin.h"
#include "game/ui/screens/TutorialPointerImage.h"
#include "game/vehicle/BreakAccelButton.h"
#include "game/vehicle/CameraControlButton.h"
#include "game/vehicle/CameraTraking.h"
#include "game/vehicle/GearButton.h"
#include "engine/physics/BoxCollider.h"
#include "game/audio/AudioManager.h"
#include "game/stage/ParkingSensorBar.h"
#include "game/vehicle/ControlPrefs.h"
#include "game/vehicle/ParkingSensor.h"
#include "game/vehicle/HandleButton.h"
#include "game/vehicle/PlayerController.h"
#include "game/vehicle/SteerButton.h"

namespace dm::game {
namespace {

// The helpers look widgets up by name in the current view at each call, so they stay right after
// ResetGame and a new StartGame. A pointer kept in a test does not, and has to be fetched again.
class GameViewDisplayTest : public testing::GameViewTest {
 protected:
  // A missing widget is recorded as a failure with its name, so a renamed one shows up by name in
  // the report.
  GameObject* Widget(const char* name) const {
    Transform* t = view->transform()->FindDeep(name);
    EXPECT_NE(t, nullptr) << name;
    return t != nullptr ? t->gameObject() : nullptr;
  }
  // This reads the widget's own flag and says nothing of its parents.
  bool Shown(const char* name) const { return Widget(name)->activeSelf(); }
  // The position is relative to the parent, so the expected numbers are layout units and not
  // window pixels.
  glm::vec2 At(const char* name) const { return glm::vec2(Widget(name)->transform()->localPosition()); }
  // The gauge segment i (child i of "pnlItemTimer").
  GameObject* Segment(int i) const { return Widget("pnlItemTimer")->transform()->GetChild(i)->gameObject(); }
  std::string SegmentText(int i) const {
    return Segment(i)->transform()->GetChild(1)->gameObject()->GetComponent<Text>()->text;
  }
  float SegmentFill(int i) const { return Segment(i)->GetComponent<Image>()->fillAmount(); }
  GameObject* BusBody() const { return bus->GetComponent<PlayerController>()->carModel(); }
  Color BodyColor() const { return BusBody()->GetComponent<MeshRenderer>()->material()->color(); }
  // Two shields (30 s), run down to `seconds` left.
  void ShieldLeft(float seconds) {
    // Call this with no shield running and at most 30 seconds asked for: two uses give 2 x 15 = 30
    // s, and the frames eat up the rest. For 20 s left that is 10 / 0.02 = 500 frames. Adding 0.5
    // before the cast rounds to the nearest frame, so a quotient just under 500 does not lose one.
    MainManager::Instance()->AddItem(0, 2);
    view->RunGameAction(GameAction::GA_ITEMUSE);
    view->RunGameAction(GameAction::GA_ITEMUSE);
    Frames(static_cast<int>((30.0f - seconds) / kFrame + 0.5f));
  }
};

TEST_F(GameViewDisplayTest, TheControlTypeMirrorsControlsAndPanelsAtTheNextRefresh) {
  // The type is set before the game starts, so the first layout already uses it.
  MainManager::Instance()->GetHardWareInfo().controlType = 0;
  StartGame(GameMode::GM_STAGE, 6);
  EXPECT_EQ(At("pnlBtns"), glm::vec2(-585, 223));
  EXPECT_EQ(At("pnlParkingInfo"), glm::vec2(-290, 300));
  EXPECT_EQ(At("btnBreakAccel"), glm::vec2(-467, -287));
  EXPECT_EQ(At("btnGear"), glm::vec2(557, 210));
  EXPECT_EQ(At("btnHand"), glm::vec2(452, -195));
  EXPECT_EQ(At("leftMirror"), glm::vec2(-462, 220));
  EXPECT_EQ(At("rightMirror"), glm::vec2(410, 220));

  MainManager::Instance()->GetHardWareInfo().controlType = 1;  // chosen in the pause popup
  // Changing the setting moves nothing by itself. The old place is checked first to show that it
  // is Refresh that moves the controls.
  EXPECT_EQ(At("pnlBtns"), glm::vec2(-585, 223));
  view->Refresh();
  EXPECT_EQ(At("pnlBtns"), glm::vec2(585, 223));
  EXPECT_EQ(At("pnlParkingInfo"), glm::vec2(290, 300));
  EXPECT_EQ(At("btnBreakAccel"), glm::vec2(467, -287));
  EXPECT_EQ(At("btnGear"), glm::vec2(-557, 210));
  EXPECT_EQ(At("btnHand"), glm::vec2(-452, -195));
  // The mirrors are not flipped by sign like the controls. Both shift to the right, the left one
  // from -462 to -405 and the right one from 410 to 470.
  EXPECT_EQ(At("leftMirror"), glm::vec2(-405, 220));
  EXPECT_EQ(At("rightMirror"), glm::vec2(470, 220));

  MainManager::Instance()->GetHardWareInfo().controlType = 7;  // unknown: left as it is
  // An unknown type matches no layout, so the places of type 1 stay.
  view->Refresh();
  EXPECT_EQ(At("btnHand"), glm::vec2(-452, -195));
}

TEST_F(GameViewDisplayTest, TheButtonLayoutPutsSteeringButtonsInTheWheelsPlaceAndPauseLetsThemGo) {
  MainManager::Instance()->GetHardWareInfo().controlType = 2;
  StartGame(GameMode::GM_STAGE, 6);
  EXPECT_TRUE(Shown("pnlSteer"));
  EXPECT_FALSE(Shown("imgHandle")) << "the wheel is not drawn";
  EXPECT_FALSE(Shown("imgHorn"));
  // Everything else sits as in the first layout.
  EXPECT_EQ(At("pnlBtns"), glm::vec2(-585, 223));
  EXPECT_EQ(At("btnBreakAccel"), glm::vec2(-467, -287));
  EXPECT_EQ(At("btnGear"), glm::vec2(557, 210));
  EXPECT_EQ(At("pnlSteer"), glm::vec2(395, -255));

  auto* left = Widget("btnSteerLeft")->GetComponent<SteerButton>();
  auto* wheel = Widget("btnHand")->GetComponent<HandleButton>();
  const auto corners = RectTransform::Require(left->gameObject())->GetWorldCorners();
  // Corners 0 and 2 lie opposite each other, so half their sum is the middle of the button.
  const glm::vec2 onLeft((corners[0] + corners[2]) * 0.5f);
  Input::InjectPointerDown(1, onLeft);
  // The wheel turns over time while the button is held, so a few frames pass before its angle is
  // read. Left gives a positive angle.
  Frames(5);
  EXPECT_TRUE(left->isHeld());
  EXPECT_GT(wheel->GetAngle(), 0.0f);
  view->RunGameAction(GameAction::GA_PAUSE);
  EXPECT_FALSE(left->isHeld()) << "a pause lets go of the steering buttons too";
  // The finger is lifted only now. It was still down when isHeld turned false, so it was the pause
  // that let go.
  Input::InjectPointerUp(1, onLeft);
  Frames(1);

  // The wheel's hub is not drawn: the horn has its own pad between the buttons.
  Time::SetTimeScale(1.0f);  // play on after the pause
  const auto horn = RectTransform::Require(Widget("btnSteerHorn"))->GetWorldCorners();
  // A second pointer number keeps this touch apart from the one used for steering.
  Input::InjectPointerDown(2, glm::vec2((horn[0] + horn[2]) * 0.5f));
  Frames(1);
  EXPECT_TRUE(AudioManager::Instance()->IsPlayingSFX("Sounds/SFX/Sn26"));
  Input::InjectPointerUp(2, glm::vec2((horn[0] + horn[2]) * 0.5f));

  MainManager::Instance()->GetHardWareInfo().controlType = 0;
  // Going back to type 0 must undo both halves of the swap: the steering buttons go and the wheel
  // returns.
  view->Refresh();
  EXPECT_FALSE(Shown("pnlSteer"));
  EXPECT_TRUE(Shown("imgHandle"));
}

TEST_F(GameViewDisplayTest, PanelsFollowTheModeAndTheLivesAndStarOfANumberedStage) {
  StartGame(GameMode::GM_STAGE, 6);
  EXPECT_TRUE(Shown("imgInfoBg1"));
  EXPECT_FALSE(Shown("imgInfoBg2"));
  EXPECT_FALSE(Shown("imgInfoBg3"));
  EXPECT_TRUE(Shown("pnlLife"));
  Transform* lives = Widget("pnlLife")->transform();
  // Each slot of the panel has its filled picture as child 0. Slots 0 and 1 are the lives and slot
  // 2 is the star.
  auto icon = [&](int i) { return lives->GetChild(i)->GetChild(0)->gameObject()->activeSelf(); };
  EXPECT_TRUE(icon(0));
  EXPECT_TRUE(icon(1));
  EXPECT_FALSE(icon(2));
  // Lives empty from the right: the first crash takes slot 1 and leaves slot 0 filled.
  view->AddCrashCount({0.0f, 0.0f, 0.0f});
  EXPECT_TRUE(icon(0));
  EXPECT_FALSE(icon(1));
  view->GetItem(ItemObject::ItemType::star, 0);
  EXPECT_TRUE(icon(2));
  EXPECT_TRUE(Shown("btnPause"));
  EXPECT_TRUE(Shown("btnItem"));
  EXPECT_FALSE(Shown("lblTimer"));

  ResetGame();
  StartGame(GameMode::GM_CHALLENGE, 0, {}, 1);
  EXPECT_FALSE(Shown("imgInfoBg1"));
  EXPECT_TRUE(Shown("imgInfoBg2"));
  EXPECT_FALSE(Shown("pnlLife"));
  EXPECT_TRUE(Shown("lblTimer"));

  ResetGame();
  StartGame(GameMode::GM_MULTI, 3);
  EXPECT_TRUE(Shown("imgInfoBg3"));
  EXPECT_FALSE(Shown("imgInfoBg2"));
  EXPECT_FALSE(Shown("pnlLife"));
  EXPECT_FALSE(Shown("btnPause"));
  EXPECT_FALSE(Shown("btnItem"));
  EXPECT_TRUE(Shown("lblTimer"));
}

TEST_F(GameViewDisplayTest, TheMissionLabelCountsDoneMissionsAndPulsesWhenItChanges) {
  StartGame(GameMode::GM_STAGE, 6, {}, 3);
  Text* label = Widget("lblMission")->GetComponent<Text>();
  Transform* icon = Widget("imgMission")->transform();
  EXPECT_EQ(label->text, "0 / 3");
  // A pulse would have begun by now. The start text must not set one off, or each game would open
  // with the icon jumping.
  Frames(10);
  EXPECT_EQ(icon->localScale(), glm::vec3(1.0f));  // the first text does not pulse

  view->missionObject()->transform()->GetChild(0)->SetParent(nullptr);
  view->RefreshMission(false, true);
  EXPECT_EQ(label->text, "1 / 3");
  // The pulse is read at three points: after 0.5 s it is well grown, after 1.1 s it is below 1.3
  // again, and after 1.7 s it is back at 1. The last check guards against an icon that stays
  // slightly enlarged.
  Frames(25);  // half-way out
  EXPECT_GT(icon->localScale().x, 1.2f);
  Frames(30);
  EXPECT_LT(icon->localScale().x, 1.3f);
  Frames(30);
  EXPECT_NEAR(icon->localScale().x, 1.0f, 1e-4f);
}

TEST_F(GameViewDisplayTest, TheItemButtonShowsItemsHeldAndStaysUsableBelowThreeShields) {
  StartGame(GameMode::GM_STAGE, 6);
  MainManager* main = MainManager::Instance();
  // Three items are added to whatever is already held, so the label is compared with GetItem and
  // not with a fixed number.
  main->AddItem(0, 3);
  view->Refresh();
  auto* item = Widget("btnItem")->GetComponent<Button>();
  EXPECT_EQ(Widget("lblItem")->GetComponent<Text>()->text, std::to_string(main->GetItem(0)));
  for (int i = 0; i < 3; ++i) view->RunGameAction(GameAction::GA_ITEMUSE);
  view->Refresh();
  EXPECT_FLOAT_EQ(view->itemTime(), 45.0f);
  // At 45 s, three full shields of 15 s, the button is locked. Five frames take off 0.1 s, and
  // that is enough to free it, without a call to Refresh.
  EXPECT_FALSE(item->interactable());
  Frames(5);  // 44.9 s left
  EXPECT_TRUE(item->interactable());
  EXPECT_EQ(Widget("lblItem")->GetComponent<Text>()->text, std::to_string(main->GetItem(0)));
}

TEST_F(GameViewDisplayTest, TheShieldGaugeRunsDownSegmentBySegment) {
  StartGame(GameMode::GM_STAGE, 6);
  EXPECT_FALSE(Shown("pnlItemTimer"));
  ShieldLeft(20.0f);
  ASSERT_NEAR(view->itemTime(), 20.0f, 0.05f);
  EXPECT_TRUE(Shown("pnlItemTimer"));
  // Each segment stands for 15 s. With 20 s left the first is full and the second holds the other
  // 5, a fill of 5 / 15 = 1/3. The seconds are written on the segment that is running down, so the
  // full one has no text.
  EXPECT_FLOAT_EQ(SegmentFill(0), 1.0f);
  EXPECT_EQ(SegmentText(0), "");
  EXPECT_TRUE(Segment(1)->activeSelf());
  EXPECT_NEAR(SegmentFill(1), 1.0f / 3.0f, 0.01f);
  EXPECT_EQ(SegmentText(1), "5");
  EXPECT_FALSE(Segment(2)->activeSelf());

  // 250 frames take 5 s off. At the border the second segment is hidden, and the first is still
  // full but now carries the text, "15".
  Frames(250);  // 15 s left
  ASSERT_NEAR(view->itemTime(), 15.0f, 0.05f);
  EXPECT_FLOAT_EQ(SegmentFill(0), 1.0f);
  EXPECT_EQ(SegmentText(0), "15");
  EXPECT_FALSE(Segment(1)->activeSelf());
}

TEST_F(GameViewDisplayTest, TheBusTurnsBlueUnderAShieldAndBlinksInItsLastSeconds) {
  StartGame(GameMode::GM_STAGE, 6);
  auto* renderer = BusBody()->GetComponent<MeshRenderer>();
  // The colour is read from the body's material, so a model that has none is given one before the
  // first check.
  if (renderer->sharedMaterial() == nullptr) renderer->SetSharedMaterial(Material::Create());
  GameObject* shield = BusBody()->transform()->Find("Shield")->gameObject();
  GameObject* shield2 = BusBody()->transform()->Find("Shield2")->gameObject();
  EXPECT_EQ(BodyColor(), Colors::White);
  EXPECT_FALSE(shield->activeSelf());

  ShieldLeft(10.0f);
  EXPECT_NEAR(BodyColor().b, 0.972549f, 1e-5f);
  EXPECT_NEAR(BodyColor().r, 0.0f, 1e-5f);
  EXPECT_TRUE(shield->activeSelf());
  EXPECT_FALSE(shield2->activeSelf());
  // The shield object is active, but its mesh is not drawn; what the player sees is the blue body.
  EXPECT_FALSE(shield->GetComponent<MeshRenderer>()->enabled());

  // 325 frames are 6.5 s, from 10 s down to 3.5 s. By then the blinking has begun and Shield2 has
  // taken over from Shield.
  Frames(325);  // 3.5 s left: white
  ASSERT_NEAR(view->itemTime(), 3.5f, 0.05f);
  EXPECT_NEAR(BodyColor().r, 1.0f, 0.05f);
  EXPECT_FALSE(shield->activeSelf());
  EXPECT_TRUE(shield2->activeSelf());
  // Half a second later the body has gone from white to blue, which shows a blink and not a
  // one-way fade.
  Frames(25);  // 3.0 s left: blue
  ASSERT_NEAR(view->itemTime(), 3.0f, 0.05f);
  EXPECT_NEAR(BodyColor().r, 0.0f, 0.05f);
  EXPECT_NEAR(BodyColor().g, 0.33f, 0.05f);

  // 200 frames are 4 s, more than the 3 s left. The end must bring back plain white, whatever
  // point the blink had reached.
  Frames(200);
  EXPECT_EQ(view->itemTime(), 0.0f);
  EXPECT_EQ(BodyColor(), Colors::White);
  EXPECT_FALSE(shield2->activeSelf());
  EXPECT_FALSE(Shown("pnlItemTimer"));
}

TEST_F(GameViewDisplayTest, TheCockpitViewShowsItsFrameAndBothSideMirrorsReverseShowsTheBackMirror) {
  StartGame(GameMode::GM_STAGE, 6);
  auto* camera = Widget("btnCameraControl")->GetComponent<CameraControlButton>();
  auto* gear = Widget("btnGear")->GetComponent<GearButton>();
  Camera* back = GameObject::Find("BackCamera")->GetComponent<Camera>();
  Camera* left = GameObject::Find("LeftCamera")->GetComponent<Camera>();
  // Each mirror picture is checked together with its camera, as they must switch as a pair: a
  // picture without its camera has nothing new to show, and a camera without its picture draws for
  // nothing. The left camera stands for both sides here.
  auto check = [&](bool front, bool sides, bool backShown) {
    EXPECT_EQ(Shown("imgFront"), front);
    EXPECT_EQ(Shown("leftMirror"), sides);
    EXPECT_EQ(Shown("rightMirror"), sides);
    EXPECT_EQ(left->enabled(), sides);
    EXPECT_EQ(Shown("backMirror"), backShown);
    EXPECT_EQ(back->enabled(), backShown);
  };
  while (camera->GetCameraType() != 1) camera->ChangeCameraStatus();
  check(false, false, false);
  // Gear 2 is reverse. Outside the cockpit it brings up the back mirror alone, and gear 0 takes it
  // away again.
  gear->SelectGear(2);
  check(false, false, true);
  gear->SelectGear(0);
  check(false, false, false);
  while (camera->GetCameraType() != 3) Widget("btnCamera")->GetComponent<Button>()->Press();
  // The gear is still 0 here, so the back mirror is shown by the cockpit view and not by
  // reversing.
  check(true, true, true);
}

TEST_F(GameViewDisplayTest, TheParkedCueBeatsWhileTheBusStandsInItsBayAndGoesWithIt) {
  StartGame(GameMode::GM_STAGE, 5);
  GameObject* cue = Widget("imgParkedCue");
  ASSERT_NE(cue, nullptr);
  EXPECT_FALSE(cue->activeSelf());
  // The first argument says that the bus stands in its bay, the second that a mission was
  // finished. Parked but not finished is the state that shows the cue.
  view->RefreshMission(true, false);
  EXPECT_TRUE(cue->activeSelf());
  // The beat is a change of size, not of colour, and it keeps going (even with time stopped).
  float smallest = 10.0f, largest = 0.0f;
  // The cue is sampled for 40 frames, 0.8 s, keeping the smallest and largest size. Both bounds
  // are needed: a cue held at one size would meet one of them but not both.
  for (int frame = 0; frame < 40; ++frame) {
    Frames(1);
    smallest = std::min(smallest, cue->transform()->localScale().x);
    largest = std::max(largest, cue->transform()->localScale().x);
  }
  EXPECT_LT(smallest, 1.05f);
  EXPECT_GT(largest, 1.2f);
  view->RefreshMission(true, false);  // still parked: the beat is not restarted
  EXPECT_TRUE(cue->activeSelf());
  view->RefreshMission(false, false);
  EXPECT_FALSE(cue->activeSelf());
  // The size is put back as well, so the next showing does not begin from the middle of a beat.
  EXPECT_FLOAT_EQ(cue->transform()->localScale().x, 1.0f);
}

TEST(CrashFeedbackTest, AHitCountsOnTheSideOfTheBodyItIsNearest) {
  // In the bus's own space negative x is left and positive z is front. The body is much longer
  // than wide, so the larger of the two numbers does not decide: x = 1.2, z = 2.0 is a hit on the
  // right, and x = -1.25, z = -4.0 one on the left.
  const struct {
    glm::vec3 local;
    HitSide side;
  } cases[] = {
      {{-1.25f, 1.0f, 0.0f}, HitSide::Left},   {{1.2f, 1.0f, 2.0f}, HitSide::Right},
      {{0.0f, 1.0f, 5.2f}, HitSide::Front},    {{0.3f, 1.0f, -5.0f}, HitSide::Back},
      // A front corner of the long body is its front, though it lies far out to the side.
      {{1.2f, 0.7f, 5.1f}, HitSide::Front},    {{-1.25f, 0.7f, -4.0f}, HitSide::Left},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CrashFeedback::SideOf(c.local), c.side) << c.local.x << ", " << c.local.z;
  }
}

TEST_F(GameViewDisplayTest, ACrashFlashesTheSideOfTheBusThatWasHitAndBurstsTheLostHeart) {
  StartGame(GameMode::GM_STAGE, 6);
  // Turned a quarter to the right: the bus's left is the world's -z.
  bus->transform()->SetEulerAngles({0.0f, 90.0f, 0.0f});
  // The hit is passed in world space, off along z. That would be ahead of an unturned bus, so the
  // left flash shows only if the point is first turned into the bus's own space.
  const glm::vec3 leftOfBus = bus->transform()->position() + glm::vec3(0.0f, 1.0f, 1.25f);
  view->AddCrashCount(leftOfBus);
  EXPECT_EQ(view->LivesLeft(), 1);
  GameObject* left = Widget("hitLeft");
  EXPECT_TRUE(left->activeSelf());
  EXPECT_GT(left->GetComponent<Image>()->color.a, 0.5f);
  for (const char* other : {"hitRight", "hitFront", "hitBack"}) EXPECT_FALSE(Shown(other)) << other;
  EXPECT_TRUE(GameObject::Find("MainCamera")->GetComponent<CameraTraking>()->isShaking());

  // The second heart bursts: it swells and fades while the panel already shows it empty.
  GameObject* pop = Widget("life2")->transform()->Find("pop")->gameObject();
  EXPECT_TRUE(pop->activeSelf());
  EXPECT_FALSE(Widget("life2")->transform()->Find("img")->gameObject()->activeSelf());
  EXPECT_TRUE(AudioManager::Instance()->IsPlayingSFX(CrashFeedback::kPopSound));
  // After 8 frames, 0.16 s, the heart has swollen past 1.3. After 30 more, 0.76 s in all, both the
  // heart and the flash must be gone.
  Frames(8);
  EXPECT_GT(pop->transform()->localScale().x, 1.3f);
  Frames(30);
  EXPECT_FALSE(pop->activeSelf());
  EXPECT_FALSE(left->activeSelf());
  // The first life was not lost, so its heart must not have burst along with the second.
  EXPECT_FALSE(Widget("life1")->transform()->Find("pop")->gameObject()->activeSelf());

  // Under the shield a hit still flashes but takes no heart.
  MainManager::Instance()->AddItem(0, 1);
  // The item is used before the hit, so the shield is already up when the crash is counted.
  view->RunGameAction(GameAction::GA_ITEMUSE);
  view->AddCrashCount(bus->transform()->position() + glm::vec3(5.2f, 1.0f, 0.0f));  // the front
  EXPECT_TRUE(Shown("hitFront"));
  EXPECT_FALSE(Widget("life1")->transform()->Find("pop")->gameObject()->activeSelf());
}

TEST_F(GameViewDisplayTest, TheTutorialPointerShowsTheNextControlUntilTheFirstMissionIsDone) {
  MainManager::Instance()->GetHardWareInfo().controlType = 0;
  StartGame(GameMode::GM_STAGE, 1);
  auto* pointer = Widget("imgTutoPointer")->GetComponent<TutorialPointerImage>();
  ASSERT_NE(pointer, nullptr);
  auto* pedals = Widget("btnBreakAccel")->GetComponent<BreakAccelButton>();
  EXPECT_TRUE(pointer->shown());
  EXPECT_EQ(pointer->centerPos(), pedals->imgAccel()->transform()->position());

  // Standing on the slot without the brake pressed moves the hint from the accelerator to the
  // brake. The pointer is set 20 units up and to the right of the brake's own position.
  view->RefreshMission(true, false);  // on the slot, not braking: the brake
  EXPECT_EQ(pointer->centerPos(), pedals->imgBreak()->transform()->position() + glm::vec3(20.0f, 20.0f, 0.0f));

  view->missionObject()->transform()->GetChild(0)->SetParent(nullptr);
  view->RefreshMission(false, true);
  // With the first mission done the lesson is over, so the pointer goes instead of turning back to
  // the accelerator.
  EXPECT_FALSE(pointer->shown());

  ResetGame();
  StartGame(GameMode::GM_STAGE, 2);
  // ResetGame ended the earlier game, so the pointer is fetched from the new view.
  pointer = Widget("imgTutoPointer")->GetComponent<TutorialPointerImage>();
  auto* gear = Widget("btnGear")->GetComponent<GearButton>();
  EXPECT_EQ(pointer->centerPos(), gear->GearImage(2)->transform()->position());
  // The pointer's jump goes 20 units to the left for the gear. Choosing gear 2 does what the hint
  // asks, and that hides it.
  EXPECT_EQ(pointer->jumpPos(), glm::vec3(-20.0f, 0.0f, 0.0f));
  gear->SelectGear(2);
  EXPECT_FALSE(pointer->shown());

  // The button layout keeps the gear where the first layout has it, and so the hint.
  ResetGame();
  // The type is set between the reset and the start, so the hint is placed for the button layout
  // from the beginning.
  MainManager::Instance()->GetHardWareInfo().controlType = 2;
  StartGame(GameMode::GM_STAGE, 2);
  pointer = Widget("imgTutoPointer")->GetComponent<TutorialPointerImage>();
  gear = Widget("btnGear")->GetComponent<GearButton>();
  EXPECT_TRUE(pointer->shown());
  EXPECT_EQ(pointer->centerPos(), gear->GearImage(2)->transform()->position());
  EXPECT_EQ(pointer->jumpPos(), glm::vec3(-20.0f, 0.0f, 0.0f));
}

// The centre of a widget's rectangle in window pixels.
glm::vec2 CentreOf(GameObject* widget) {
  const auto corners = RectTransform::Require(widget)->GetWorldCorners();
  return glm::vec2(corners[0] + corners[2]) * 0.5f;
}

TEST_F(GameViewDisplayTest, TheTutorialPointerSitsOnItsControlFromTheFirstHintAtEveryWindowSize) {
  MainManager::Instance()->GetHardWareInfo().controlType = 0;
  // Both windows have the same 16:9 shape, so the size alone differs, with scales of 1 and 1.5. A
  // pointer placed in unscaled units would pass at the first and miss at the second.
  for (const glm::ivec2 window : {glm::ivec2(1280, 720), glm::ivec2(1920, 1080)}) {
    SCOPED_TRACE(window.x);
    // The size is set before the game starts, as the point is where the first hint lands and not
    // where a later refresh moves it.
    Screen::SetSize(window.x, window.y);
    const float scale = static_cast<float>(window.y) / 720.0f;
    // Stage 1: the accelerator, on the first hint of the launch.
    ResetGame();
    StartGame(GameMode::GM_STAGE, 1);
    // Two frames let the layout settle before corners are read.
    Frames(2);
    auto* pointer = Widget("imgTutoPointer")->GetComponent<TutorialPointerImage>();
    ASSERT_TRUE(pointer->shown());
    const glm::vec2 ring = CentreOf(pointer->transform()->GetChild(0)->gameObject());
    auto* pedals = Widget("btnBreakAccel")->GetComponent<BreakAccelButton>();
    EXPECT_LT(glm::distance(ring, CentreOf(pedals->imgAccel()->gameObject())), 3.0f);

    // Stage 2: the R of the gear selector, drawn on its panel at (-38, 32) from the centre.
    ResetGame();
    StartGame(GameMode::GM_STAGE, 2);
    Frames(2);
    pointer = Widget("imgTutoPointer")->GetComponent<TutorialPointerImage>();
    ASSERT_TRUE(pointer->shown());
    // The offset is in layout units and the corners are in pixels, so it is scaled: at 1920x1080
    // it becomes (-57, 48).
    const glm::vec2 reverse = CentreOf(Widget("btnGear")) + glm::vec2(-38.0f, 32.0f) * scale;
    EXPECT_LT(glm::distance(CentreOf(pointer->transform()->GetChild(0)->gameObject()), reverse), 3.0f);
  }
}

// The window shapes the game is played in: tablets to tall phones, and a portrait window.
constexpr glm::ivec2 kWindowShapes[] = {{1024, 768}, {1280, 800}, {1280, 720}, {1560, 720},
                                        {1600, 720}, {1680, 720}, {720, 1280}};

// A rectangle in window pixels, kept so that min is no larger than max on both axes. Overlaps
// relies on that.
struct PixelRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  // Half a pixel of slack keeps neighbours that just touch from counting. With 0 to 100 beside
  // 99.6 to 200 the test is 99.6 < 99.5, which fails, so the two count as apart.
  bool Overlaps(const PixelRect& o) const {
    return min.x < o.max.x - 0.5f && o.min.x < max.x - 0.5f && min.y < o.max.y - 0.5f && o.min.y < max.y - 0.5f;
  }
};
PixelRect RectOf(GameObject* widget) {
  const auto c = RectTransform::Require(widget)->GetWorldCorners();
  // Taking the smaller and larger of each coordinate gives a proper rectangle whichever of the two
  // corners comes first.
  return {glm::min(glm::vec2(c[0]), glm::vec2(c[2])), glm::max(glm::vec2(c[0]), glm::vec2(c[2]))};
}

TEST_F(GameViewDisplayTest, EveryControlIsWhollyOnScreenApartAndAtItsEdgeInEveryWindowShape) {
  const char* controls[] = {"btnPause", "btnItem", "btnCamera", "pnlParkingInfo", "imgBreak", "imgAccel", "btnGear", "btnHand"};
  StartGame(GameMode::GM_STAGE, 6);
  for (const int controlType : {0, 1}) {
    MainManager::Instance()->GetHardWareInfo().controlType = controlType;
    view->Refresh();
    // A negative value means not measured yet. The distance is taken at 1280x720, the third shape,
    // and compared from there on, so the two shapes before it are not held against it.
    float gearToRightAt169 = -1.0f;
    for (const glm::ivec2 window : kWindowShapes) {
      SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y) + " layout " + std::to_string(controlType));
      Screen::SetSize(window.x, window.y);
      // One frame has to be enough for the controls to follow the new size, as Refresh is not
      // called again.
      Frames(1);
      std::vector<PixelRect> rects;
      for (const char* name : controls) {
        const PixelRect r = RectOf(Widget(name));
        EXPECT_GE(r.min.x, -0.5f) << name;
        EXPECT_GE(r.min.y, -0.5f) << name;
        EXPECT_LE(r.max.x, window.x + 0.5f) << name;
        EXPECT_LE(r.max.y, window.y + 0.5f) << name;
        // Each control is tested against those before it, so each pair is met once. The rectangles
        // are stored in the order of the names, which lets the index find the other control's
        // name.
        for (size_t i = 0; i < rects.size(); ++i) EXPECT_FALSE(r.Overlaps(rects[i])) << name << " and " << controls[i];
        rects.push_back(r);
      }
      // The gear selector keeps its distance to its side of the screen, in layout units.
      const float scale = std::min(window.x / 1280.0f, window.y / 720.0f);
      const PixelRect gear = RectOf(Widget("btnGear"));
      // The gear sits at the right edge in layout 0 and at the left in layout 1, so the gap is
      // measured on its own side.
      const float toEdge = (controlType == 0 ? window.x - gear.max.x : gear.min.x) / scale;
      if (window == glm::ivec2(1280, 720)) gearToRightAt169 = toEdge;
      if (gearToRightAt169 >= 0.0f) EXPECT_NEAR(toEdge, gearToRightAt169, 1.0f);
    }
    Screen::SetSize(1280, 720);
    Frames(1);
  }
}

TEST_F(GameViewDisplayTest, SizedControlsStayOnScreenAndApartInEveryLayoutAndShape) {
  StartGame(GameMode::GM_STAGE, 6);
  const glm::ivec2 windows[] = {{1024, 768}, {1280, 720}, {1680, 720}, {720, 1280}};  // 4:3, 16:9, 21:9, portrait
  for (const int controlType : {0, 1, 2}) {
    MainManager::Instance()->GetHardWareInfo().controlType = controlType;
    view->Refresh();
    std::vector<const char*> controls = {"imgBreak", "imgAccel", "btnGear", "btnPause", "btnCamera", "pnlParkingInfo"};
    // The button layout has three steering buttons in place of the wheel, so the list is built for
    // each layout. Testing the undrawn wheel there would report overlaps that no player sees.
    if (controlType == 2) {
      controls.push_back("btnSteerLeft");
      controls.push_back("btnSteerHorn");
      controls.push_back("btnSteerRight");
    } else {
      controls.push_back("btnHand");
    }
    for (const int percent : {80, 100, 150}) {
      ControlPrefs::SetScale(percent);
      for (const glm::ivec2 window : windows) {
        SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y) + " layout " +
                     std::to_string(controlType) + " at " + std::to_string(percent) + " %");
        Screen::SetSize(window.x, window.y);
        Frames(1);  // followed at once, without waiting for a refresh
        const float pixels = std::min(window.x / 1280.0f, window.y / 720.0f);
        const PixelRect gear = RectOf(Widget("btnGear"));
        // The gear is 270 units high at 100 %, so 216 at 80 % and 405 at 150 %. Without this check
        // a size setting that did nothing would pass all the tests below.
        EXPECT_NEAR((gear.max.y - gear.min.y) / pixels, 270.0f * percent / 100.0f, 1.0f) << "the gear is sized";
        std::vector<PixelRect> rects;
        for (const char* name : controls) {
          const PixelRect r = RectOf(Widget(name));
          EXPECT_GE(r.min.x, -0.5f) << name;
          EXPECT_GE(r.min.y, -0.5f) << name;
          EXPECT_LE(r.max.x, window.x + 0.5f) << name;
          EXPECT_LE(r.max.y, window.y + 0.5f) << name;
          for (size_t i = 0; i < rects.size(); ++i) EXPECT_FALSE(r.Overlaps(rects[i])) << name << " and " << controls[i];
          rects.push_back(r);
        }
      }
    }
  }
  // The size setting and the window outlive this game, so both are put back for the tests that
  // follow.
  ControlPrefs::SetScale(100);
  Screen::SetSize(1280, 720);
  Frames(1);
}

TEST_F(GameViewDisplayTest, TheControlsOpacityFadesTheControlsAndNothingElse) {
  StartGame(GameMode::GM_STAGE, 6);
  ControlPrefs::SetOpacity(60);
  Frames(1);
  // AlphaFor gives the opacity that reaches the widget, so 60 % must arrive as 0.6 at each driving
  // control while the pause button keeps 1.
  for (const char* name : {"imgBreak", "imgAccel", "btnGear", "imgHandle"}) {
    EXPECT_NEAR(CanvasGroup::AlphaFor(Widget(name)), 0.6f, 1e-4f) << name;
  }
  EXPECT_NEAR(CanvasGroup::AlphaFor(Widget("btnPause")), 1.0f, 1e-4f);
  ControlPrefs::SetOpacity(100);
  Frames(1);
  EXPECT_NEAR(CanvasGroup::AlphaFor(Widget("imgBreak")), 1.0f, 1e-4f);
}

TEST_F(GameViewDisplayTest, TheSensorBarShowsTheGapBehindInSegmentsAndMetresWhileReversing) {
  StartGame(GameMode::GM_STAGE, 6);
  GameObject* wall = GameObject::Create("Wall", GameObject::Find("Object")->transform());
  wall->AddComponent<BoxCollider>()->SetSize({8.0f, 3.0f, 1.0f});
  float rear = 1e9f;
  // The rear end is taken as the smallest z of the collider's parts. The search starts far above
  // any real place, so the first part always replaces it.
  for (Transform* probe : bus->transform()->FindDeep("Car_Collider")->children()) rear = std::min(rear, probe->position().z);
  // The wall is 1 deep, so its centre lies half of that behind its near face: 1.0 for the gap and
  // 0.5 for the half depth. The face then stands exactly 1.0 behind the bus.
  wall->transform()->SetPosition({0.0f, 1.5f, rear - 1.0f - 0.5f});
  auto* bar = Widget("pnlSensor")->GetComponent<ParkingSensorBar>();
  Frames(2);
  EXPECT_FALSE(Shown("imgSensorBg")) << "hidden while driving forward";

  Widget("btnGear")->GetComponent<GearButton>()->SelectGear(2);
  Frames(2);
  EXPECT_TRUE(Shown("imgSensorBg"));
  // The expected count comes from the same rule the bar uses, so the test checks that the bar was
  // given the right gap and not how many segments that makes.
  EXPECT_EQ(bar->litSegments(), ParkingBarSegments(1.0f));
  EXPECT_EQ(Widget("lblDistance")->GetComponent<Text>()->text, "1.0 m");
  // Lit segments are solid and the rest faint, whatever their colours.
  for (int i = 0; i < kSensorSegments; ++i) {
    const float alpha = Widget(("seg" + std::to_string(i)).c_str())->GetComponent<Image>()->color.a;
    EXPECT_FLOAT_EQ(alpha, i < bar->litSegments() ? 1.0f : ParkingSensorBar::kUnlitAlpha) << i;
  }
  // The wall is removed at once, so the next frames no longer find it. With nothing behind, the
  // bar stays on screen but shows no lit segment and a dash for the distance.
  DestroyImmediate(wall);
  Frames(2);
  EXPECT_EQ(bar->litSegments(), 0);
  EXPECT_EQ(Widget("lblDistance")->GetComponent<Text>()->text, "-");
  Widget("btnGear")->GetComponent<GearButton>()->SelectGear(3);
  Frames(1);
  EXPECT_FALSE(Shown("imgSensorBg"));
}

TEST_F(GameViewDisplayTest, TheChallengeCoinPanelIsSizedToItsIconAndCount) {
  StartGame(GameMode::GM_CHALLENGE, 0);
  Frames(1);
  const PixelRect panel = RectOf(Widget("imgInfoBg2"));
  EXPECT_LE(panel.max.x - panel.min.x, 220.0f);  // a short count, not the stage panel's width
  for (const char* inside : {"imgCoin", "lblMission"}) {
    const PixelRect r = RectOf(Widget(inside));
    // The comparison is sideways alone, since it is the panel's width that follows its content.
    EXPECT_TRUE(r.min.x >= panel.min.x && r.max.x <= panel.max.x) << inside;
  }
}

TEST_F(GameViewDisplayTest, TheSafeAreaInsetKeepsEdgeControlsInFromTheSides) {
  MainManager::Instance()->GetHardWareInfo().controlType = 0;
  StartGame(GameMode::GM_STAGE, 6);
  // At 1600x720 the height decides the scale, 720 / 720 = 1, so an inset of 40 moves the controls
  // by 40 pixels and can be compared directly.
  Screen::SetSize(1600, 720);
  Frames(1);
  // Both edges are measured before the inset is set, so the test checks the shift and not fixed
  // places.
  const float pauseLeft = RectOf(Widget("pnlBtns")).min.x;
  const float gearRight = RectOf(Widget("btnGear")).max.x;
  SetSafeAreaInset(40.0f);
  view->Refresh();  // the layout is placed again at each refresh
  Frames(1);
  // The two sides move in opposite directions: the left panel goes right and the gear goes left,
  // both towards the middle.
  EXPECT_NEAR(RectOf(Widget("pnlBtns")).min.x, pauseLeft + 40.0f, 0.5f);
  EXPECT_NEAR(RectOf(Widget("btnGear")).max.x, gearRight - 40.0f, 0.5f);
  // The inset is kept outside the view, so it is cleared here, or the layouts of later tests would
  // be shifted.
  SetSafeAreaInset(0.0f);
  Screen::SetSize(1280, 720);
}

}  // namespace
}  // namespace dm::game
