/*
 * Builds a drivable test scene entirely in code and holds the small components that animate it.
 * Key presses become wheel torque and steering in DemoDriver, whose late update copies the wheel
 * poses to the visible meshes while FollowCamera trails the car. Collisions and gate crossings are
 * reported to one shared EventBoard, which rewrites a UI label, and a slider feeds the camera
 * distance. The components refer to each other through raw pointers that own nothing;
 * BuildDemoScene sets them, so it must create and connect the objects before the first frame runs.
 */
#include "app/DemoScene.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/json/Json.h"
#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/MeshFilter.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace dm::app {
namespace {

// Used both to place the car and to reset it. The ground's top is at y 0, so with hubs 0.3 below
// the car's origin and a radius of 0.42 the wheels start 0.48 above it, leaving suspension travel
// aside.
constexpr glm::vec3 kStart{0.0f, 1.2f, -8.0f};

// Makes a new material on each call, so recolouring one object leaves the others alone.
std::shared_ptr<Material> Lit(const Color& color) {
  auto m = std::make_shared<Material>();
  m->SetColor(color);
  return m;
}

// Creates something that is only drawn. Position and scale are relative to the parent when one is
// given. Callers add a collider where one is wanted; the road, lane marks, gate posts and beam
// have none, so the car passes through them.
GameObject* Solid(const std::string& name, std::shared_ptr<Mesh> mesh, const Color& color, const glm::vec3& pos,
                  const glm::vec3& scale, Transform* parent = nullptr) {
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(pos);
  go->transform()->SetLocalScale(scale);
  go->AddComponent<MeshFilter>()->mesh = std::move(mesh);
  go->AddComponent<MeshRenderer>()->SetSharedMaterial(Lit(color));
  return go;
}

// Shows the latest physics events and plays a thud on each contact.
class EventBoard : public Component {
 public:
  Text* label = nullptr;
  AudioSource* thud = nullptr;
  int triggers = 0;
  int contacts = 0;
  // Keeps the last four lines, dropping the oldest when a fifth arrives, and rebuilds the whole
  // label. The counters are read here, so callers must raise them before reporting. With no label
  // the lines are still stored and appear at the next report that has one.
  void Report(const std::string& line) {
    lines_.push_back(line);
    if (lines_.size() > 4) lines_.erase(lines_.begin());
    std::string text = "<color=#FFD24A>Events</color>  triggers " + std::to_string(triggers) + ", contacts " +
                       std::to_string(contacts);
    for (const auto& l : lines_) text += "\n" + l;
    if (label != nullptr) label->text = text;
  }
  void Contact(const std::string& what) {
    ++contacts;
    Report("contact: " + what);
    // The clip stays empty when the sound asset is absent; contacts are then counted and shown in
    // silence.
    if (thud != nullptr && thud->clip) thud->Play();
  }

 private:
  std::vector<std::string> lines_;
};

// The gate's trigger volume.
class GateSensor : public Component {
 public:
  // Must be set before physics runs, because both handlers use it without a test.
  EventBoard* board = nullptr;
  void OnTriggerEnter(Collider& other) override {
    // Only entering is counted; leaving just adds a line to the board.
    ++board->triggers;
    board->Report("trigger enter: " + other.gameObject()->name());
  }
  void OnTriggerExit(Collider& other) override { board->Report("trigger exit: " + other.gameObject()->name()); }
};

// Arrow keys (or a game controller) drive the vehicle; the wheel meshes follow the colliders.
class DemoDriver : public Component {
 public:
  std::vector<WheelCollider*> wheels;  // front left, front right, rear left, rear right
  // Entry i shows the wheel in wheels[i], so both lists must be filled in the same order.
  std::vector<Transform*> wheelMeshes;
  EventBoard* board = nullptr;
  float throttleScale = 1.0f;

