// The sixteen buses of the garage, "Bus_01" to "Bus_16", cheapest first. Each is built around
// the mirror and cockpit cameras the bus template gives it: the mirror housings sit just behind
// the left and right mirror cameras, the cockpit camera sits inside the shell, and the bonnet
// buses (Bus_12, Bus_13) put their cab behind a long bonnet as their forward cockpit asks.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "BusKit.h"
#include "Palette.h"

namespace dm::modelgen {
namespace {

using namespace bus;

// Fills in what the buses share around each one's axles, cameras and height. The index counts from
// 0 and the names from 1, so index 0 becomes Bus_01; each builder types the same name again for
// its Model, and the two are kept equal by hand. `top` goes into the bounds as given and is not
// measured from the model, so taller roof equipment needs a larger value in the call.
VehicleLayout BusLayout(int index, const char* style, std::vector<float> axles, const glm::vec3& leftCamera,
                        const glm::vec3& backCamera, const glm::vec3& cockpit, float top) {
  VehicleLayout l;
  char name[16];
  std::snprintf(name, sizeof name, "Bus_%02d", index + 1);
  l.name = name;
  l.style = style;
  l.folder = "Models/Buses";
  l.wheelModel = "Models/Wheels/Wheel_Bus";
  l.shadowModel = "Models/Shadows/Shadow_Bus";
  l.wheelRadius = kWheelRadius;
  l.track = kTrack;
  l.axles = std::move(axles);
  l.leftCamera = leftCamera;
  l.backCamera = backCamera;
  l.cockpit = cockpit;
  // A mirror housing is 0.14 wide and centred on its camera, so it reaches 0.07 further out: a
  // camera at x -1.7 gives 1.77. The other term, 1.29, is the wall plus room for skins and takes
  // over if a camera is set close in.
  const float halfX = std::max(kHalfWidth + 0.04f, std::fabs(leftCamera.x) + 0.07f);
  // The box starts at 0.30, the underside of the bumpers, and not at the ground, because the
  // wheels are a model of their own.
  l.boundsMin = {-halfX, kSkirtBottom - 0.02f, -kBumper};
  l.boundsMax = {halfX, top, kBumper};
  l.maxTriangles = 3000;
  l.brakeLamps = true;
  // The body probes of the bus template: front left, front right, rear right, rear left.
  l.probes = {{-1.2f, 0.7f, 4.9f}, {1.2f, 0.7f, 4.9f}, {1.1f, 0.7f, -4.9f}, {-1.1f, 0.7f, -4.9f}};
  return l;
}

// Pieces most buses share: skirt, bumpers, plates, mirrors.
void Running(BusKit& kit, const Color& skirt, const Color& bumper, const Color& mirror) {
  kit.Skirt(skirt, pal::Charcoal);
  kit.Bumpers(bumper);
  // The bumpers span y 0.30 to 0.62. The front plate at 0.46 therefore sits on the bumper, while
  // the rear one at 0.82 is fixed to the body above it.
  kit.Plates(0.46f, 0.82f);
  kit.Mirrors(mirror, pal::Black);
}

// The kit holds references into v, so v is declared first and must stay in place until the last
// piece has been added. The other builders follow the same pattern: layout and empty model, shell,
// body colour, running pieces, then the dressing of sides, faces and roof.
VehicleModel CityBus() {
  VehicleModel v{BusLayout(0, "City bus", {2.95f, -2.75f}, {-1.7f, 2.5f, 4.0f}, {0, 3.5f, -6.5f}, {0, 2.5f, 3.5f},
                           3.1f + 0.28f),
                 Model("Bus_01")};
  BusKit kit(v.body, v.layout, StraightShell(3.1f, 0.12f, 0.05f, 1.3f, 0.12f, 0.1f, 0.16f));
  const Color body = pal::Sunflower;
  kit.Body(body);
  Running(kit, body, pal::Charcoal, pal::Charcoal);
  kit.SideBand(kRear, kFront, 2.62f, 2.94f, pal::White);
  kit.SideBand(kRear, kFront, 1.14f, 1.2f, pal::Charcoal);
  kit.SideBand(kRear, kFront, 1.24f, 1.31f, pal::White);
  // Seven panes over 9.45 give a pitch of 1.35, and pillars 0.09 wide leave 1.26 of glass between
  // them. The pillars take the body colour, so the windows look like separate openings.
  kit.SideWindows(-4.75f, 4.7f, 1.42f, 2.56f, 7, pal::Glass, body);
  // A door has to keep clear of the wheel arches, which reach 0.62 either side of an axle. The
  // front arch ends at 3.57 and this frame starts at 3.605. The frame stands 0.026 out and the
  // window pillars 0.02, so a door covers the window run and the glass needs no gap for it.
  kit.Door(4.18f, 1.15f, 0.36f, 2.6f, pal::Charcoal, pal::GlassDark);
  kit.Door(-0.1f, 1.25f, 0.36f, 2.6f, pal::Charcoal, pal::GlassDark);
  // Front: windscreen, route display, headlights, a white band.
  kit.FrontPanel(-1.06f, 1.06f, 1.3f, 2.6f, pal::Glass);
  kit.DestinationSign(2.64f, 2.95f, pal::Black, pal::Led);
  kit.FrontPanel(-1.2f, 1.2f, 1.16f, 1.24f, pal::White);
  kit.Headlights(0.72f, 0.88f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.36f, pal::Black);
  // Rear: window, engine grille, lamps.
  kit.RearPanel(-0.95f, 0.95f, 1.95f, 2.62f, pal::Glass);
  kit.RearPanel(-0.78f, 0.78f, 0.75f, 1.35f, pal::Charcoal);
  // Four slats 0.06 tall at a pitch of 0.14 fill y 0.82 to 1.30, inside the charcoal panel. They
  // stand 8 mm further out than it does, otherwise they would not show.
  for (int i = 0; i < 4; ++i) kit.RearPanel(-0.7f, 0.7f, 0.82f + i * 0.14f, 0.88f + i * 0.14f, pal::DarkGrey, 0.02f);
  kit.TailLights(1.05f, 1.55f, 0.22f);
  kit.RearPanel(-1.1f, 1.1f, 2.66f, 2.9f, pal::White);
  // Roof: white skin, air conditioning, hatches.
  kit.RoofBox(0, 0, {2.2f, 0.02f, 9.6f}, pal::White);
  kit.RoofBox(0, -1.6f, {1.6f, 0.28f, 2.4f}, pal::Silver);
  // Narrower and shorter than the silver box but 2 cm taller, so it shows as a raised grey lid
  // with a silver rim around it.
  kit.RoofBox(0, -1.6f, {1.2f, 0.3f, 1.9f}, pal::Grey);
  kit.RoofBox(0, 2.0f, {0.8f, 0.08f, 0.8f}, pal::Silver);
  kit.RoofBox(0, 0.4f, {0.8f, 0.08f, 0.8f}, pal::Silver);
  return v;
}

// The height passed on is the roof at 3.15 plus the 0.34 of the roof pod. The pod is sunk 1 cm and
// ends at 3.48, just under that limit.
VehicleModel MetroBus() {
  VehicleModel v{BusLayout(1, "Metro city bus, three doors", {2.95f, -2.6f}, {-1.7f, 2.5f, 4.0f}, {0, 3.5f, -6.5f},
                           {0, 2.5f, 3.5f}, 3.15f + 0.34f),
                 Model("Bus_02")};
  BusKit kit(v.body, v.layout, StraightShell(3.15f, 0.05f, 0.05f, 1.3f, 0.2f, 0.14f, 0.22f));
  const Color accent = pal::Teal;
  kit.Body(pal::White);
  Running(kit, accent, pal::Charcoal, pal::Charcoal);
  kit.SideBand(kRear, kFront, 1.08f, 1.36f, accent);
  kit.SideBand(kRear, kFront, 2.7f, 2.9f, accent);
  kit.SideWindows(-4.85f, 4.75f, 1.42f, 2.62f, 8, pal::GlassDark, pal::Black, 0.06f);
  kit.Door(4.22f, 1.1f, 0.36f, 2.64f, accent, pal::Glass);
  kit.Door(0.45f, 1.3f, 0.36f, 2.64f, accent, pal::Glass);
  // The third door fits behind the rear wheels: the arch ends at -3.22 and the frame starts at
  // -3.4. Moving the rear axle back by more than 0.18 would make them collide.
  kit.Door(-3.95f, 1.1f, 0.36f, 2.64f, accent, pal::Glass);
  kit.FrontPanel(-1.0f, 1.0f, 1.22f, 2.7f, pal::GlassDark);
  kit.DestinationSign(2.74f, 3.02f, pal::Black, pal::Led);
  // A range of 1.3 is wider than the bus on purpose: the panel is clamped to the flat face, here
  // 1.05 to each side, so it fills it from corner to corner. It stands only 0.008 out, so that
  // headlights and other panels at the usual depth stay on top. Later builders use the same idiom.
  kit.FrontPanel(-1.3f, 1.3f, 0.32f, 1.14f, accent, 0.008f);
  kit.Headlights(0.74f, 0.9f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.3f, pal::Black);
  kit.RearPanel(-0.95f, 0.95f, 1.9f, 2.7f, pal::GlassDark);
  kit.RearPanel(-1.3f, 1.3f, 0.32f, 1.3f, accent, 0.008f);
  kit.TailLights(1.4f, 1.8f, 0.2f);
  kit.RoofBox(0, 0.6f, {1.9f, 0.34f, 4.4f}, pal::White);
  // This box is 4 cm wider and longer than the pod and shares its centre, so it appears as a thin
  // coloured skirting 2 cm out around the pod's foot.
  kit.RoofBox(0, 0.6f, {1.94f, 0.06f, 4.44f}, accent);
  kit.RoofBox(0, -3.4f, {1.2f, 0.2f, 1.2f}, pal::Silver);
  return v;
}

// The extra 0.17 in the height is what shows of the 0.18 roof box after its 1 cm of sinking.
// Raising that box means raising this figure too.
VehicleModel Coach() {
  VehicleModel v{BusLayout(2, "Intercity coach", {3.05f, -2.55f}, {-1.5f, 2.0f, 4.5f}, {0, 3.0f, -6.3f},
                           {0, 2.5f, 4.0f}, 3.4f + 0.17f),
                 Model("Bus_03")};
  BusKit kit(v.body, v.layout, StraightShell(3.4f, 0.55f, 0.12f, 1.35f, 0.18f, 0.12f, 0.2f));
  const Color body = pal::Tomato;
  kit.Body(body);
  Running(kit, body, pal::Charcoal, body);
  // The pillars reach 0.02 past the glass, down to 1.60, which leaves them just clear of the
  // silver line that ends at 1.57.
  kit.SideWindows(-4.7f, 4.35f, 1.62f, 2.95f, 6, pal::GlassDark, pal::Black, 0.07f);
  kit.SideBand(kRear, kFront, 1.5f, 1.57f, pal::Silver);
  kit.SideBand(kRear, kFront, 3.02f, 3.12f, pal::White);
  // A white sweep rising toward the back.
  for (int i = 0; i < 5; ++i) {
    const float z0 = -4.9f + i * 1.3f;
    kit.SideBand(z0, z0 + 1.3f, 1.2f + i * 0.04f, 1.3f + i * 0.04f, pal::White);
  }
  // Luggage bays between the axles.
  for (float z : {-1.05f, 0.55f, 2.05f}) {
    // A bay is drawn only as its two upright edges, 0.04 wide and 1.4 apart. They are skins in a
    // darker body colour; nothing is cut into the side.
    kit.SideBand(z - 0.72f, z - 0.68f, 0.45f, 1.12f, Darker(body, 0.25f), 0.018f);
    kit.SideBand(z + 0.68f, z + 0.72f, 0.45f, 1.12f, Darker(body, 0.25f), 0.018f);
  }
  kit.Door(4.42f, 0.95f, 0.36f, 2.95f, pal::Black, pal::GlassDark);
  kit.FrontPanel(-1.12f, 1.12f, 1.45f, 3.25f, pal::GlassDark);
  kit.FrontPanel(-0.55f, 0.55f, 0.7f, 1.05f, pal::Charcoal);
  kit.FrontPanel(-1.2f, 1.2f, 1.26f, 1.32f, pal::Silver);
  kit.Headlights(0.74f, 0.9f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.52f, pal::Black);
  kit.RearPanel(-0.9f, 0.9f, 2.35f, 3.15f, pal::GlassDark);
  kit.RearPanel(-0.8f, 0.8f, 0.8f, 1.6f, Darker(body, 0.2f));
  kit.TailLights(0.95f, 1.75f, 0.2f);
  kit.RoofBox(0, -2.6f, {1.5f, 0.18f, 1.8f}, pal::White);
  return v;
}

VehicleModel AirportShuttle() {
  VehicleModel v{BusLayout(3, "Airport apron shuttle", {3.1f, -2.9f}, {-1.5f, 2.0f, 4.5f}, {0, 3.0f, -6.3f},
                           {0, 2.5f, 4.0f}, 3.0f + 0.22f),
                 Model("Bus_04")};
  // Front and rear get the same rake of 0.18 and the same corner cut of 0.28, so the shuttle looks
  // alike from both ends.
  BusKit kit(v.body, v.layout, StraightShell(3.0f, 0.18f, 0.18f, 1.3f, 0.28f, 0.28f, 0.25f));
  kit.Body(pal::White);
  Running(kit, pal::White, pal::Electric, pal::Charcoal);
  kit.SideBand(kRear, kFront, 1.08f, 1.3f, pal::Orange);
  kit.SideBand(kRear, kFront, 1.3f, 1.34f, pal::Electric);
  kit.SideBand(kRear, kFront, 2.68f, 2.82f, pal::Orange);
  kit.SideWindows(-4.75f, 4.75f, 1.38f, 2.62f, 6, pal::Glass, pal::White, 0.1f);
  // Wide doors on both sides: passengers board from the apron either way.
  for (float side : {1.0f, -1.0f}) {
    // Door defaults to the right side, so the side has to be passed here for the left to get its
    // doors as well.
    kit.Door(4.35f, 1.1f, 0.36f, 2.64f, pal::Electric, pal::GlassDark, side);
    kit.Door(0.1f, 1.7f, 0.36f, 2.64f, pal::Electric, pal::GlassDark, side);
    kit.Door(-4.25f, 1.1f, 0.36f, 2.64f, pal::Electric, pal::GlassDark, side);
  }
  kit.FrontPanel(-1.2f, 1.2f, 1.2f, 2.72f, pal::Glass);
  kit.FrontPanel(-1.2f, 1.2f, 0.6f, 1.0f, pal::Orange, 0.008f);
  kit.Headlights(0.7f, 0.86f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.26f, pal::Black);
  kit.RearPanel(-1.15f, 1.15f, 1.25f, 2.7f, pal::Glass);
  kit.RearPanel(-1.2f, 1.2f, 0.6f, 1.0f, pal::Orange, 0.008f);
  kit.TailLights(0.85f, 1.15f, 0.26f);
  kit.RoofBox(0, 2.3f, {1.7f, 0.22f, 2.0f}, pal::Silver);
  kit.RoofBox(0, -2.3f, {1.7f, 0.22f, 2.0f}, pal::Silver);
  // At 0.16 tall the orange box stays below the 0.22 pods, so the pods decide the height given to
  // the layout.
  kit.RoofBox(0, 0.0f, {0.3f, 0.16f, 0.3f}, pal::Orange);
  return v;
}

VehicleModel Midibus() {
  VehicleModel v{BusLayout(4, "Midibus with a van nose", {3.2f, -2.9f}, {-1.4f, 2.0f, 4.5f}, {0, 3.2f, -6.5f},
                           {0, 2.5f, 4.0f}, 2.9f + 0.02f),
                 Model("Bus_05")};
  // Written out by hand because the front leans at a different angle in each stretch, from 5.15
  // through 5.05 and 4.45 to 4.15, and StraightShell offers one rake only. The levels must rise,
  // the first must lie at kArchTop since the skirt hangs from it, and the last one sets the roof
  // height.
  std::vector<Footprint> shell = {
      {kArchTop, kHalfWidth, kFront, kRear, 0.25f, 0.15f},
      {1.45f, kHalfWidth, 5.05f, kRear, 0.35f, 0.15f},
      {2.55f, kHalfWidth, 4.45f, kRear + 0.05f, 0.3f, 0.15f},
      {2.9f, 1.05f, 4.15f, kRear + 0.2f, 0.25f, 0.12f},
  };
  BusKit kit(v.body, v.layout, shell);
  const Color body = pal::Sky;
  kit.Body(body);
  Running(kit, body, pal::Charcoal, pal::Charcoal);
  // The glass ends at 3.9 because the front leans back so far. At y 2.55 the face is at 4.45 and
  // its corner cut starts at 4.15, while the clamp in SideBandOn looks at mid height only and
  // would let the upper corner of longer glass stick out.
  kit.SideWindows(-4.8f, 3.9f, 1.5f, 2.45f, 5, pal::Glass, pal::Black, 0.08f);
  kit.SideBand(kRear, kFront, 1.2f, 1.28f, pal::White);
  // There is little side wall ahead of the front wheels, so the door goes behind them: it spans
  // 1.3 to 2.4 and the arch starts at 2.58.
  kit.Door(1.85f, 1.1f, 0.36f, 2.5f, pal::White, pal::GlassDark);
  kit.FrontPanel(-1.0f, 1.0f, 1.5f, 2.5f, pal::Glass);
  kit.FrontPanel(-0.6f, 0.6f, 0.62f, 0.98f, pal::Charcoal);
  kit.Headlights(0.78f, 0.96f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.52f, pal::Black);
  kit.RearPanel(-0.95f, 0.95f, 1.7f, 2.5f, pal::Glass);
  kit.TailLights(0.95f, 1.5f, 0.2f);
  kit.RoofBox(0, 0, {2.0f, 0.02f, 8.4f}, pal::White);
  return v;
}

VehicleModel ElectricBus() {
  VehicleModel v{BusLayout(5, "Electric city bus with roof batteries", {3.0f, -2.7f}, {-1.5f, 2.0f, 4.5f},
                           {0, 3.1f, -6.2f}, {0, 2.5f, 4.0f}, 3.2f + 0.25f),
                 Model("Bus_06")};
  BusKit kit(v.body, v.layout, StraightShell(3.2f, 0.3f, 0.08f, 1.3f, 0.22f, 0.15f, 0.24f));
  const Color accent = pal::Lime;
  kit.Body(pal::White);
  Running(kit, pal::White, pal::Charcoal, pal::Charcoal);
  kit.SideBand(kRear, kFront, 1.08f, 1.3f, accent);
  // A rising green wave on the rear half.
  for (int i = 0; i < 4; ++i) kit.SideBand(-5.0f + i * 0.9f, -4.1f + i * 0.9f, 1.3f, 1.5f + i * 0.25f, accent);
  // The low windows start at -1.4, exactly where the last step of the green wave ends.
  kit.SideWindows(-1.4f, 4.75f, 1.4f, 2.72f, 5, pal::GlassDark, pal::Glass, 0.05f);
  // Over the wave the glass is shorter. The steps reach 1.5, 1.75, 2.0 and 2.25, so a lower edge
  // of 2.3, or 2.28 at the pillars, clears the highest of them.
  kit.SideWindows(-4.9f, -1.4f, 2.3f, 2.72f, 3, pal::GlassDark, pal::Glass, 0.05f);
  kit.Door(4.2f, 1.1f, 0.36f, 2.7f, pal::Charcoal, pal::GlassDark);
  kit.Door(0.0f, 1.3f, 0.36f, 2.7f, pal::Charcoal, pal::GlassDark);
  kit.FrontPanel(-1.08f, 1.08f, 1.3f, 2.98f, pal::GlassDark);
  kit.FrontPanel(-0.95f, 0.95f, 1.14f, 1.2f, pal::Cyan);
  kit.FrontPanel(-1.3f, 1.3f, 0.32f, 1.0f, accent, 0.008f);
  kit.Headlights(0.76f, 0.84f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.34f, pal::Black);
  kit.RearPanel(-1.0f, 1.0f, 1.75f, 2.85f, pal::GlassDark);
  kit.TailLights(1.1f, 1.5f, 0.18f);
  // A high brake lamp between the rear window, which ends at 2.85, and the roof chamfer, which
  // starts at 2.96. The depth is looked up at the lamp's own height to follow the rake, and the
  // box is sunk 5 mm into the face.
  kit.BrakeLamp({0.0f, 2.92f, kit.RearZ(2.92f) - 0.02f}, {0.7f, 0.06f, 0.05f});
  // Battery pods with green caps, and the charging rails at the front.
  for (float z : {1.8f, -0.1f, -2.0f}) {
    // The pods are 1.6 long at a pitch of 1.9, which leaves gaps of 0.3 between them.
    kit.RoofBox(0, z, {2.0f, 0.26f, 1.6f}, pal::Silver);
    kit.RoofBox(0, z, {2.02f, 0.06f, 0.16f}, accent);
  }
  // The rails start at z 2.85, ahead of the foremost pod, which ends at 2.6.
  kit.RoofBox(-0.5f, 3.3f, {0.08f, 0.2f, 0.9f}, pal::DarkGrey);
  kit.RoofBox(0.5f, 3.3f, {0.08f, 0.2f, 0.9f}, pal::DarkGrey);
  return v;
}

VehicleModel RetroBus() {
  VehicleModel v{BusLayout(6, "Retro round-nosed bus", {3.1f, -2.8f}, {-1.5f, 2.0f, 4.5f}, {0, 3.3f, -6.5f},
                           {0, 2.5f, 4.0f}, 3.05f + 0.02f),
                 Model("Bus_07")};
  // The round look comes from the corner cuts. A cut of 0.5 on a half width of 1.25 leaves only
  // 0.75 of flat face to each side, and the narrowing upper levels bend the roof over. Front
  // panels have to fit that flat part, which is why the windscreen halves stop at 0.7.
  std::vector<Footprint> shell = {
      {kArchTop, kHalfWidth, kFront, kRear, 0.25f, 0.3f},   {1.5f, kHalfWidth, kFront, kRear, 0.5f, 0.5f},
      {2.45f, kHalfWidth, 5.1f, -5.1f, 0.5f, 0.5f},        {2.85f, 1.18f, 4.9f, -4.92f, 0.5f, 0.5f},
      {3.05f, 0.95f, 4.55f, -4.6f, 0.4f, 0.4f},
  };
  BusKit kit(v.body, v.layout, shell);
  const Color upper = pal::Cream, lower = pal::Burgundy;
  kit.Body(upper);
  Running(kit, lower, pal::Chrome, pal::Chrome);
  kit.SideBand(kRear, kFront, 1.08f, 1.75f, lower);
  kit.SideBand(kRear, kFront, 1.75f, 1.8f, pal::Chrome, 0.02f);
  kit.SideWindows(-4.45f, 3.6f, 1.88f, 2.55f, 6, pal::Glass, upper, 0.12f);
  kit.Door(4.18f, 0.85f, 0.36f, 2.55f, lower, pal::Glass);
  kit.FrontPanel(-1.3f, 1.3f, 0.32f, 1.75f, lower, 0.008f);
  // Same heights as the chrome line on the sides, 1.75 to 1.8, so the trim seems to run round the
  // nose. At 0.016 it stands out over the burgundy panel below.
  kit.FrontPanel(-1.3f, 1.3f, 1.75f, 1.8f, pal::Chrome, 0.016f);
  kit.FrontPanel(-0.7f, -0.05f, 1.92f, 2.6f, pal::Glass);
  kit.FrontPanel(0.05f, 0.7f, 1.92f, 2.6f, pal::Glass);
  // The sign asks for more width than this nose has and is trimmed to the flat face. Of its 0.18
  // height, 0.12 goes to the frame margins, which leaves a white strip 0.06 tall.
  kit.DestinationSign(2.64f, 2.82f, pal::Black, pal::White);
  // The chrome bars start at 0.62, the top of the bumper, and rise at a pitch of 0.11 until the
  // last ends at 1.0.
  for (int i = 0; i < 4; ++i) kit.FrontPanel(-0.32f, 0.32f, 0.62f + i * 0.11f, 0.67f + i * 0.11f, pal::Chrome, 0.03f);
  // The face position is looked up at the lamp's height, so the lamps stay on the nose if the
  // shell changes.
  kit.RoundLights(0.55f, 0.95f, kit.FrontZ(0.95f), 0.13f, pal::Headlight, pal::Chrome);
  kit.RearPanel(-0.55f, 0.55f, 2.0f, 2.55f, pal::Glass);
  kit.RearPanel(-1.3f, 1.3f, 0.32f, 1.75f, lower, 0.008f);
  kit.TailLights(1.2f, 1.45f, 0.16f);
  kit.RoofBox(0, 0, {1.7f, 0.02f, 8.4f}, upper);
  return v;
}

// The articulation is only dressing. The body remains one rigid solid and the ring is laid over
// it, so nothing here bends.
VehicleModel ArticulatedBus() {
  VehicleModel v{BusLayout(7, "City bus with an articulation ring, three axles", {3.2f, -2.05f, -3.4f},
                           {-1.4f, 2.0f, 4.5f}, {0, 3.3f, -6.5f}, {0, 2.5f, 4.0f}, 3.1f + 0.3f),
                 Model("Bus_08")};
  BusKit kit(v.body, v.layout, StraightShell(3.1f, 0.1f, 0.05f, 1.3f, 0.14f, 0.12f, 0.18f));
  const Color body = pal::Tangerine;
  kit.Body(body);
  Running(kit, body, pal::Charcoal, pal::Charcoal);
  kit.SideBand(kRear, kFront, 2.64f, 2.9f, pal::White);
  kit.SideBand(kRear, kFront, 1.18f, 1.26f, pal::White);
  // The windows come in two runs that stop at 1.0 and 0.2. This leaves room for the ring, which
  // covers 0.24 to 0.96 and hides the inner edges of the end pillars.
  kit.SideWindows(1.0f, 4.75f, 1.42f, 2.56f, 3, pal::GlassDark, pal::Black, 0.07f);
  kit.SideWindows(-4.85f, 0.2f, 1.42f, 2.56f, 4, pal::GlassDark, pal::Black, 0.07f);
  // The articulation ring: dark ribbed bellows round the sides and roof.
  const float ringZ = 0.6f;
  // The bellows stand 0.05 out, more than any door or window skin, so they read as a separate
  // part.
  kit.SideBand(ringZ - 0.36f, ringZ + 0.36f, 1.1f, 3.02f, pal::Charcoal, 0.05f);
  for (int i = 0; i < 5; ++i) {
    // Five ribs centred at 0.32, 0.46, 0.60, 0.74 and 0.88, each 0.05 wide. They stand 2 cm
    // further out than the bellows, which gives the ribbed look.
    const float z = ringZ - 0.28f + i * 0.14f;
    kit.SideBand(z - 0.025f, z + 0.025f, 1.12f, 3.0f, pal::DarkGrey, 0.07f);
  }
  // As long as the ring on the sides, so the dark strip carries on across the roof.
  kit.RoofBox(0, ringZ, {2.3f, 0.06f, 0.72f}, pal::Charcoal);
  kit.Door(4.25f, 1.05f, 0.36f, 2.6f, pal::Charcoal, pal::Glass);
  kit.Door(1.75f, 1.2f, 0.36f, 2.6f, pal::Charcoal, pal::Glass);
  kit.Door(-0.6f, 1.2f, 0.36f, 2.6f, pal::Charcoal, pal::Glass);
  kit.FrontPanel(-1.06f, 1.06f, 1.3f, 2.62f, pal::GlassDark);
  kit.DestinationSign(2.66f, 2.96f, pal::Black, pal::Led);
  kit.FrontPanel(-1.2f, 1.2f, 1.16f, 1.24f, pal::White);
  kit.Headlights(0.72f, 0.88f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.36f, pal::Black);
  kit.RearPanel(-0.95f, 0.95f, 1.95f, 2.62f, pal::GlassDark);
  kit.TailLights(1.05f, 1.55f, 0.22f);
  kit.RoofBox(0, 2.6f, {1.5f, 0.28f, 1.6f}, pal::Silver);
  kit.RoofBox(0, -2.4f, {1.5f, 0.28f, 1.6f}, pal::Silver);
  return v;
}

VehicleModel TourBus() {
  VehicleModel v{BusLayout(8, "Panorama tour bus with a glass roof", {3.05f, -2.65f}, {-1.4f, 2.0f, 4.5f},
                           {0, 3.3f, -6.5f}, {0, 2.5f, 4.0f}, 3.3f + 0.02f),
                 Model("Bus_09")};
  // The deep roof edge of 0.3 puts the start of the chamfer at y 3.0. The side windows end at 2.94
  // with their pillars and so stay on the upright wall.
  BusKit kit(v.body, v.layout, StraightShell(3.3f, 0.45f, 0.15f, 1.4f, 0.2f, 0.15f, 0.3f));
  const Color body = pal::Purple;
  kit.Body(body);
  Running(kit, body, pal::Charcoal, body);
  kit.SideWindows(-4.7f, 4.3f, 1.45f, 2.92f, 5, pal::Glass, body, 0.1f);
  kit.SideBand(kRear, kFront, 1.2f, 1.3f, pal::Lilac);
  kit.SideBand(kRear, kFront, 1.33f, 1.38f, pal::White);
  kit.Door(4.4f, 0.95f, 0.36f, 2.9f, pal::White, pal::GlassDark);
  kit.Door(-0.2f, 1.0f, 0.36f, 2.9f, pal::White, pal::GlassDark);
  kit.FrontPanel(-1.1f, 1.1f, 1.45f, 3.15f, pal::GlassDark);
  kit.FrontPanel(-1.2f, 1.2f, 1.2f, 1.3f, pal::Lilac);
  kit.Headlights(0.74f, 0.9f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.5f, pal::Black);
  kit.RearPanel(-1.0f, 1.0f, 1.9f, 3.1f, pal::Glass);
  kit.TailLights(1.0f, 1.6f, 0.2f);
  // The panorama roof: glass from end to end with a purple spine.
  kit.RoofBox(0, -0.2f, {1.9f, 0.02f, 8.6f}, pal::GlassLight);
  // The spine has to be thicker than the glass it lies on. After sinking it shows 2 cm and the
  // glass 1 cm; at equal thickness the two tops would coincide.
  kit.RoofBox(0, -0.2f, {0.16f, 0.03f, 8.6f}, body);
  return v;
}

VehicleModel NightExpress() {
  VehicleModel v{BusLayout(9, "Night express", {3.0f, -2.6f}, {-1.3f, 2.0f, 4.5f}, {0, 3.0f, -6.0f},
                           {0, 2.5f, 4.0f}, 3.35f + 0.16f),
                 Model("Bus_10")};
  BusKit kit(v.body, v.layout, StraightShell(3.35f, 0.5f, 0.3f, 1.4f, 0.2f, 0.25f, 0.2f));
  const Color body = pal::Navy;
  kit.Body(body);
  Running(kit, body, pal::Black, body);
  kit.SideWindows(-4.6f, 4.3f, 1.5f, 2.95f, 6, pal::GlassDark, pal::Black, 0.05f);
  kit.SideBand(kRear, kFront, 1.22f, 1.27f, pal::Cyan);
  kit.SideBand(kRear, kFront, 1.33f, 1.36f, pal::Cyan);
  // The line fits between the pillar tops at 2.97 and the chamfer that starts at 3.15.
  kit.SideBand(kRear, kFront, 3.02f, 3.06f, pal::Cyan);
  kit.Door(4.4f, 0.95f, 0.36f, 2.95f, pal::Black, pal::GlassDark);
  kit.FrontPanel(-1.1f, 1.1f, 1.45f, 3.2f, pal::GlassDark);
  kit.FrontPanel(-1.0f, 1.0f, 1.0f, 1.05f, pal::Cyan);
  // The second colour fills the indicator fields, so cyan here makes them match the trim.
  kit.Headlights(0.76f, 0.86f, pal::Headlight, pal::Cyan);
  kit.Wipers(1.5f, pal::Black);
  kit.RearPanel(-0.9f, 0.9f, 2.2f, 3.05f, pal::GlassDark);
  // The rear corner cut is 0.25, so the flat face ends at exactly 1.0 and this line spans all of
  // it. It lies above the black lamp backing, which ends at 1.64.
  kit.RearPanel(-1.0f, 1.0f, 1.7f, 1.74f, pal::Cyan);
  kit.TailLights(1.0f, 1.6f, 0.18f);
  kit.RoofBox(0, -1.0f, {1.6f, 0.16f, 3.0f}, body);
  return v;
}

// The two rear arches span -1.58 to -2.82 and -2.93 to -4.17, leaving 0.11 of skirt between them.
// Axles less than 1.24 apart would make the arches overlap.
VehicleModel TriAxleCoach() {
  VehicleModel v{BusLayout(10, "Tri-axle touring coach", {3.1f, -2.2f, -3.55f}, {-1.3f, 2.0f, 4.5f},
                           {0, 3.0f, -6.0f}, {0, 2.5f, 4.0f}, 3.45f + 0.02f),
                 Model("Bus_11")};
  BusKit kit(v.body, v.layout, StraightShell(3.45f, 0.5f, 0.15f, 1.4f, 0.18f, 0.14f, 0.22f));
  const Color body = pal::Silver;
  kit.Body(body);
  Running(kit, body, pal::DarkGrey, body);
  kit.SideWindows(-4.7f, 4.35f, 1.62f, 3.0f, 6, pal::GlassDark, pal::Black, 0.06f);
  kit.SideBand(kRear, kFront, 1.08f, 1.42f, pal::Magenta);
  kit.SideBand(kRear, kFront, 1.46f, 1.5f, pal::White);
  for (float z : {-0.6f, 0.9f}) {
    // The bay edges stop at 1.04, just short of the magenta band that starts at 1.08.
    kit.SideBand(z - 0.72f, z - 0.68f, 0.45f, 1.04f, pal::DarkGrey, 0.018f);
    kit.SideBand(z + 0.68f, z + 0.72f, 0.45f, 1.04f, pal::DarkGrey, 0.018f);
  }
  kit.Door(4.45f, 0.9f, 0.36f, 3.0f, pal::DarkGrey, pal::GlassDark);
  kit.FrontPanel(-1.12f, 1.12f, 1.5f, 3.3f, pal::GlassDark);
  kit.FrontPanel(-1.3f, 1.3f, 0.32f, 1.2f, pal::Magenta, 0.008f);
  kit.FrontPanel(-0.5f, 0.5f, 0.68f, 1.0f, pal::Charcoal);
  kit.Headlights(0.74f, 0.9f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.56f, pal::Black);
  kit.RearPanel(-0.9f, 0.9f, 2.4f, 3.2f, pal::GlassDark);
  // Ends at 1.42 like the magenta side bands, so the colour carries on round the back. The tail
  // lights begin above it, with only their lower fields and backing overlapping the panel.
  kit.RearPanel(-1.3f, 1.3f, 0.32f, 1.42f, pal::Magenta, 0.008f);
  kit.TailLights(1.55f, 2.05f, 0.18f);
  return v;
}

// A cab behind a bonnet: the cab shell ends at z 3.1 and the bonnet, fenders and grille carry
// the front to the bumper. The front axle sits under the bonnet, so the bonnet is narrow below
// the fender line where the front wheels turn.
void Bonnet(Model& m, const Color& body, const Color& fender, const Color& grille, float width, float cut,
            float grilleHalf, bool roundFenders) {
  // The first two levels are 0.76 to each side, which leaves the space at x 1.0 free for the
  // wheels. From 1.1 up the hood takes its full width. Its back at 3.05 lies 5 cm inside the cab
  // front at 3.1, so no gap shows at the joint.
  std::vector<Footprint> hood = {
      {0.55f, 0.76f, 5.1f, 3.05f, 0.1f, 0.0f},
      {1.0f, 0.76f, 5.1f, 3.05f, 0.1f, 0.0f},
      {1.1f, width, 5.1f, 3.05f, cut, 0.0f},
      {1.45f, width, 5.1f, 3.05f, cut, 0.0f},
      {1.72f, width - 0.1f, 4.95f, 3.05f, cut + 0.03f, 0.0f},
  };
  m.Solid(LoftY(hood), body);
  for (float s : {-1.0f, 1.0f}) {
    if (roundFenders) {
      // The points are z and y along the side, an arch over the wheel. Its foot at 1.02 just
      // clears the top of a wheel of radius 0.5 standing on the ground. The shape is built anew
      // for each side because it is moved into the model below.
      Shape f = SideProfile({{3.2f, 1.02f}, {3.35f, 1.3f}, {3.7f, 1.48f}, {4.25f, 1.48f}, {4.62f, 1.3f}, {4.85f, 1.02f}},
                            1.02f, 0.2f, 1.48f, 0.17f);
      f.Translate({s * 1.06f, 0.0f, 0.0f});
      m.Solid(std::move(f), fender);
      // Closes the nose in front of the wheel: it starts at 4.64, while a wheel at 3.95 reaches to
      // 4.45. Its top overlaps the fender by 3 cm.
      m.Box({s * 1.06f, 0.8f, 4.81f}, {0.4f, 0.5f, 0.34f}, fender);
    } else {
      // The flat style uses a plain box from y 1.08 to 1.44 and z 3.15 to 4.95. The block below it
      // meets its underside at 1.08.
      m.Box({s * 1.11f, 1.26f, 4.05f}, {0.3f, 0.36f, 1.8f}, fender);
      m.Box({s * 1.11f, 0.78f, 4.78f}, {0.3f, 0.6f, 0.34f}, fender);
    }
    // Fills the space behind the wheel, from the cab front at 3.1 to 3.3, and reaches down to the
    // skirt bottom at 0.32.
    m.Box({s * 1.11f, 0.72f, 3.2f}, {0.3f, 0.8f, 0.2f}, fender);
  }
  // The back of the grille lies on the hood's front face at 5.1. The slats in the loop reach
  // 5.145, 1.5 cm beyond its front.
  m.Box({0.0f, 1.08f, 5.115f}, {grilleHalf * 2.0f, 0.8f, 0.03f}, grille);
  for (int i = 0; i < 5; ++i) {
    m.Box({0.0f, 0.76f + i * 0.15f, 5.135f}, {grilleHalf * 1.85f, 0.05f, 0.02f}, pal::Charcoal);
  }
}

VehicleModel SchoolBus() {
  VehicleModel v{BusLayout(11, "School bus with a bonnet", {3.95f, -2.7f}, {-1.3f, 2.0f, 2.9f}, {0, 3.2f, -6.2f},
                           {0, 2.5f, 2.3f}, 3.05f + 0.02f),
                 Model("Bus_12")};
  // The shell covers the cab and passenger part only and ends at 3.1. Calls that ask for the front
  // face therefore place the windscreen there, above the bonnet and not at the nose.
  std::vector<Footprint> cab = {
      {kArchTop, kHalfWidth, 3.1f, kRear, 0.08f, 0.08f},
      {2.85f, kHalfWidth, 3.1f, kRear, 0.08f, 0.08f},
      {3.05f, 1.1f, 3.0f, kRear + 0.1f, 0.05f, 0.05f},
  };
  BusKit kit(v.body, v.layout, cab);
  const Color body = pal::SchoolYellow;
  kit.Body(body);
  Running(kit, body, pal::Black, pal::Black);
  // The bonnet lies outside the shell and goes straight into the model; the kit's lookups know
  // nothing of it.
  Bonnet(v.body, body, body, pal::Chrome, 1.02f, 0.12f, 0.66f, false);
  // The position comes from the flat fenders: x 1.11 and y 1.26 are the centre of the fender box
  // and 4.95 is its front face. A change to those boxes in Bonnet has to be repeated here.
  kit.RoundLights(1.11f, 1.26f, 4.95f, 0.12f, pal::Headlight, pal::Chrome);
  kit.SideWindows(-4.9f, 2.85f, 1.78f, 2.6f, 8, pal::Glass, pal::Black, 0.08f);
  // Three black rails, 0.06 tall. The windows at 1.78 to 2.6 lie between the second, which ends at
  // 1.56, and the third at 2.72.
  for (float y : {1.22f, 1.5f, 2.72f}) kit.SideBand(kRear, 3.1f, y, y + 0.06f, pal::Black, 0.02f);
  kit.Door(2.45f, 0.9f, 0.36f, 2.6f, pal::Black, pal::Glass);
  // Stop arm on the driver's side.
  v.body.Cylinder({-1.29f, 1.95f, 2.35f}, 0.22f, 0.03f, 'x', 8, {0, 0, 22.5f}, pal::Tomato);
  kit.FrontPanel(-1.12f, 1.12f, 1.8f, 2.8f, pal::Glass);
  // Warning lamps on the cab corners, front and rear.
  for (float s : {-1.0f, 1.0f}) {
    kit.FrontPanel(s * 0.85f - 0.1f, s * 0.85f + 0.1f, 2.84f, 2.98f, pal::Tomato, 0.03f);
    kit.FrontPanel(s * 0.6f - 0.1f, s * 0.6f + 0.1f, 2.84f, 2.98f, pal::Indicator, 0.03f);
    // At the rear the outer red lamps are added as brake lamps, while the matching front ones are
    // plain coloured panels.
    kit.BrakeLamp({s * 0.85f, 2.9f, kRear - 0.03f}, {0.2f, 0.14f, 0.06f});
  }
  kit.RearPanel(-0.45f, 0.45f, 1.0f, 2.6f, pal::Black);
  kit.RearPanel(-0.35f, 0.35f, 1.8f, 2.5f, pal::Glass);
  kit.TailLights(1.0f, 1.4f, 0.2f);
  kit.RoofBox(0, -1.0f, {2.1f, 0.02f, 8.1f}, pal::White);
  return v;
}

VehicleModel AlpineBus() {
  VehicleModel v{BusLayout(12, "Alpine bonnet bus with a roof rack", {3.95f, -2.7f}, {-1.3f, 2.0f, 2.9f},
                           {0, 3.2f, -6.2f}, {0, 2.5f, 2.5f}, 3.0f + 0.4f),
                 Model("Bus_13")};
  // The rear corners are cut more than the front ones, up to 0.4, which rounds the back.
  std::vector<Footprint> cab = {
      {kArchTop, kHalfWidth, 3.1f, kRear, 0.25f, 0.3f},
      {2.6f, kHalfWidth, 3.1f, kRear, 0.25f, 0.4f},
      {3.0f, 1.0f, 2.85f, -4.9f, 0.25f, 0.35f},
  };
  BusKit kit(v.body, v.layout, cab);
  const Color lower = pal::Leaf, upper = pal::Cream;
  kit.Body(upper);
  Running(kit, lower, pal::Chrome, pal::Chrome);
  Bonnet(v.body, lower, lower, pal::Chrome, 0.85f, 0.3f, 0.38f, true);
  // This bonnet is narrow, so the lamps sit on the hood's front face at 5.1, beside the grille:
  // the grille ends at 0.38 and the lamps start at 0.49.
  kit.RoundLights(0.6f, 1.28f, 5.1f, 0.11f, pal::Headlight, pal::Chrome);
  // The lower colour is a skin over the cream body. It is asked to reach 3.1 but stops at 2.85,
  // where the corner cut of 0.25 begins.
  kit.SideBand(kRear, 3.1f, 1.08f, 1.72f, lower);
  kit.SideBand(kRear, 3.1f, 1.72f, 1.77f, pal::Chrome, 0.02f);
  kit.SideWindows(-4.5f, 2.7f, 1.85f, 2.5f, 6, pal::Glass, upper, 0.1f);
  kit.Door(2.4f, 0.85f, 0.36f, 2.5f, lower, pal::Glass);
  kit.FrontPanel(-0.85f, -0.04f, 1.85f, 2.55f, pal::Glass);
  kit.FrontPanel(0.04f, 0.85f, 1.85f, 2.55f, pal::Glass);
  kit.FrontPanel(-0.7f, 0.7f, 2.62f, 2.82f, pal::Black);
  kit.FrontPanel(-0.55f, 0.55f, 2.66f, 2.78f, pal::Gold, 0.02f);
  kit.RearPanel(-0.5f, 0.5f, 1.95f, 2.5f, pal::Glass);
  kit.RearPanel(-1.3f, 1.3f, 0.32f, 1.72f, lower, 0.008f);
  kit.TailLights(1.15f, 1.4f, 0.16f);
  // Roof rack with luggage, and a ladder up the back.
  const float roof = kit.roof();
  for (float s : {-1.0f, 1.0f}) {
    // The rails run from z -4.2 to 2.2 at 0.14 above the roof.
    v.body.Box({s * 0.9f, roof + 0.14f, -1.0f}, {0.05f, 0.05f, 6.4f}, pal::Chrome);
    // Five posts from -4.0 to 2.0 at a pitch of 1.5, each reaching from the roof to the middle of
    // the rail. The cross bars further down use the same positions, so every bar ends at a post.
    for (int i = 0; i < 5; ++i) v.body.Box({s * 0.9f, roof + 0.07f, -4.0f + i * 1.5f}, {0.05f, 0.14f, 0.05f}, pal::Chrome);
  }
  for (int i = 0; i < 5; ++i) v.body.Box({0.0f, roof + 0.14f, -4.0f + i * 1.5f}, {1.85f, 0.04f, 0.05f}, pal::Chrome);
  // The tallest piece of luggage: its top is 0.22 plus 0.18, or 0.40, above the roof, which is the
  // 0.4 added to the height in the layout.
  v.body.Box({-0.3f, roof + 0.22f, -2.6f}, {0.9f, 0.36f, 0.7f}, pal::Wood);
  v.body.Box({0.45f, roof + 0.18f, -1.5f}, {0.6f, 0.28f, 0.9f}, pal::Sky);
  v.body.Box({-0.2f, roof + 0.2f, 0.2f}, {1.1f, 0.3f, 0.6f}, pal::Tomato);
  // The ladder stands 2 cm off the rear wall at -5.15 and stays upright, though the wall draws in
  // above 2.6.
  for (float s : {-1.0f, 1.0f}) v.body.Box({s * 0.28f, 1.9f, -5.19f}, {0.04f, 1.9f, 0.04f}, pal::Chrome);
  // The rungs are 0.56 long, the distance between the centres of the two uprights, and climb from
  // 1.2 to 2.7.
  for (int i = 0; i < 6; ++i) v.body.Box({0.0f, 1.2f + i * 0.3f, -5.19f}, {0.56f, 0.03f, 0.03f}, pal::Chrome);
  return v;
}

// The chase view has to look over a roof at 4.35, so the back camera is raised to 4.8; the
// single-deck buses have theirs between 3.0 and 4.0.
VehicleModel DoubleDecker() {
  VehicleModel v{BusLayout(13, "Double-decker", {3.0f, -2.6f}, {-1.5f, 2.0f, 4.5f}, {0, 4.8f, -6.2f},
                           {0, 2.5f, 4.0f}, 4.35f + 0.02f),
                 Model("Bus_14")};
  BusKit kit(v.body, v.layout, StraightShell(4.35f, 0.12f, 0.1f, 1.3f, 0.15f, 0.15f, 0.25f));
  const Color body = pal::LondonRed;
  kit.Body(body);
  Running(kit, body, pal::Black, pal::Black);
  kit.SideWindows(-4.7f, 4.6f, 1.42f, 2.32f, 6, pal::Glass, pal::Black, 0.07f);
  kit.SideWindows(-4.85f, 4.85f, 2.78f, 3.92f, 6, pal::Glass, pal::Black, 0.07f);
  // The cream band marks the floor between the decks. It fits between the lower pillars, which end
  // at 2.34, and the upper ones, which start at 2.76.
  kit.SideBand(kRear, kFront, 2.44f, 2.62f, pal::Cream);
  // The door tops stop at 2.34, level with the lower window pillars, so the doors belong to the
  // lower deck only.
  kit.Door(4.3f, 1.0f, 0.36f, 2.34f, pal::Black, pal::GlassDark);
  kit.Door(-0.6f, 1.1f, 0.36f, 2.34f, pal::Black, pal::GlassDark);
  kit.FrontPanel(-1.08f, 1.08f, 1.25f, 2.32f, pal::Glass);
  kit.DestinationSign(2.36f, 2.66f, pal::Black, pal::Led);
  kit.FrontPanel(-1.08f, -0.04f, 2.8f, 3.95f, pal::Glass);
  kit.FrontPanel(0.04f, 1.08f, 2.8f, 3.95f, pal::Glass);
  kit.Headlights(0.72f, 0.88f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.32f, pal::Black);
  kit.RearPanel(-0.9f, 0.9f, 2.85f, 3.9f, pal::Glass);
  kit.RearPanel(-0.9f, 0.9f, 1.6f, 2.3f, pal::Glass);
  kit.RearPanel(-1.2f, 1.2f, 2.44f, 2.62f, pal::Cream);
  kit.TailLights(1.0f, 1.45f, 0.2f);
  // The second brake lamp spans 4.015 to 4.085, above the upper window and just below the chamfer
  // at 4.1.
  kit.BrakeLamp({0.0f, 4.05f, kit.RearZ(4.05f) - 0.02f}, {0.5f, 0.07f, 0.05f});
  kit.RoofBox(0, 0, {2.0f, 0.02f, 9.7f}, body);
  return v;
}

VehicleModel HighDeckCoach() {
  VehicleModel v{BusLayout(14, "High-deck luxury coach, three axles", {3.15f, -2.25f, -3.6f}, {-1.5f, 2.0f, 4.6f},
                           {0, 4.0f, -6.25f}, {0, 2.5f, 4.0f}, 3.75f + 0.15f),
                 Model("Bus_15")};
  // The strongest rake of the StraightShell buses: between y 1.5 and 3.5 the front moves back from
  // 5.15 to 4.5.
  BusKit kit(v.body, v.layout, StraightShell(3.75f, 0.65f, 0.2f, 1.5f, 0.18f, 0.15f, 0.25f));
  const Color body = pal::Ink, gold = pal::Gold;
  kit.Body(body);
  Running(kit, body, pal::Black, body);
  kit.SideWindows(-4.7f, 4.3f, 1.78f, 3.3f, 6, pal::GlassDark, body, 0.07f);
  kit.SideBand(kRear, kFront, 1.32f, 1.4f, gold);
  kit.SideBand(kRear, kFront, 3.36f, 3.42f, gold);
  for (int i = 0; i < 5; ++i) {
    // Five strips of 1.5 laid end to end from -4.9 to 2.6, each 0.05 higher than the one behind
    // it. The last ends at 1.74, just under the window pillars at 1.76, so a further step would
    // run into them.
    const float z0 = -4.9f + i * 1.5f;
    kit.SideBand(z0, z0 + 1.5f, 1.48f + i * 0.05f, 1.54f + i * 0.05f, gold);
  }
  for (float z : {-0.7f, 0.9f}) {
    kit.SideBand(z - 0.74f, z - 0.7f, 0.45f, 1.2f, gold, 0.018f);
    kit.SideBand(z + 0.7f, z + 0.74f, 0.45f, 1.2f, gold, 0.018f);
  }
  kit.Door(4.5f, 0.85f, 0.36f, 3.25f, body, pal::GlassDark);
  kit.FrontPanel(-1.12f, 1.12f, 1.6f, 3.62f, pal::GlassDark);
  kit.FrontPanel(-0.6f, 0.6f, 1.3f, 1.38f, gold);
  kit.FrontPanel(-0.5f, 0.5f, 0.7f, 1.05f, pal::Charcoal);
  kit.Headlights(0.76f, 0.92f, pal::Headlight, pal::Indicator);
  kit.Wipers(1.68f, gold);
  kit.RearPanel(-0.9f, 0.9f, 2.7f, 3.5f, pal::GlassDark);
  kit.RearPanel(-1.0f, 1.0f, 2.5f, 2.56f, gold);
  kit.TailLights(1.05f, 1.9f, 0.2f);
  kit.RoofBox(0, -2.2f, {1.6f, 0.16f, 2.2f}, body);
  return v;
}

VehicleModel FutureShuttle() {
  VehicleModel v{BusLayout(15, "Electric future shuttle, three axles", {3.0f, -2.3f, -3.65f}, {-1.5f, 2.5f, 4.0f},
                           {0, 3.2f, -6.5f}, {0, 2.5f, 3.7f}, 3.2f + 0.22f),
                 Model("Bus_16")};
  // The side walls stay upright to 2.95 and then draw in quickly to 1.02 at the roof, while the
  // front starts leaning at 1.45.
  std::vector<Footprint> shell = {
      {kArchTop, kHalfWidth, kFront, kRear, 0.25f, 0.3f},
      {1.45f, kHalfWidth, kFront, kRear, 0.35f, 0.3f},
      {2.95f, kHalfWidth, 4.75f, -5.05f, 0.4f, 0.35f},
      {3.2f, 1.02f, 4.35f, -4.85f, 0.35f, 0.3f},
  };
  BusKit kit(v.body, v.layout, shell);
  const Color body = pal::Pearl;
  kit.Body(body);
  Running(kit, body, pal::Charcoal, pal::Charcoal);
  // One unbroken band of glass with no pillars, which is why SideWindows is not used. It asks for
  // the full length and is trimmed at the corner cuts.
  kit.SideBand(kRear, kFront, 1.5f, 2.92f, pal::GlassDark, 0.01f);
  kit.SideBand(kRear, kFront, 1.38f, 1.44f, pal::Magenta);
  kit.SideBand(kRear, kFront, 0.36f, 0.7f, pal::Electric, 0.008f);
  kit.Door(0.5f, 1.6f, 0.36f, 2.9f, pal::Electric, pal::Glass);
  kit.FrontPanel(-1.1f, 1.1f, 1.4f, 3.1f, pal::GlassDark);
  kit.FrontPanel(-1.05f, 1.05f, 1.2f, 1.26f, pal::Cyan);
  kit.FrontPanel(-1.3f, 1.3f, 0.32f, 0.7f, pal::Electric, 0.008f);
  kit.Headlights(0.9f, 0.98f, pal::Headlight, pal::Cyan);
  kit.RearPanel(-1.0f, 1.0f, 1.6f, 2.9f, pal::GlassDark);
  kit.RearPanel(-1.05f, 1.05f, 1.45f, 1.5f, pal::Magenta);
  // Low and wide lamps, 0.2 tall and 0.4 across. The flat rear half is 0.95, so they cover x 0.49
  // to 0.89, and their backing ends at 1.36, below the magenta line.
  kit.TailLights(1.12f, 1.32f, 0.4f);
  kit.RoofBox(0, 0, {1.8f, 0.02f, 8.6f}, body);
  // RoofBox makes boxes only, so the round housing goes straight into the model. Its centre is
  // half its height above the roof, which puts its foot on the roof.
  v.body.Cylinder({0.0f, kit.roof() + 0.1f, 3.6f}, 0.16f, 0.2f, 'y', 12, pal::Charcoal);
  kit.RoofBox(0, -1.5f, {1.6f, 0.18f, 3.0f}, pal::Silver);
  return v;
}

}  // namespace

// Gives a left and a right wheel for each axle, left being negative x, with centres one radius up
// so that the tyres touch the ground at y 0. Names go by position in the list, so axles must be
// given from front to rear: a third axle takes the L1 and R1 names.
std::vector<WheelPlace> VehicleLayout::Wheels() const {
  static const char* const kNames[][2] = {
      {"Wheel_Front_L", "Wheel_Front_R"}, {"Wheel_Rear_L", "Wheel_Rear_R"}, {"Wheel_Rear_L1", "Wheel_Rear_R1"}};
  std::vector<WheelPlace> wheels;
  // The limit of 3 matches the rows of the name table. Further axles get no wheels, and an empty
  // list gives an empty result.
  for (size_t i = 0; i < axles.size() && i < 3; ++i) {
    wheels.push_back({kNames[i][0], {-track, wheelRadius, axles[i]}});
    wheels.push_back({kNames[i][1], {track, wheelRadius, axles[i]}});
  }
  return wheels;
}

// The order here follows the index each builder passes to BusLayout, so the bus at position 0 is
// Bus_01. Inserting one in the middle means renumbering the index and the model name of those
// after it.
std::vector<VehicleModel> BuildBuses() {
  std::vector<VehicleModel> buses;
  buses.push_back(CityBus());
  buses.push_back(MetroBus());
  buses.push_back(Coach());
  buses.push_back(AirportShuttle());
  buses.push_back(Midibus());
  buses.push_back(ElectricBus());
  buses.push_back(RetroBus());
  buses.push_back(ArticulatedBus());
  buses.push_back(TourBus());
  buses.push_back(NightExpress());
  buses.push_back(TriAxleCoach());
  buses.push_back(SchoolBus());
  buses.push_back(AlpineBus());
  buses.push_back(DoubleDecker());
  buses.push_back(HighDeckCoach());
  buses.push_back(FutureShuttle());
  return buses;
}

}  // namespace dm::modelgen
