/*
 * Builds a small engine scene chosen by name, draws it in a hidden window and saves the picture.
 * RenderPreview prepares the asset folder, the window and the runtime, then BuildScene picks a
 * builder, which places objects through Place and PlaceVehicle and adds a sun and a camera. A
 * builder returns false for a name or number it can't serve, and then no frame is run. The
 * objects, resource roots and render settings are engine-wide state, so the builders may run only
 * while the Runtime lives and after the settings are reset.
 */
#include "Preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/trigonometric.hpp>

#include "Catalog.h"
#include "Files.h"
#include "Vehicles.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/MeshFilter.h"
#include "engine/resources/Resources.h"

namespace dm::modelgen {
namespace {

// A hidden window with a GL 3.3 core context, as the game's window back end makes one.
GameObject* Place(const std::string& name, const std::string& mesh, const std::vector<std::string>& materials,
                  const glm::vec3& position, float yaw, Transform* parent = nullptr) {
  // The pose is local: with a parent, position and yaw are relative to it, without one they are
  // the world's. If the mesh doesn't load, the object comes back with its pose but without a
  // filter or renderer.
  GameObject* go = GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalEulerAngles({0.0f, yaw, 0.0f});
  auto meshResource = Resources::Load<Mesh>(mesh);
  if (!meshResource) return go;
  go->AddComponent<MeshFilter>()->mesh = meshResource;
  std::vector<std::shared_ptr<Material>> mats;
  for (const std::string& m : materials) mats.push_back(Resources::Load<Material>(m));
  go->AddComponent<MeshRenderer>()->SetSharedMaterials(std::move(mats));
  return go;
}

// A vehicle as its prefab assembles it: body, wheels at the documented places, shadow.
GameObject* PlaceVehicle(const VehicleLayout& l, const glm::vec3& position, float yaw, const std::string& bodyMaterial) {
  // The body mesh is found at folder/name, so the layout's name must match the mesh file. Wheels
  // and shadow are children, so their places are given in the body's space and turn with its yaw.
  GameObject* root = Place(l.name, l.folder + "/" + l.name, {bodyMaterial}, position, yaw);
  for (const WheelPlace& w : l.Wheels()) Place(w.name, l.wheelModel, {"Materials/VertexLit"}, w.position, 0, root->transform());
  // OneBus looks for this child by the name "Shadow" to hide it, so the two strings must stay the
  // same.
  GameObject* shadow = Place("Shadow", l.shadowModel, {"Materials/Shadow"}, {0, 0, 0}, 0, root->transform());
  // The shadow is itself a mesh under the vehicle; left on, it would take part in the sun's
  // shadows as well.
  shadow->GetComponent<MeshRenderer>()->castShadows = false;
  return root;
}

// The floor uses the engine's shared plane and a material made in code, so it needs no file from
// the asset folder. Only x and z are scaled, because the plane has no thickness.
void Ground(const glm::vec3& center, float size) {
  GameObject* g = GameObject::Create("Floor");
  g->transform()->SetPosition(center);
  g->transform()->SetLocalScale({size, 1, size});
  g->AddComponent<MeshFilter>()->mesh = Mesh::SharedPrimitive("plane");
  g->AddComponent<MeshRenderer>()->SetSharedMaterial(Material::Create(ShaderKind::Lit, Color(0.78f, 0.8f, 0.8f, 1)));
}

// The sun shines from over the viewer's left shoulder, so the faces in view are lit.
void Sun(const glm::vec3& eye, const glm::vec3& target) {
  const glm::vec3 look = target - eye;
  // The yaw comes from the view direction on the ground alone; the eye's height plays no part.
  // Looking straight along +z gives 0, so the sun gets 35 degrees, always with a pitch of 50.
  const float yaw = glm::degrees(std::atan2(look.x, look.z)) + 35.0f;
  GameObject* sun = GameObject::Create("Directional Light");
  sun->transform()->SetEulerAngles({50, yaw, 0});
  sun->AddComponent<Light>();
}

// Adds the sun along with the camera, because its direction depends on the same two points. Call
// it once for a scene, or there will be two suns and two cameras.
void Eye(const glm::vec3& position, const glm::vec3& target, float fov) {
  Sun(position, target);
  GameObject* go = GameObject::Create("MainCamera");
  go->transform()->SetPosition(position);
  go->transform()->LookAt(target);
  Camera* c = go->AddComponent<Camera>();
  c->fieldOfView = fov;
  c->clearFlags = CameraClearFlags::Skybox;
  c->farClipPlane = 3000.0f;
}

bool BusScene(const std::string& scene) {
  const std::vector<VehicleModel> buses = BuildBuses();
  const bool rear = scene == "buses-rear";
  const std::string material = scene == "brakes" ? "Materials/Bus_Break" : "Materials/Bus";
  for (size_t i = 0; i < buses.size(); ++i) {
    // Eight columns centred on x = 0: the factor runs from -3.5 to 3.5, so the buses stand from
    // -14.7 to 14.7. The two rows have room for sixteen; index 16 would land on the place of index
    // 8.
    const float x = (static_cast<float>(i % 8) - 3.5f) * 4.2f;
    const float z = i < 8 ? 0.0f : -16.0f;
    PlaceVehicle(buses[i].layout, {x, 0, z}, rear ? 180.0f : 0.0f, material);
  }
  Ground({0, 0, 0}, 400);
  if (rear) {
    Eye({-22, 14, -48}, {2, 0, -9}, 42);
  } else {
    Eye({22, 13, 31}, {-2, 0, -7}, 42);
  }
  return true;
}

// One bus three times: from the front, from the back with the brake lamps off and on (or, for
// the ghost, the last one see-through).
bool OneBus(int index, bool ghost) {
  const std::vector<VehicleModel> buses = BuildBuses();
  // The number counts from 1, so "bus:1" shows buses[0]. Text that isn't a number arrives as 0 and
  // is refused here too.
  if (index < 1 || index > static_cast<int>(buses.size())) return false;
  const VehicleLayout& l = buses[index - 1].layout;
  PlaceVehicle(l, {-6.0f, 0, 0}, 35.0f, "Materials/Bus");
  // 215 is 35 plus half a turn, so the back is seen at the same slant as the front beside it.
  PlaceVehicle(l, {0.5f, 0, 0}, 215.0f, "Materials/Bus");
  GameObject* last = PlaceVehicle(l, {7.0f, 0, 0}, 215.0f, ghost ? "Materials/Bus_Ghost" : "Materials/Bus_Break");
  if (ghost) {
    // As the ghost does it: the ghost material on the body and every child but the shadow, which goes.
    auto material = Resources::Load<Material>("Materials/Bus_Ghost");
    // Only direct children are visited, which is enough because PlaceVehicle hangs wheels and
    // shadow straight on the body. The body itself already got the ghost material when it was
    // placed.
    for (Transform* child : last->transform()->children()) {
      if (child->gameObject()->name() == "Shadow") {
        // Switching the shadow off, rather than destroying it, leaves the list of children
        // unchanged while the loop walks it.
        child->gameObject()->SetActive(false);
      } else if (MeshRenderer* r = child->gameObject()->GetComponent<MeshRenderer>()) {
        r->SetSharedMaterial(material);
      }
    }
    PlaceVehicle(BuildCars()[3].layout, {9.0f, 0, 3.0f}, 90.0f, "Materials/VertexLit");
  }
  Ground({0, 0, 0}, 200);
  Eye({0, 8, 19}, {0.5f, 1.3f, 0}, 50);
  return true;
}

// The views the bus template's cameras give: the cockpit camera, or the left mirror camera
// (which looks back along the side), over a slot, a cone and a car around the bus.
bool BusCamera(int index, bool mirror) {
  const std::vector<VehicleModel> buses = BuildBuses();
  if (index < 1 || index > static_cast<int>(buses.size())) return false;
  const VehicleLayout& l = buses[index - 1].layout;
  // The bus stands at the origin without a turn, so the camera places in its layout, which are in
  // the bus's space, can be used below as world positions.
  PlaceVehicle(l, {0, 0, 0}, 0, "Materials/Bus");
  Place("Ground", "Models/Ground/Ground_Lot", {"Materials/VertexLit"}, {0, 0, 10}, 0);
  // What lies at positive z, this cone and the slot lines, is there for the cockpit view; the
  // second cone and the car at negative z are there for the mirror view.
  Place("Cone", "Models/Props/Cone", {"Materials/VertexLit"}, {1.5f, 0, 12}, 0);
  Place("Cone", "Models/Props/Cone", {"Materials/VertexLit"}, {-3.5f, 0, -8}, 0);
  Place("Lines", "Models/Markings/Slot_Lines", {"Materials/Line_BY"}, {0, 0, 16}, 0);
  const std::vector<VehicleModel> cars = BuildCars();
  PlaceVehicle(cars[11].layout, {-4.5f, 0, -4}, 0, "Materials/VertexLit");
  // Eye isn't used here, since it aims at a target while this camera has fixed angles, so the sun
  // has to be added by hand.
  Sun({0, 10, -20}, {0, 0, 0});
  GameObject* go = GameObject::Create("MainCamera");
  const float pitch = mirror ? (index == 16 ? 6.0f : 10.0f) : 15.0f;
  go->transform()->SetPosition(mirror ? l.leftCamera : l.cockpit);
  // 182 looks back along the bus and 2 degrees towards -x, the side where the car and the second
  // cone stand.
  go->transform()->SetEulerAngles({pitch, mirror ? 182.0f : 0.0f, 0});
  Camera* c = go->AddComponent<Camera>();
  c->fieldOfView = mirror ? 40.0f : 60.0f;
  c->clearFlags = CameraClearFlags::Skybox;
  return true;
}

// Eight buses side by side, close up, from the front or the back.
bool BusRow(int first, bool rear) {
  const std::vector<VehicleModel> buses = BuildBuses();
  // The row ends early when the list does. With first at 8 it shows the ninth bus to the
  // sixteenth, 3.8 apart from x = -13.3 to 13.3.
  for (int i = 0; i < 8 && first + i < static_cast<int>(buses.size()); ++i) {
    PlaceVehicle(buses[first + i].layout, {(static_cast<float>(i) - 3.5f) * 3.8f, 0, 0}, rear ? 180.0f : 0.0f,
                 "Materials/Bus");
  }
  Ground({0, 0, 0}, 300);
  // The camera stays put for both views; it is the half turn of the buses that brings their backs
  // into sight.
  Eye({17, 9, 30}, {0, 1.0f, 1.5f}, 36);
  return true;
}

// An empty name means every car in a grid; otherwise only the car with exactly that name is
// placed, alone in the middle and turned by 30 degrees.
bool CarScene(const std::string& scene, const std::string& only) {
  const std::vector<VehicleModel> cars = BuildCars();
  const bool rear = scene == "cars-rear";
  int slot = 0;
  for (const VehicleModel& car : cars) {
    if (!only.empty() && car.layout.name != only) continue;
    // Seven cars to a row, from x = -9 to 9, with each further row 7 behind. Slot 9 is the third
    // of the second row: x = (2 - 3) * 3 = -3 and z = -7.
    const float x = only.empty() ? (static_cast<float>(slot % 7) - 3.0f) * 3.0f : 0.0f;
    const float z = only.empty() ? -static_cast<float>(slot / 7) * 7.0f : 0.0f;
    PlaceVehicle(car.layout, {x, 0, z}, rear ? 180.0f : (only.empty() ? 0.0f : 30.0f), "Materials/VertexLit");
    ++slot;
  }
  // No car had the name asked for, so the caller reports an unknown scene.
  if (slot == 0) return false;
  Ground({0, 0, 0}, 400);
  if (!only.empty()) {
    Eye({0, 3.5f, 8.5f}, {0, 0.7f, 0}, 45);
  } else {
    Eye({12, 9, 14}, {0, 0, -6}, 44);
  }
  return true;
}

// Props and markings in a grid, each on its own paint where it has one.
bool PropScene() {
  struct Item {
    const char* mesh;
    std::vector<std::string> materials;
  };
  const std::string lit = "Materials/VertexLit";
  const std::vector<Item> items = {
      {"Models/Props/Cone", {lit}},
      {"Models/Props/Barrier", {lit}},
      {"Models/Props/Barrier_Jersey", {lit}},
      {"Models/Props/Gate_Post", {lit}},
      {"Models/Props/Billboard", {"Materials/Billboard", lit}},
      {"Models/Props/Bump", {lit}},
      {"Models/Props/Kerb", {lit}},
      {"Models/Props/StopSign", {lit}},
      {"Models/Pickups/Coin", {lit}},
      {"Models/Pickups/Life", {lit}},
      {"Models/Pickups/Star", {lit}},
      {"Models/Markings/Arrow", {"Materials/VertexUnlit"}},
      {"Models/Markings/Crossing", {lit}},
      {"Models/Markings/StopLine", {lit}},
      {"Models/Markings/Slot_Turntable", {lit}},
      {"Models/Markings/Lot_Line", {lit}},
  };
  for (size_t i = 0; i < items.size(); ++i) {
    // Four items to a row, 9 apart: item 5 stands at x = (1 - 1.5) * 9 = -4.5 and z = -9.
    const float x = (static_cast<float>(i % 4) - 1.5f) * 9.0f;
    const float z = -static_cast<float>(i / 4) * 9.0f;
    GameObject* go = Place(items[i].mesh, items[i].mesh, items[i].materials, {x, 0, z}, 20.0f);
    if (std::string(items[i].mesh).find("Gate_Post") != std::string::npos) {
      // The arm is a child of the post, so it shares the post's turn of 20 degrees and its
      // position is measured from the post.
      Place("Arm", "Models/Props/Gate_Arm", {lit}, {0, 1.0f, 0}, 0, go->transform());
    }
    // Pickups are raised by 1 so that they float as they would in play. Only the position is
    // replaced; the turn given by Place stays.
    if (std::string(items[i].mesh).find("Pickups") != std::string::npos) go->transform()->SetLocalPosition({x, 1.0f, z});
  }
  // A directed slot, an undirected slot with its glow: the prefab's children.
  for (int k = 0; k < 2; ++k) {
    GameObject* slot = GameObject::Create("Slot");
    slot->transform()->SetPosition({24.0f, 0.0f, -6.0f - k * 15.0f});
    Place("Slot_Arrow", "Models/Markings/Slot_Arrow", {"Materials/Line_BY"}, {0, 0, 0}, 0, slot->transform());
    Place("light_quad", "Models/Markings/Slot_LightQuad", {k == 0 ? "Materials/Line_Y" : "Materials/Line_G"}, {0, 0, 0},
          0, slot->transform());
    Place("Slot_Lines", "Models/Markings/Slot_Lines", {k == 0 ? "Materials/Line_BY" : "Materials/Line_BG"}, {0, 0, 0}, 0,
          slot->transform());
  }
  Place("Ground", "Models/Ground/Ground_Asphalt", {lit}, {8, 0, -14}, 0);
  Place("Ground", "Models/Ground/Ground_Asphalt", {lit}, {8, 0, -54}, 0);
  // The floor lies 0.05 lower than the asphalt tiles, because two surfaces at the same height
  // would flicker through each other.
  Ground({0, -0.05f, 0}, 400);
  Eye({8, 24, 20}, {8, 0, -14}, 50);
  return true;
}

// The builder's decoration pass on a small ground: a 3 x 3 block with its middle missing (a
// hole) and one more cell to the side, so that every kind of edge and corner piece shows.
bool DecoScene(const std::string& scene) {
  using Cell = std::pair<int, int>;
  std::vector<Cell> ground = {{0, 0}, {40, 0}, {80, 0}, {0, 40}, {80, 40}, {0, 80}, {40, 80}, {80, 80}, {120, 40}};
  const std::string lit = "Materials/VertexLit";
  const char* tiles[] = {"Ground_Lot", "Ground_Asphalt", "Ground_Lanes"};
  // Tiles are placed before the search for holes, which adds cells to this same list; a hole
  // therefore never gets a tile.
  for (size_t i = 0; i < ground.size(); ++i) {
    Place("Ground", std::string("Models/Ground/") + tiles[i % 3], {lit},
          {static_cast<float>(ground[i].first), 0, static_cast<float>(ground[i].second)}, 0);
  }
  const Cell side[4] = {{0, 40}, {40, 0}, {0, -40}, {-40, 0}};
  const Cell diagonal[4] = {{-40, 40}, {40, 40}, {40, -40}, {-40, -40}};
  auto add = [](const Cell& a, const Cell& b) { return Cell{a.first + b.first, a.second + b.second}; };
  std::set<Cell> g(ground.begin(), ground.end()), holes;
  std::map<Cell, int> count;
  for (const Cell& c : ground) {
    for (const Cell& s : side) {
      // Counts for each empty cell how many ground cells touch it by a side. The middle cell (40,
      // 40) reaches 4, while (120, 0) reaches only 2, from (80, 0) and (120, 40).
      if (!g.count(add(c, s))) ++count[add(c, s)];
    }
  }
  for (const auto& [c, n] : count) {
    // From here on a hole counts as ground, so the cells around it get no edge pieces facing
    // inwards.
    if (n >= 3) {
      holes.insert(c);
      ground.push_back(c);
      g.insert(c);
    }
  }
  std::map<Cell, int> edge, corner;
  std::vector<Cell> edgeOrder;
  for (const Cell& c : ground) {
    for (int i = 0; i < 4; ++i) {
      const Cell n = add(c, side[i]);
      if (g.count(n) || holes.count(n)) continue;
      // The test must come before the next line, which creates the map entry. The separate list
      // keeps the order of discovery, which the map, sorted by cell, would lose; it decides which
      // cell gets the gate.
      if (!edge.count(n)) edgeOrder.push_back(n);
      // Bit i says that ground lies one step back against side[i]. Cell (120, 0) gets bit 1 from
      // (80, 0) and bit 2 from (120, 40), so its mask is 2 + 4 = 6 and its piece is edges[6],
      // "deco_2" with yaw 0.
      edge[n] |= 1 << i;
    }
  }
  for (const Cell& c : ground) {
    for (int i = 0; i < 4; ++i) {
      const Cell n = add(c, diagonal[i]);
      // Cells that touch ground by a side are already edges, so this pass needs the edge map
      // complete. What remains touches the ground only at a corner.
      if (g.count(n) || holes.count(n) || edge.count(n)) continue;
      corner[n] |= 1 << i;
    }
  }
  struct Row {
    const char* name;
    float yaw;
  };
  const Row edges[16] = {{"deco_3", 0},   {"deco_a", 180}, {"deco_a", 270}, {"deco_2", 270}, {"deco_gate", 180}, {"deco_3", 0},
                         {"deco_2", 0},   {"deco_3", 0},   {"deco_a", 90},  {"deco_2", 180}, {"deco_3", 0},      {"deco_3", 0},
                         {"deco_2", 90},  {"deco_3", 0},   {"deco_3", 0},   {"deco_3", 0}};
  // Indexed by the diagonal mask; an empty name means no piece. Cell (120, -40) touches only (80,
  // 0), through diagonal[2], so its mask is 4 and it stays empty.
  const Row corners[16] = {{"deco_side2", 0}, {"deco_corner", 90}, {"deco_corner", 180}, {"deco_side2", 0},
                           {"", 180},         {"deco_side2", 0},   {"deco_side2", 0},    {"deco_side2", 0},
                           {"deco_side2", 0}, {"", 180},           {"deco_side2", 0},    {"deco_side2", 0},
                           {"deco_side2", 0}, {"deco_side2", 0},   {"deco_side2", 0},    {"deco_side2", 0}};
  auto deco = [&](const std::string& name, const Cell& c, float yaw) {
    Place(name, "Models/Deco/" + name, {lit}, {static_cast<float>(c.first), 0, static_cast<float>(c.second)}, yaw);
  };
  for (const Cell& h : holes) deco("deco_3", h, 0);
  bool gateDone = false;
  int variety = 0;
  for (const Cell& c : edgeOrder) {
    const Row row = edges[edge[c]];
    std::string name = row.name;
    // Plain edges take deco_a, deco_b and deco_c in turn, so neighbours don't all look alike.
    if (name == "deco_a") name = std::string("deco_") + "abc"[variety++ % 3];
    if (name == "deco_gate") {
      // Only the first such cell, (0, -40), gets the gate. The highway pieces run from it along x
      // in both directions, so they already fill the other cells on that side, such as (40, -40)
      // and (80, -40).
      if (gateDone) continue;
      gateDone = true;
      for (int dx = -400; dx <= 360; dx += 40) {
        // Offset 0 is left out because the gate itself goes there, placed after the loop.
        if (dx != 0) deco("deco_highway", {c.first + dx, c.second}, row.yaw);
      }
    }
    deco(name, c, row.yaw);
  }
  for (const auto& [c, mask] : corner) {
    if (corners[mask].name[0] != '\0') deco(corners[mask].name, c, corners[mask].yaw);
  }
  Place("Terrain", "Models/Deco/Terrain", {lit}, {0, 0, 0}, 0);
  // A bus and a car for scale.
  const std::vector<VehicleModel> buses = BuildBuses();
  PlaceVehicle(buses[0].layout, {40, 0, 5}, 20, "Materials/Bus");
  if (scene == "deco-high") {
    Eye({60, 190, -150}, {60, 0, 30}, 50);
  } else if (scene == "deco-gate") {
    Eye({22, 11, -62}, {0, 2, -38}, 55);
  } else if (scene == "deco-corner") {
    Eye({-75, 22, -85}, {-30, 0, -25}, 55);
  } else if (scene == "deco-edge") {
    Eye({-10, 9, 30}, {-40, 2, 50}, 55);
  } else {
    // Any other name that begins with "deco" ends up with this view, since BuildScene tests only
    // the prefix.
    Eye({150, 45, -90}, {50, 0, 30}, 50);
  }
  // These settings outlive the scene's objects, which is why RenderPreview resets them after the
  // picture as well as before it.
  RenderSettings::Get().fogStartDistance = 200.0f;
  RenderSettings::Get().fogEndDistance = 900.0f;
  RenderSettings::Get().shadowAreaSize = 160.0f;
  return true;
}

bool BuildScene(const std::string& scene) {
  if (scene == "buses" || scene == "buses-rear" || scene == "brakes") return BusScene(scene);
  // rfind with position 0 is a prefix test, and the number added to the pointer is the prefix's
  // length: for "bus:12", skipping 4 characters leaves "12".
  if (scene.rfind("bus:", 0) == 0) return OneBus(std::atoi(scene.c_str() + 4), false);
  if (scene.rfind("ghost:", 0) == 0) return OneBus(std::atoi(scene.c_str() + 6), true);
  if (scene.rfind("cockpit:", 0) == 0) return BusCamera(std::atoi(scene.c_str() + 8), false);
  if (scene.rfind("mirror:", 0) == 0) return BusCamera(std::atoi(scene.c_str() + 7), true);
  if (scene == "row1" || scene == "row1-rear") return BusRow(0, scene == "row1-rear");
  if (scene == "row2" || scene == "row2-rear") return BusRow(8, scene == "row2-rear");
  if (scene == "cars" || scene == "cars-rear") return CarScene(scene, "");
  if (scene.rfind("car:", 0) == 0) return CarScene(scene, scene.substr(4));
  if (scene == "props") return PropScene();
  if (scene.rfind("deco", 0) == 0) return DecoScene(scene);
  return false;
}

}  // namespace

// Kept by hand next to BuildScene: a scene added there has to be added here to show up in the
// error message.
const char* PreviewScenes() { return "buses, buses-rear, brakes, row1, row1-rear, row2, row2-rear, bus:N, ghost:N, cockpit:N, mirror:N, cars, cars-rear, car:NAME, props, deco, deco-high, deco-gate, deco-corner, deco-edge"; }

int RenderPreview(const PreviewOptions& options) {
  std::string root = options.assetsDir;
  // Declared outside the branch so that it lasts until the function ends, since resources are read
  // from it while the scene is built and drawn.
  TempFolder temp;
  if (root.empty()) {
    if (!temp.Create()) return 1;
    root = temp.path();
    std::string error;
    for (const Asset& a : BuildCatalog()) {
      if (!WriteFile(root + "/" + a.path, a.bytes, error)) {
        std::fprintf(stderr, "dm_modelgen: %s\n", error.c_str());
        return 1;
      }
    }
  }
  dm::HiddenGlWindow window("dm_modelgen");
  if (!window.Open(options.width, options.height)) return 1;
  // Failure is the default; only a saved screenshot turns the result to 0.
  int result = 1;
  {
    // The inner block ends the runtime, and its objects with it, before the resources are unloaded
    // below. The window is declared outside, so the GL context is still there for both.
    Runtime rt;
    RenderSettings::Reset();
    // Old roots are dropped so that each asset comes from the chosen folder and not from one
    // registered earlier.
    Resources::ClearRoots();
    Resources::AddRoot(root);
    RenderSystem* system = RenderSystem::Get();
    if (!BuildScene(options.scene)) {
      std::fprintf(stderr, "dm_modelgen: unknown scene \"%s\" (scenes: %s)\n", options.scene.c_str(), PreviewScenes());
    } else {
      rt.RunFrames(3);
      if (system->SaveScreenshot(options.png)) {
        std::printf("dm_modelgen: %s: %d draw calls -> %s\n", options.scene.c_str(), system->stats().drawCalls,
                    options.png.c_str());
        result = 0;
      }
    }
  }
  Resources::UnloadAll();
  RenderSettings::Reset();
  return result;
}

}  // namespace dm::modelgen