  void FixedUpdate() override {
    // Opposite keys cancel out: up and down together give 1 - 1 = 0.
    const float forward = (Input::GetKey(Key::UpArrow) ? 1.0f : 0.0f) - (Input::GetKey(Key::DownArrow) ? 1.0f : 0.0f);
    const float steer = (Input::GetKey(Key::RightArrow) ? 1.0f : 0.0f) - (Input::GetKey(Key::LeftArrow) ? 1.0f : 0.0f);
    const bool brake = Input::GetKey(Key::Space);
    for (size_t i = 0; i < wheels.size(); ++i) {
      WheelCollider* w = wheels[i];
      // The first two wheels steer by up to 30 degrees and the other two drive, so the order of
      // the list decides the car's handling. Full throttle gives 900 on each rear wheel, -900 in
      // reverse. Space brakes all wheels without cutting the motor torque.
      const bool front = i < 2;
      w->steerAngle = front ? 30.0f * steer : 0.0f;
      w->motorTorque = front ? 0.0f : 900.0f * throttleScale * forward;
      w->brakeTorque = brake ? 6000.0f : 0.0f;
    }
  }
  void LateUpdate() override {
    for (size_t i = 0; i < wheels.size() && i < wheelMeshes.size(); ++i) {
      glm::vec3 p;
      glm::quat q;
      wheels[i]->GetWorldPose(p, q);
      wheelMeshes[i]->SetPositionAndRotation(p, q);
    }
  }
  void OnCollisionEnter(const Collision& c) override {
    // The ground is told apart by its object name, so renaming it in BuildDemoScene would put its
    // contacts on the board too.
    if (board != nullptr && c.gameObject != nullptr && c.gameObject->name() != "Ground") board->Contact(c.gameObject->name());
  }
};

// Keeps the camera behind and above its target.
class FollowCamera : public Component {
 public:
  Transform* target = nullptr;
  // Also sets the height: at 12 the camera aims for a point 6.6 above the target. DragSlider
  // overwrites this value.
  float distance = 12.0f;
  void LateUpdate() override {
    if (target == nullptr) return;
    const glm::vec3 back = target->forward() * -distance;
    // The vertical part of back is dropped, so a car pitching over a bump does not throw the
    // camera up or down.
    const glm::vec3 want = target->position() + glm::vec3(back.x, distance * 0.55f, back.z);
    // Exponential smoothing covers the same share of the gap per second at any frame rate. At 1/60
    // s the exponent is -0.1 and k about 0.095; a zero time step gives k = 0 and the camera stays
    // put.
    const float k = 1.0f - std::exp(-6.0f * Time::deltaTime());
    transform()->SetPosition(glm::mix(transform()->position(), want, k));
    transform()->LookAt(target->position() + glm::vec3(0, 1, 0));
  }
};

// A knob dragged along a track; sets the camera distance.
class DragSlider : public Component {
 public:
  RectTransform* knob = nullptr;
  Text* caption = nullptr;
  FollowCamera* camera = nullptr;
  float value = 0.5f;
  // How far the knob's centre can travel: the 300 wide track less the 40 wide knob, which keeps
  // the knob inside at both ends.
  float trackWidth = 260.0f;
  bool WantsPointerEvents() const override { return true; }
  // A press alone changes nothing; the value moves only by dragging.
  void OnPointerDown(const PointerEventData* data) override {}
  void OnDrag(const PointerEventData* data) override {
    // The pointer moves in screen pixels while the track is measured in canvas units. At a scale
    // of 2, a drag of 52 pixels is 26 units, or 0.1 of the track. Without the division the knob
    // would outrun the pointer on an enlarged canvas.
    const float scale = Canvas::Of(gameObject()) != nullptr ? Canvas::Of(gameObject())->scaleFactor() : 1.0f;
    SetValue(value + data->delta.x / scale / trackWidth);
  }
  // Changes go through here so that knob, camera and caption agree. A value of 0.25 puts the knob
  // at -65 and the camera at 12. The caption cuts off decimals, so 12.8 reads 12 m. Parts not yet
  // connected are skipped.
  void SetValue(float v) {
    value = glm::clamp(v, 0.0f, 1.0f);
    if (knob != nullptr) knob->SetAnchoredPosition({(value - 0.5f) * trackWidth, 0.0f});
    if (camera != nullptr) camera->distance = 8.0f + 16.0f * value;
    if (caption != nullptr) caption->text = "Camera distance " + std::to_string(static_cast<int>(8 + 16 * value)) + " m";
  }
};

// Using one point for both anchors and the pivot pins the widget's corner to the same corner of
// its parent and makes size absolute. Anchor {1, 1} with position {-20, -20} sits 20 units in from
// the top right; y grows upward.
RectTransform* Widget(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject* go = GameObject::Create(name, parent);
  RectTransform* rt = RectTransform::Require(go);
  rt->SetAnchorMin(anchor);
  rt->SetAnchorMax(anchor);
  rt->SetPivot(anchor);
  rt->SetSizeDelta(size);
  rt->SetAnchoredPosition(pos);
  return rt;
}

Text* Label(const std::string& name, Transform* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size,
            const std::string& text, int fontSize, const Color& color = Colors::White) {
  RectTransform* rt = Widget(name, parent, anchor, pos, size);
  Text* t = rt->gameObject()->AddComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = color;
  return t;
}

// Returns one line per usable entry of the text table, made of its key and its fourth element. A
// missing asset or unreadable JSON gives an empty list, and the panel is then drawn without text.
std::vector<std::string> SixteenLanguages() {
  std::vector<std::string> lines;
  auto asset = Resources::Load<TextAsset>("Json/textData");
  Json doc;
  if (!asset || !ParseJson(asset->text, doc) || !doc.is_object()) return lines;
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    // The size is tested before index 3 is read; shorter or non-text entries are skipped.
    if (it.value().is_array() && it.value().size() > 3 && it.value()[3].is_string())
      lines.push_back(it.key() + "  " + it.value()[3].get<std::string>());
  }
  return lines;
}

}  // namespace

// Needs the resource roots in place, since it loads a sound and the text table.
void BuildDemoScene() {
  // Light and camera.
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({50, 30, 0});
  sun->AddComponent<Light>();
  GameObject* cam = GameObject::Create("Main Camera");
  cam->transform()->SetPosition({0, 8, -14});
  cam->AddComponent<Camera>();
  auto* follow = cam->AddComponent<FollowCamera>();

  // Ground, crates and a gate with a trigger inside.
  auto box = Mesh::SharedPrimitive("box");
  auto cylinder = Mesh::SharedPrimitive("cylinder");
  GameObject* ground = Solid("Ground", box, {0.55f, 0.78f, 0.45f, 1}, {0, -0.5f, 0}, {200, 1, 200});
  ground->AddComponent<BoxCollider>();
  // The layers are stacked to avoid flicker from faces at the same height: the ground ends at y 0,
  // the road at 0.02 and the lane marks at 0.04.
  Solid("Road", box, {0.42f, 0.44f, 0.48f, 1}, {0, 0.01f, 15.0f}, {8, 0.02f, 110.0f});
  for (int i = 0; i < 18; ++i) {
    Solid("Lane mark", box, {0.98f, 0.9f, 0.4f, 1}, {0, 0.03f, -38.0f + i * 6.0f}, {0.2f, 0.02f, 2.5f});
  }
  auto* board = GameObject::Create("EventBoard")->AddComponent<EventBoard>();
  for (int i = 0; i < 5; ++i) {
    // Crates 1.2 wide stand 1.5 apart, leaving gaps of 0.3. Their centre at half their height
    // rests them on the ground.
    GameObject* crate = Solid("Crate " + std::to_string(i + 1), box, {0.95f, 0.6f - 0.08f * i, 0.3f, 1},
                              {-3.0f + 1.5f * i, 0.6f, 26.0f}, {1.2f, 1.2f, 1.2f});
    crate->AddComponent<BoxCollider>();
    crate->AddComponent<Rigidbody>()->SetMass(40.0f);
  }
  Solid("Gate post L", box, {0.95f, 0.95f, 0.98f, 1}, {-4.5f, 2, 12}, {0.5f, 4, 0.5f});
  Solid("Gate post R", box, {0.95f, 0.95f, 0.98f, 1}, {4.5f, 2, 12}, {0.5f, 4, 0.5f});
  GameObject* beam = Solid("Gate beam", box, {0.98f, 0.35f, 0.3f, 1}, {0, 4.2f, 12}, {9.5f, 0.4f, 0.5f});
  // Loops without end, sliding between 4.2 and 3.6 and back.
  DOLocalMoveY(beam->transform(), 3.6f, 1.2f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutSine);
  GameObject* gate = GameObject::Create("Gate trigger");
  gate->transform()->SetPosition({0, 1.5f, 12});
  auto* gateBox = gate->AddComponent<BoxCollider>();
  // The 8.5 width exactly fills the gap between the posts, whose inner faces are at x -4.25 and
  // 4.25.
  gateBox->SetSize({8.5f, 3, 1.5f});
  // Without this the box would be an invisible wall across the road.
  gateBox->SetTrigger(true);
  gate->AddComponent<GateSensor>()->board = board;

  // The vehicle: a box body on four wheel colliders.
  GameObject* car = GameObject::Create("Demo car");
  car->transform()->SetPosition(kStart);
  car->SetLayer(Layers::NameToLayer("Player"));
  auto* body = car->AddComponent<Rigidbody>();
  body->SetMass(1200.0f);
  // A centre of mass below the origin makes the car harder to tip over in turns.
  body->SetCenterOfMass({0, -0.4f, 0});
  car->AddComponent<BoxCollider>()->SetSize({2.0f, 1.0f, 4.2f});
  Solid("Body", box, {0.98f, 0.82f, 0.2f, 1}, {0, 0.2f, 0}, {2.0f, 1.0f, 4.2f}, car->transform());
  Solid("Cabin", box, {0.55f, 0.75f, 0.95f, 1}, {0, 1.0f, -0.3f}, {1.8f, 0.7f, 2.2f}, car->transform());
  auto* driver = car->AddComponent<DemoDriver>();
  driver->board = board;
  // In the order DemoDriver expects: the front pair first, left before right.
  const glm::vec3 wheelPos[4] = {{-1.05f, -0.3f, 1.4f}, {1.05f, -0.3f, 1.4f}, {-1.05f, -0.3f, -1.4f}, {1.05f, -0.3f, -1.4f}};
  for (int i = 0; i < 4; ++i) {
    GameObject* w = GameObject::Create("Wheel " + std::to_string(i), car->transform());
    w->transform()->SetLocalPosition(wheelPos[i]);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = 0.42f;
    wc->mass = 20.0f;
    driver->wheels.push_back(wc);
    GameObject* mesh = Solid("Wheel mesh " + std::to_string(i), cylinder, {0.15f, 0.15f, 0.17f, 1}, wheelPos[i],
                             {0.84f, 0.3f, 0.84f});
    mesh->transform()->SetParent(nullptr);
    // The driver overwrites the holder's rotation every frame, so the quarter turn that lays the
    // cylinder along the axle has to sit on a child mesh.
    GameObject* holder = GameObject::Create("Wheel pose " + std::to_string(i));
    mesh->transform()->SetParent(holder->transform(), false);
    mesh->transform()->SetLocalPosition({0, 0, 0});
    mesh->transform()->SetLocalRotation(AngleAxis(90, {0, 0, 1}));
    driver->wheelMeshes.push_back(holder->transform());
  }
  follow->target = car->transform();

  // Rear-view camera into a texture.
  auto mirror = RenderTexture::Create(384, 160);
  GameObject* rear = GameObject::Create("BackCamera", car->transform());
  rear->transform()->SetLocalPosition({0, 1.6f, -2.3f});
  rear->transform()->SetLocalEulerAngles({10, 180, 0});
  auto* rearCam = rear->AddComponent<Camera>();
  // The picture goes to the texture, not the screen; the Mirror widget below shows it at the same
  // 384 by 160 size.
  rearCam->SetTargetTexture(mirror);
  rearCam->fieldOfView = 50;

  // Sound on contact.
  auto* thud = board->gameObject()->AddComponent<AudioSource>();
  if (Resources::Exists<AudioClip>("Sounds/SFX/Sn2")) thud->clip = Resources::Load<AudioClip>("Sounds/SFX/Sn2");
  board->thud = thud;

  // UI.
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  Transform* ui = canvasObject->transform();
  board->label = Label("Events", ui, {0, 1}, {20, -20}, {520, 150}, "", 22);
  // Comes after the label is set, so the hint is visible from the start.
  board->Report("drive with the arrow keys, Space brakes");

  RectTransform* frame = Widget("Mirror frame", ui, {0, 0}, {16, 16}, {396, 172});
  frame->gameObject()->AddComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.9f};
  RectTransform* view = Widget("Mirror", frame->transform(), {0.5f, 0.5f}, {0, 0}, {384, 160});
  view->gameObject()->AddComponent<RawImage>()->SetTexture(mirror);

  RectTransform* button = Widget("Reset", ui, {1, 1}, {-20, -20}, {200, 64});
  button->gameObject()->AddComponent<Image>()->color = {0.2f, 0.55f, 0.95f, 1};
  auto* resetButton = button->gameObject()->AddComponent<Button>();
  Label("Label", button->transform(), {0.5f, 0.5f}, {0, 0}, {200, 64}, "Reset car", 26)->alignment = TextAnchor::MiddleCenter;
  // Captures plain pointers, so the car and the board must live as long as the button can be
  // clicked.
  resetButton->onClick.AddListener([car, body, board] {
    // glm takes w first, so this is the identity rotation. The velocities are cleared too, or the
    // car would carry its old motion on from the start point.
    car->transform()->SetPositionAndRotation(kStart, glm::quat(1, 0, 0, 0));
    body->SetVelocity({0, 0, 0});
    body->SetAngularVelocity({0, 0, 0});
    board->Report("button: car reset");
  });

  RectTransform* track = Widget("Slider", ui, {1, 1}, {-20, -110}, {300, 44});
  track->gameObject()->AddComponent<Image>()->color = {1, 1, 1, 0.35f};
  RectTransform* knob = Widget("Knob", track->transform(), {0.5f, 0.5f}, {0, 0}, {40, 40});
  knob->gameObject()->AddComponent<Image>()->color = {1, 0.85f, 0.25f, 1};
  auto* slider = track->gameObject()->AddComponent<DragSlider>();
  slider->knob = knob;
  slider->camera = follow;
  slider->caption = Label("Caption", ui, {1, 1}, {-20, -160}, {300, 30}, "", 20);
  slider->caption->alignment = TextAnchor::UpperRight;
  // Must follow the three assignments above, as it pushes the value into them. 8 + 16 * 0.25 gives
  // 12, the camera's own default.
  slider->SetValue(0.25f);

  const auto languages = SixteenLanguages();
  // The height is sixteen rows of 24 plus a margin of 8 above and below, 400 in all. It does not
  // follow the list's length, so a seventeenth line would run past the panel.
  RectTransform* panel = Widget("Languages", ui, {1, 0}, {-16, 16}, {470, 16 * 24 + 16});
  panel->gameObject()->AddComponent<Image>()->color = {0.08f, 0.1f, 0.14f, 0.72f};
  for (size_t i = 0; i < languages.size(); ++i) {
    Label("Line", panel->transform(), {0, 1}, {12, -8.0f - 24.0f * static_cast<float>(i)}, {450, 24}, languages[i], 16);
  }
}

}  // namespace dm::app
