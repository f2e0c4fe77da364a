// The traffic: the eighteen cars of the traffic list ("Car_Compact1" .. "Car_Van1"), the patrol
// car ("Car_Police") and the cart ("Cart"). A car body is one lofted solid through five
// levels: the nose and tail above the wheel arches, the hood and boot line, the cabin narrowing
// to the roof; the skirt below it carries the wheel arches. Glass and lamps are skins on its
// faces. Cars use the lit vertex-colour material; their rear lamps are always lit.
#include <algorithm>
#include <cmath>

#include "Palette.h"
#include "VehicleParts.h"
#include "Vehicles.h"

namespace dm::modelgen {
namespace {

// Turns short tables of measurements into finished vehicle models. A design is filled by Hatch,
// Sedan, the pickup lambda or by hand; MakeBody converts it into stacked outlines, and BuildCar
// lofts those, adds the skirt and calls Dress for the surface detail. Extras such as roof bars or
// a truck bed are then put on the returned model, whose stored bounds must be widened by hand when
// a part sticks out. The design has to be final before BuildCar runs, since later edits to it do
// not reach the model. The shopping cart skips this path and is built beam by beam.
enum class CarKind { Hatch, Sedan, Wedge, Suv, Pickup, Van, Micro };

// Lengths run along z with the front at positive z and zero at mid-length; y is height. The
// outline expects bootEnd < roofRear < roofFront < hoodEnd, so that the cabin leans inward from
// the belt to the roof. Pickups end at cabRear instead of bootEnd.
struct CarDesign {
  const char* name = "";
  const char* style = "";
  CarKind kind = CarKind::Sedan;
  float length = 4.6f;
  float width = 1.8f;
  float roof = 1.45f;
  float nose = 0.78f;      // top of the nose and tail (headlight line)
  float belt = 0.92f;      // hood and boot line, bottom of the windows
  float hoodEnd = 1.0f;    // z where the windscreen starts
  float bootEnd = -1.2f;   // z where the rear window starts
  float roofFront = 0.2f;  // z of the roof's front edge
  float roofRear = -0.9f;  // z of the roof's rear edge
  float tumble = 0.16f;    // how much the cabin narrows toward the roof
  float cut = 0.22f;       // plan corner cut
  float cabRear = 0.0f;    // pickups: back of the cab
  // z of each axle, front one first. The same list places the wheels and cuts the arches, so the
  // two stay aligned.
  std::vector<float> axles;
  bool large = false;      // bigger wheels (pickups, SUV, van)
  Color body = pal::Silver;
  Color accent = pal::White;
};

// The outlines derived from one design. The levels start at the skirt's bottom so that panels and
// width lookups also work below the arches, although the lofted shell leaves that part out.
struct CarBody {
  std::vector<Footprint> levels;  // with the skirt's bottom level first
  Footprint skirt;
  float wheelRadius = 0.34f;
  float archTop = 0.72f;
};

// Lowest edge of a car body. The skirt, arch cut-outs, bumpers, plates and bounds all measure from
// it.
constexpr float kSkirtBottom = 0.2f;

CarBody MakeBody(const CarDesign& s) {
  CarBody b;
  b.wheelRadius = s.large ? 0.4f : 0.34f;
  // A wheel standing on y = 0 reaches twice its radius, and 5 cm is left above it: 0.73 for normal
  // wheels, 0.85 for large ones.
  b.archTop = b.wheelRadius * 2.0f + 0.05f;
  const float w = s.width * 0.5f, half = s.length * 0.5f;
  // Back of everything above the arches. On a pickup that is the cab's rear wall, so the bed
  // behind it stays open.
  const float rear = s.kind == CarKind::Pickup ? s.cabRear : -half + 0.04f;
  b.skirt = {b.archTop, w, half - 0.04f, -half + 0.04f, s.cut, s.cut * 0.8f};
  Footprint bottom = b.skirt;
  bottom.y = kSkirtBottom;
  b.levels.push_back(bottom);
  if (s.kind == CarKind::Pickup) {
    // The skirt runs the whole length under the bed; the cab above it is shorter.
    Footprint top = b.skirt;
    // Half a millimetre under the cab's first level keeps the heights ascending while the outline
    // jumps from full length to cab length. With this level in the list, tail panels at bumper
    // height land on the real tail and not on the cab.
    top.y = b.archTop - 0.0005f;
    b.levels.push_back(top);
  }
  // First level of the lofted shell. BuildCar finds it by position, index 1 normally and 2 on
  // pickups, so adding a level before it means changing that index too.
  b.levels.push_back({b.archTop, w, half - 0.04f, rear, s.cut, s.kind == CarKind::Pickup ? 0.04f : s.cut * 0.8f});
  // The nose rises above the arches even on low cars.
  const float nose = std::max(s.nose, b.archTop + 0.05f);
  // The height used is the raised one: a design nose of 0.70 on normal wheels becomes 0.73 + 0.05
  // = 0.78. The belt must stay above this value or the levels fall out of order.
  b.levels.push_back({nose, w, half - 0.1f, s.kind == CarKind::Pickup ? rear : -half + 0.08f, s.cut + 0.04f,
                      s.kind == CarKind::Pickup ? 0.04f : s.cut * 0.9f});
  b.levels.push_back({s.belt, w - 0.03f, s.hoodEnd, s.kind == CarKind::Pickup ? rear : s.bootEnd, s.cut * 0.9f,
                      s.kind == CarKind::Pickup ? 0.04f : s.cut * 0.7f});
  // The last 5 cm below the roof form a bevel: this level is the cabin's upper edge, and the next
  // one pulls in a little on every side to the flat top.
  b.levels.push_back(
      {s.roof - 0.05f, w - s.tumble, s.roofFront, s.roofRear, s.cut * 0.75f, s.kind == CarKind::Pickup ? 0.04f : s.cut * 0.6f});
  b.levels.push_back({s.roof, w - s.tumble - 0.05f, s.roofFront - 0.07f, s.roofRear + 0.06f, s.cut * 0.6f,
                      s.kind == CarKind::Pickup ? 0.03f : s.cut * 0.5f});
  return b;
}

VehicleLayout CarLayout(const CarDesign& s, const CarBody& b) {
  VehicleLayout l;
  l.name = s.name;
  l.style = s.style;
  l.folder = "Models/Cars";
  l.wheelModel = s.large ? "Models/Wheels/Wheel_CarLarge" : "Models/Wheels/Wheel_Car";
  l.shadowModel = "Models/Shadows/Shadow_Car";
  l.wheelRadius = b.wheelRadius;
  // Distance from the centre line to a wheel, not between the wheels. A 1.8 m wide car gives 0.9 -
  // 0.14 = 0.76.
  l.track = s.width * 0.5f - (s.large ? 0.16f : 0.14f);
  l.axles = s.axles;
  l.maxTriangles = 2000;
  l.brakeLamps = false;
  return l;
}

// Glass, lamps, bumpers, mirrors and plates on a car body.
void Dress(Model& m, const CarDesign& s, const CarBody& b) {
  // Panels take the full level list, including the skirt's bottom, because the bumpers and plates
  // lie below the shell.
  const auto& lv = b.levels;
  const float w = s.width * 0.5f;
  // Two centimetres under the cabin's upper edge at roof - 0.05, so the glass ends on the sloping
  // side and does not run onto the roof bevel.
  const float glassTop = s.roof - 0.07f;
  const bool pickup = s.kind == CarKind::Pickup;
  // Glass all round the cabin; the cut corners of the body stay as its pillars.
  AddFacePanel(m, lv, true, -w, w, s.belt + 0.03f, glassTop, pal::GlassDark, 0.008f);
  // The pickup's rear window starts higher because the bed walls reach belt + 0.04; at belt + 0.08
  // it clears them.
  AddFacePanel(m, lv, false, -w, w, s.belt + (pickup ? 0.08f : 0.03f), glassTop - (pickup ? 0.05f : 0.0f),
               pal::GlassDark, 0.008f);
  // 9 lies beyond the end of even the longest body (5.2 m) and marks a car without a middle
  // pillar. The door position below tests for it with pillarZ < 5. The same oversized value serves
  // as an open end for side panels.
  const float pillarZ = s.kind == CarKind::Van || s.kind == CarKind::Micro ? 9.0f : (s.roofFront + s.roofRear) * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    if (s.kind == CarKind::Van) {
      // Glass for the front cab only: from hoodEnd - 1.1, which is z = 0.75 on the van, forward.
      // The load area behind stays plain body.
      AddSidePanel(m, lv, side, s.hoodEnd - 1.1f, 9.0f, s.belt + 0.04f, glassTop - 0.05f, pal::GlassDark, 0.008f);
    } else {
      AddSidePanel(m, lv, side, -9.0f, 9.0f, s.belt + 0.04f, glassTop - 0.03f, pal::GlassDark, 0.008f);
      // The body-coloured strip covers the glass and splits it into two windows. Its 0.014 offset
      // against the glass's 0.008 keeps the two from sharing a plane.
      AddSidePanel(m, lv, side, pillarZ - 0.05f, pillarZ + 0.05f, s.belt + 0.02f, glassTop, s.body, 0.014f);
    }
    // Door seams and a handle.
    const float doorZ = s.kind == CarKind::Micro ? -0.2f : pillarZ < 5.0f ? pillarZ : s.hoodEnd - 0.9f;
    AddSidePanel(m, lv, side, doorZ - 0.008f, doorZ + 0.008f, b.archTop + 0.04f, s.belt - 0.02f, Darker(s.body, 0.3f),
                 0.006f);
    // The body's width is looked up at about handle height because the side leans. The handle's
    // inner face then sinks 5 mm into the door instead of floating beside it.
    const Footprint f = FootprintAt(lv, s.belt - 0.06f);
    m.Box({side * (f.halfWidth + 0.01f), s.belt - 0.08f, doorZ - 0.2f}, {0.03f, 0.03f, 0.14f}, Darker(s.body, 0.35f));
    // Mirror on the door, by the windscreen.
    const Footprint fb = FootprintAt(lv, s.belt + 0.06f);
    // The outer edge is half the width + 0.07 + 0.06 = 0.13 beyond the body. BuildCar repeats that
    // 0.13 and this lookup height for the bounds, so change them together.
    m.Box({side * (fb.halfWidth + 0.07f), s.belt + 0.08f, s.hoodEnd - 0.12f}, {0.12f, 0.1f, 0.06f}, s.body);
  }
  // Nose: headlights, grille, indicators. Tail: lamps.
  // The lamps sit in the nose and tail below the arch line, where the faces are upright.
  const float lampTop = b.archTop - 0.03f, lampBottom = lampTop - 0.13f;
  for (float side : {-1.0f, 1.0f}) {
    // Keeps the lamps on the flat part between the cut corners. With width 1.8 and cut 0.22 this
    // is 0.64, and a headlight spans 0.26 to 0.62.
    const float halfFront = w - s.cut - 0.04f;
    const float a = side * (halfFront - 0.02f), c = side * (halfFront - 0.38f);
    // On the left side the two edges swap order (-0.62 and -0.26), so min and max restore a rising
    // range.
    AddFacePanel(m, lv, true, std::min(a, c), std::max(a, c), lampBottom, lampTop, pal::Headlight, 0.014f);
    // Pickups get their rear lamps on the tailgate, from the bed lambda.
    if (!pickup) {
      const float ta = side * (halfFront - 0.02f), tc = side * (halfFront - 0.32f);
      AddFacePanel(m, lv, false, std::min(ta, tc), std::max(ta, tc), lampBottom, lampTop, pal::BrakeLamp, 0.014f);
    }
  }
  // The grille runs under the inner ends of the headlights, which start at about 0.26. Its smaller
  // offset leaves the lamps in front.
  AddFacePanel(m, lv, true, -0.34f, 0.34f, lampBottom - 0.06f, lampTop, pal::Charcoal, 0.01f);
  // Bumpers: a dark strip along the bottom of the nose and the tail, plates on them.
  AddFacePanel(m, lv, true, -w, w, kSkirtBottom + 0.02f, kSkirtBottom + 0.2f, pal::Charcoal, 0.012f);
  AddFacePanel(m, lv, false, -w, w, kSkirtBottom + 0.02f, kSkirtBottom + 0.2f, pal::Charcoal, 0.012f);
  // With normal wheels the grille reaches down to 0.51 and the plate up to 0.55, so the plate
  // needs the larger offset to stay visible.
  AddFacePanel(m, lv, true, -0.2f, 0.2f, kSkirtBottom + 0.24f, kSkirtBottom + 0.35f, pal::White, 0.018f);
  AddFacePanel(m, lv, false, -0.2f, 0.2f, kSkirtBottom + 0.26f, kSkirtBottom + 0.37f, pal::Lemon, 0.018f);
}

// Layout comes first because the wheel wells are sized from its track. Dress comes after the shell
// and skirt and reads the same levels, so its panels match the surfaces.
VehicleModel BuildCar(const CarDesign& s) {
  const CarBody b = MakeBody(s);
  VehicleModel v{CarLayout(s, b), Model(s.name)};
  Model& m = v.body;
  // Drops the levels that belong to the skirt, since AddSkirt builds that part with the arches cut
  // out. Five levels remain for every kind.
  std::vector<Footprint> shell(b.levels.begin() + (s.kind == CarKind::Pickup ? 2 : 1), b.levels.end());
  m.Solid(LoftY(shell), s.body);
  ArchLayout arches;
  arches.axles = s.axles;
  arches.half = b.wheelRadius + 0.09f;
  arches.bottom = kSkirtBottom;
  arches.top = b.archTop;
  // Takes off the same margin as the track did, so a wheel sits midway between the well's inner
  // wall and the body side: 0.62, 0.76 and 0.9 on a 1.8 m wide car.
  arches.wellHalfWidth = v.layout.track - (s.large ? 0.16f : 0.14f);
  arches.wellBottom = 0.3f;
  AddSkirt(m, b.skirt, arches, s.body, pal::Charcoal);
  Dress(m, s, b);
  // The bounds are the body's own: its length and width, mirrors out, roof up.
  const float mirrorX = FootprintAt(b.levels, s.belt + 0.06f).halfWidth + 0.13f;
  // The 0.04 matches the inset of the skirt's ends in MakeBody. Parts added later are not covered
  // until the caller widens the bounds.
  v.layout.boundsMin = {-mirrorX, kSkirtBottom, -s.length * 0.5f + 0.04f};
  v.layout.boundsMax = {mirrorX, s.roof, s.length * 0.5f - 0.04f};
  return v;
}

// Raises the top bound to a given height and never lowers it. The other sides have to be set
// directly.
void Grow(VehicleModel& v, float top) { v.layout.boundsMax.y = std::max(v.layout.boundsMax.y, top); }

// The shapes of the cars. Numbers are metres: length, width, roof, then the side outline.
CarDesign Hatch(const char* name, const char* style, float length, float width, float roof, const Color& body) {
  // Positions are offsets from the two ends, so overhangs stay constant as the length changes. For
  // 3.5 m the half is 1.75, giving hoodEnd 0.9, roofFront 0.05, roofRear -1.45 and axles at 1.05
  // and -1.13. Values a caller overrides afterwards are absolute and no longer follow the length.
  CarDesign s;
  s.name = name;
  s.style = style;
  s.kind = CarKind::Hatch;
  s.length = length;
  s.width = width;
  s.roof = roof;
  const float half = length * 0.5f;
  s.nose = 0.8f;
  s.belt = 0.95f;
  s.hoodEnd = half - 0.85f;
  s.bootEnd = -half + 0.12f;
  s.roofFront = half - 1.7f;
  s.roofRear = -half + 0.3f;
  s.axles = {half - 0.7f, -half + 0.62f};
  s.body = body;
  return s;
}

CarDesign Sedan(const char* name, const char* style, float length, float width, float roof, const Color& body) {
  // Same scheme as Hatch with a separate boot: at 4.6 m the hood ends at 1.05, the roof spans 0.3
  // to -0.75, and the rear window meets the boot at -1.35.
  CarDesign s;
  s.name = name;
  s.style = style;
  s.kind = CarKind::Sedan;
  s.length = length;
  s.width = width;
  s.roof = roof;
  const float half = length * 0.5f;
  s.nose = 0.78f;
  s.belt = 0.92f;
  s.hoodEnd = half - 1.25f;
  s.bootEnd = -half + 0.95f;
  s.roofFront = half - 2.0f;
  s.roofRear = -half + 1.55f;
  s.axles = {half - 0.88f, -half + 0.95f};
  s.body = body;
  return s;
}

std::vector<VehicleModel> AllCars() {
  std::vector<VehicleModel> cars;

  cars.push_back(BuildCar(Hatch("Car_Compact1", "Round city car", 3.5f, 1.66f, 1.5f, pal::Coral)));
  {
    CarDesign s = Hatch("Car_Compact2", "Three-door hatchback", 3.9f, 1.72f, 1.45f, pal::Mint);
    VehicleModel v = BuildCar(s);
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = Hatch("Car_Compact3", "Tall box car", 3.4f, 1.5f, 1.72f, pal::Lemon);
    s.hoodEnd = 1.05f;
    s.roofFront = 0.75f;
    s.roofRear = -1.52f;
    // Nearly upright sides: the cabin's upper edge is 0.75 - 0.06 = 0.69 from the centre line,
    // against 0.59 with the default tumble.
    s.tumble = 0.06f;
    s.cut = 0.12f;
    s.nose = 0.85f;
    s.belt = 1.0f;
    VehicleModel v = BuildCar(s);
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = Hatch("Car_Compact4", "Hot hatch with a roof spoiler", 4.0f, 1.78f, 1.42f, pal::Sky);
    VehicleModel v = BuildCar(s);
    Model& m = v.body;
    // The flat roof ends at roofRear + 0.06 = -1.64, exactly where the spoiler begins; it reaches
    // back to -1.96. Its top at roof + 0.04 is the height passed to Grow.
    m.Box({0.0f, s.roof + 0.02f, s.roofRear - 0.1f}, {1.3f, 0.04f, 0.32f}, pal::Charcoal);
    for (float x : {-0.18f, 0.18f}) {
      m.Box({x, s.roof + 0.003f, 0.0f}, {0.14f, 0.01f, 2.0f}, pal::White);
    }
    Grow(v, s.roof + 0.04f);
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = Hatch("Car_Compact5", "Hatchback with a roof box", 3.9f, 1.7f, 1.48f, pal::Lilac);
    VehicleModel v = BuildCar(s);
    Model& m = v.body;
    for (float x : {-0.55f, 0.55f}) m.Box({x, s.roof + 0.04f, -0.3f}, {0.05f, 0.08f, 1.6f}, pal::Charcoal);
    // The box starts at roof + 0.08, the top of the two bars it rests on, and its highest level
    // gives the new top bound.
    m.Solid(LoftY({{s.roof + 0.08f, 0.42f, 0.45f, -1.0f, 0.12f, 0.1f},
                   {s.roof + 0.3f, 0.38f, 0.3f, -0.95f, 0.14f, 0.1f},
                   {s.roof + 0.36f, 0.32f, 0.15f, -0.88f, 0.12f, 0.1f}}),
            pal::Charcoal);
    Grow(v, s.roof + 0.36f);
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = Hatch("Car_Compact6", "Two-seat micro car", 2.7f, 1.56f, 1.55f, pal::Orange);
    // Set before BuildCar because Dress then leaves out the middle pillar and puts the door seam
    // at z = -0.2.
    s.kind = CarKind::Micro;
    s.hoodEnd = 0.7f;
    s.bootEnd = -1.25f;
    s.roofFront = 0.05f;
    s.roofRear = -1.1f;
    s.axles = {0.88f, -0.88f};
    VehicleModel v = BuildCar(s);
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = Sedan("Car_Hybrid1", "Hybrid with a fastback wedge", 4.5f, 1.76f, 1.48f, pal::White);
    s.kind = CarKind::Wedge;
    s.hoodEnd = 1.15f;
    s.roofFront = 0.05f;
    s.roofRear = -1.0f;
    // The rear window stretches from roofRear at -1.0 down to here, over a metre of slope, which
    // makes the fastback.
    s.bootEnd = -2.05f;
    s.nose = 0.72f;
    s.belt = 0.9f;
    VehicleModel v = BuildCar(s);
    Model& m = v.body;
    // The model does not keep its outlines, so they are computed again. They match the built body
    // as long as the design has not changed since BuildCar.
    const CarBody b = MakeBody(s);
    for (float side : {-1.0f, 1.0f}) {
      AddSidePanel(m, b.levels, side, -9.0f, 9.0f, b.archTop + 0.02f, b.archTop + 0.08f, pal::Electric, 0.01f);
    }
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = Hatch("Car_Hybrid2", "Hybrid crossover", 4.4f, 1.8f, 1.58f, pal::Leaf);
    s.hoodEnd = 1.25f;
    s.roofFront = 0.35f;
    // Large wheels put the arch top at 0.85, so MakeBody lifts this nose to 0.9.
    s.nose = 0.85f;
    s.belt = 1.0f;
    s.large = true;
    s.axles = {1.5f, -1.4f};
    VehicleModel v = BuildCar(s);
    for (float x : {-0.6f, 0.6f}) v.body.Box({x, s.roof + 0.04f, -0.5f}, {0.05f, 0.06f, 1.8f}, pal::Silver);
    Grow(v, s.roof + 0.07f);
    cars.push_back(std::move(v));
  }
  // Pickups: a cab on a long nose, an open bed behind.
  auto pickup = [](const char* name, const char* style, float cabRear, const Color& body) {
    // bootEnd keeps its default because MakeBody ends a pickup's belt level at cabRear. Moving
    // cabRear back lengthens the cab and shortens the bed by the same amount.
    CarDesign s;
    s.name = name;
    s.style = style;
    s.kind = CarKind::Pickup;
    s.length = 5.2f;
    s.width = 1.9f;
    s.roof = 1.82f;
    s.nose = 1.0f;
    s.belt = 1.12f;
    s.hoodEnd = 1.05f;
    s.roofFront = 0.45f;
    s.roofRear = cabRear + 0.1f;
    s.cabRear = cabRear;
    s.tumble = 0.1f;
    s.cut = 0.18f;
    s.large = true;
    s.axles = {1.7f, -1.6f};
    s.body = body;
    return s;
  };
  auto bed = [](VehicleModel& v, const CarDesign& s) {
    // Runs after BuildCar with the same design, filling the space from the cab's back to the tail.
    // With cabRear -0.35 the bed is 2.21 m long, with -1.0 it is 1.56 m.
    Model& m = v.body;
    const float w = s.width * 0.5f, back = -s.length * 0.5f + 0.04f, top = s.belt + 0.04f;
    const CarBody b = MakeBody(s);
    const float len = s.cabRear - back;
    const float mid = (s.cabRear + back) * 0.5f;
    // The floor rests on the skirt's top, from 0.85 to 0.93, and the walls around it rise to 1.16.
    m.Box({0.0f, b.archTop + 0.04f, mid}, {2.0f * w - 0.1f, 0.08f, len}, pal::Charcoal);
    for (float side : {-1.0f, 1.0f}) m.Box({side * (w - 0.05f), (b.archTop + top) * 0.5f, mid}, {0.1f, top - b.archTop, len}, s.body);
    m.Box({0.0f, (b.archTop + top) * 0.5f, back + 0.05f}, {2.0f * w, top - b.archTop, 0.1f}, s.body);
    // Narrower than the tailgate by both wall thicknesses, so it fits between the side walls
    // against the cab.
    m.Box({0.0f, (b.archTop + top) * 0.5f, s.cabRear - 0.05f}, {2.0f * w - 0.2f, top - b.archTop, 0.1f}, s.body);
    for (float side : {-1.0f, 1.0f}) {
      m.Box({side * (w - 0.28f), top - 0.14f, back - 0.005f}, {0.3f, 0.16f, 0.02f}, pal::BrakeLamp);
    }
  };
  {
    CarDesign s = pickup("Car_Pickup1", "Single-cab pickup", -0.35f, pal::Tomato);
    VehicleModel v = BuildCar(s);
    bed(v, s);
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = pickup("Car_Pickup2", "Double-cab pickup", -1.0f, pal::Electric);
    s.roofRear = -0.9f;
    VehicleModel v = BuildCar(s);
    bed(v, s);
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = pickup("Car_Pickup3", "Pickup with a roll bar and a bed cover", -0.35f, pal::Forest);
    VehicleModel v = BuildCar(s);
    bed(v, s);
    Model& m = v.body;
    const float back = -s.length * 0.5f + 0.04f;
    // The cover starts at z = -0.9 and runs to the tail, leaving the front of the bed open for the
    // roll bar's feet at -0.6.
    m.Box({0.0f, s.belt + 0.08f, (-0.9f + back) * 0.5f}, {s.width - 0.1f, 0.04f, -0.9f - back}, pal::Charcoal);
    for (float side : {-1.0f, 1.0f}) {
      m.Beam({side * 0.85f, s.belt, -0.6f}, {side * 0.8f, s.roof - 0.05f, -0.55f}, 0.07f, 0.07f, pal::Chrome);
    }
    // Joins the upper ends of both legs, so its end points must equal theirs. It stays just below
    // the roof, hence no Grow.
    m.Beam({-0.8f, s.roof - 0.05f, -0.55f}, {0.8f, s.roof - 0.05f, -0.55f}, 0.07f, 0.07f, pal::Chrome);
    cars.push_back(std::move(v));
  }
  cars.push_back(BuildCar(Sedan("Car_Sedan1", "Family saloon", 4.6f, 1.8f, 1.46f, pal::Electric)));
  {
    CarDesign s = Sedan("Car_Sedan2", "Low sports saloon", 4.7f, 1.82f, 1.36f, pal::Peach);
    s.nose = 0.7f;
    s.belt = 0.86f;
    s.roofFront = 0.15f;
    s.roofRear = -0.95f;
    s.tumble = 0.2f;
    VehicleModel v = BuildCar(s);
    v.body.Box({0.0f, s.belt + 0.06f, -s.length * 0.5f + 0.25f}, {1.4f, 0.03f, 0.2f}, pal::Charcoal);
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = Sedan("Car_Sedan3", "Long luxury saloon", 5.0f, 1.86f, 1.48f, pal::Ink);
    s.axles = {1.6f, -1.55f};
    VehicleModel v = BuildCar(s);
    // The temporary body lives until the call has finished, so passing its levels directly is
    // valid. The offset of 0.02 puts the chrome in front of the dark grille.
    AddFacePanel(v.body, MakeBody(s).levels, true, -0.36f, 0.36f, 0.66f, 0.76f, pal::Chrome, 0.02f);
    cars.push_back(std::move(v));
  }
  cars.push_back(BuildCar(Sedan("Car_Sedan4", "Compact saloon", 4.45f, 1.76f, 1.5f, pal::Teal)));
  {
    CarDesign s = Hatch("Car_SUV1", "Sport utility vehicle", 4.7f, 1.9f, 1.76f, Hex(0x7C93A8));
    s.kind = CarKind::Suv;
    s.nose = 0.98f;
    s.belt = 1.1f;
    s.hoodEnd = 1.35f;
    s.roofFront = 0.55f;
    s.roofRear = -2.15f;
    s.bootEnd = -2.25f;
    s.tumble = 0.1f;
    s.cut = 0.18f;
    s.large = true;
    s.axles = {1.55f, -1.45f};
    VehicleModel v = BuildCar(s);
    Model& m = v.body;
    for (float x : {-0.65f, 0.65f}) m.Box({x, s.roof + 0.05f, -0.7f}, {0.06f, 0.08f, 2.2f}, pal::Charcoal);
    m.Cylinder({0.0f, 1.0f, -s.length * 0.5f - 0.08f}, 0.33f, 0.2f, 'z', 14, pal::Rubber);
    m.Cylinder({0.0f, 1.0f, -s.length * 0.5f - 0.12f}, 0.2f, 0.16f, 'z', 12, pal::Silver);
    Grow(v, s.roof + 0.09f);
    // Grow handles just the top, so the tail bound is moved directly for the spare wheel: 2.35 +
    // 0.18 = 2.53 behind the centre.
    v.layout.boundsMin.z = -s.length * 0.5f - 0.18f;
    cars.push_back(std::move(v));
  }
  {
    CarDesign s = Sedan("Car_Taxi1", "Taxi", 4.6f, 1.8f, 1.48f, pal::SchoolYellow);
    VehicleModel v = BuildCar(s);
    Model& m = v.body;
    const float mid = (s.roofFront + s.roofRear) * 0.5f;
    // The sign's base sinks 1 cm into the roof so that no gap shows beneath it.
    m.Solid(LoftY({{s.roof - 0.01f, 0.3f, mid + 0.16f, mid - 0.16f, 0.04f, 0.04f},
                   {s.roof + 0.2f, 0.26f, mid + 0.1f, mid - 0.1f, 0.04f, 0.04f}}),
            pal::White);
    m.Box({0.0f, s.roof + 0.1f, mid}, {0.3f, 0.1f, 0.22f}, pal::Tomato);
    const CarBody b = MakeBody(s);
    for (float side : {-1.0f, 1.0f}) {
      for (int i = 0; i < 10; ++i) {
        const float z = -1.5f + i * 0.3f;
        // Even steps sit 5 cm higher than odd ones, exactly one check's height, so the two rows
        // touch without overlapping. The first check covers z -1.5 to -1.35, the last 1.2 to 1.35.
        const float y = s.belt - 0.12f + ((i % 2) ? 0.0f : 0.05f);
        AddSidePanel(m, b.levels, side, z, z + 0.15f, y, y + 0.05f, pal::Black, 0.01f);
      }
    }
    Grow(v, s.roof + 0.2f);
    cars.push_back(std::move(v));
  }
  {
    // Starts from the plain defaults, so the whole outline is given here. bootEnd and roofRear lie
    // 2 cm apart, which keeps the tail almost upright.
    CarDesign s;
    s.name = "Car_Van1";
    s.style = "Delivery van";
    s.kind = CarKind::Van;
    s.length = 5.0f;
    s.width = 2.0f;
    s.roof = 2.15f;
    s.nose = 0.98f;
    s.belt = 1.16f;
    s.hoodEnd = 1.85f;
    s.bootEnd = -2.44f;
    s.roofFront = 1.15f;
    s.roofRear = -2.42f;
    s.tumble = 0.06f;
    s.cut = 0.2f;
    s.large = true;
    s.axles = {1.7f, -1.6f};
    s.body = pal::White;
    VehicleModel v = BuildCar(s);
    const CarBody b = MakeBody(s);
    for (float side : {-1.0f, 1.0f}) {
      AddSidePanel(v.body, b.levels, side, -9.0f, 1.0f, 1.2f, 1.34f, pal::Teal, 0.01f);
      AddSidePanel(v.body, b.levels, side, -9.0f, 1.0f, 1.38f, 1.42f, pal::Teal, 0.01f);
    }
    // A thin seam down the middle of the tail. Its offset is greater than the rear glass's, so it
    // also divides the window into two door halves.
    AddFacePanel(v.body, b.levels, false, -0.012f, 0.012f, b.archTop, s.roof - 0.1f, pal::Charcoal, 0.014f);
    cars.push_back(std::move(v));
  }
  return cars;
}

VehicleModel PoliceCar() {
  CarDesign s = Sedan("Car_Police", "Patrol car", 4.7f, 1.82f, 1.47f, pal::White);
  VehicleModel v = BuildCar(s);
  Model& m = v.body;
  const CarBody b = MakeBody(s);
  for (float side : {-1.0f, 1.0f}) {
    AddSidePanel(m, b.levels, side, -1.25f, 1.25f, b.archTop + 0.02f, s.belt - 0.03f, pal::Black, 0.01f);
  }
  // Covers the hood slope between the nose and belt levels. It can use s.nose directly because
  // 0.78 is also the lowest nose MakeBody allows with these wheels.
  AddFacePanel(m, b.levels, true, -1.0f, 1.0f, s.nose, s.belt, pal::Black, 0.008f);
  // Light bar, blue and red, and a push bar.
  const float mid = (s.roofFront + s.roofRear) * 0.5f + 0.1f;
  m.Box({0.0f, s.roof + 0.04f, mid}, {1.2f, 0.06f, 0.26f}, pal::Charcoal);
  // The lamps overlap the base by 2 cm and top out at roof + 0.15, the value given to Grow.
  m.Box({-0.32f, s.roof + 0.1f, mid}, {0.5f, 0.1f, 0.22f}, pal::Electric);
  m.Box({0.32f, s.roof + 0.1f, mid}, {0.5f, 0.1f, 0.22f}, pal::Tomato);
  const float front = s.length * 0.5f;
  for (float x : {-0.45f, 0.45f}) m.Box({x, 0.55f, front + 0.05f}, {0.06f, 0.5f, 0.08f}, pal::Black);
  m.Box({0.0f, 0.62f, front + 0.07f}, {1.0f, 0.06f, 0.06f}, pal::Black);
  m.Box({0.0f, 0.42f, front + 0.07f}, {1.0f, 0.06f, 0.06f}, pal::Black);
  Grow(v, s.roof + 0.15f);
  // The rails of the push bar are the foremost part: centred 0.07 ahead of the nose and 0.06 deep,
  // they end at front + 0.1.
  v.layout.boundsMax.z = front + 0.1f;
  return v;
}

// A shopping trolley: a wire basket on a frame, a red handle, four castors.
VehicleModel Cart() {
  // There is no design or skirt here, so the layout and bounds are written out by hand and must be
  // kept in step with the beams below.
  VehicleModel v{VehicleLayout{}, Model("Cart")};
  VehicleLayout& l = v.layout;
  l.name = "Cart";
  l.style = "Shopping trolley";
  l.folder = "Models/Cars";
  l.wheelModel = "Models/Wheels/Wheel_Cart";
  l.shadowModel = "Models/Shadows/Shadow_Cart";
  l.wheelRadius = 0.07f;
  l.track = 0.22f;
  l.axles = {0.33f, -0.36f};
  l.maxTriangles = 1200;
  Model& m = v.body;
  const Color wire = pal::Chrome;
  // Frame: base rails and uprights.
  for (float x : {-0.22f, 0.22f}) {
    m.Beam({x, 0.15f, 0.38f}, {x, 0.15f, -0.4f}, 0.03f, 0.03f, wire);
    m.Beam({x, 0.15f, -0.4f}, {x * 1.1f, 0.98f, -0.48f}, 0.03f, 0.03f, wire);
    // The castor brackets stand at the track and axle positions set above and fill the height from
    // 0.09 up to the rails.
    m.Box({x, 0.12f, 0.33f}, {0.05f, 0.06f, 0.05f}, pal::DarkGrey);
    m.Box({x, 0.12f, -0.36f}, {0.05f, 0.06f, 0.05f}, pal::DarkGrey);
  }
  m.Beam({-0.22f, 0.15f, 0.38f}, {0.22f, 0.15f, 0.38f}, 0.03f, 0.03f, wire);
  // Basket: a tapered wire box, narrow at the front bottom.
  auto corner = [](float x, float y, float z) { return glm::vec3(x, y, z); };
  const float y0 = 0.48f, y1 = 0.95f;
  const float zf0 = 0.36f, zf1 = 0.5f, zr = -0.42f;
  const float wx0 = 0.22f, wx1 = 0.27f;
  // Four horizontal rings, with width and front edge widening upward while the rear stays upright.
  // At i = 1 the ring is at y 0.637, half width 0.237 and front 0.407.
  for (int i = 0; i <= 3; ++i) {
    const float t = static_cast<float>(i) / 3.0f;
    const float y = y0 + (y1 - y0) * t;
    const float wx = wx0 + (wx1 - wx0) * t, zf = zf0 + (zf1 - zf0) * t;
    m.Beam(corner(-wx, y, zf), corner(wx, y, zf), 0.02f, 0.02f, wire);
    m.Beam(corner(-wx, y, zr), corner(wx, y, zr), 0.02f, 0.02f, wire);
    for (float s : {-1.0f, 1.0f}) m.Beam(corner(s * wx, y, zf), corner(s * wx, y, zr), 0.02f, 0.02f, wire);
  }
  // Five ribs per face. The same t runs front to back along the sides and, rescaled to -1..1,
  // across the front, rear and floor. At i = 2 a side rib leans from z -0.03 at the bottom to 0.04
  // at the top.
  for (int i = 0; i <= 4; ++i) {
    const float t = static_cast<float>(i) / 4.0f;
    for (float s : {-1.0f, 1.0f}) {
      const float zb = zr + (zf0 - zr) * t, zt = zr + (zf1 - zr) * t;
      m.Beam(corner(s * wx0, y0, zb), corner(s * wx1, y1, zt), 0.02f, 0.02f, wire);
    }
    const float x = -1.0f + 2.0f * t;
    m.Beam(corner(x * wx0, y0, zf0), corner(x * wx1, y1, zf1), 0.02f, 0.02f, wire);
    m.Beam(corner(x * wx0, y0, zr), corner(x * wx1, y1, zr), 0.02f, 0.02f, wire);
    m.Beam(corner(x * wx0, y0, zr), corner(x * wx0, y0, zf0), 0.02f, 0.02f, wire);
  }
  // Child seat flap and the red handle.
  m.Box({0.0f, 0.8f, -0.38f}, {0.46f, 0.26f, 0.02f}, pal::Tomato);
  m.Beam({-0.3f, 1.0f, -0.5f}, {0.3f, 1.0f, -0.5f}, 0.05f, 0.05f, pal::Tomato);
  // Taken from the outermost parts plus half their thickness: brackets at 0.09 below, handle at
  // 1.025 above and -0.525 behind, basket rim at 0.51 in front.
  l.boundsMin = {-0.325f, 0.09f, -0.525f};
  l.boundsMax = {0.325f, 1.025f, 0.51f};
  return v;
}

}  // namespace

// The order of the result is fixed: the traffic cars as listed in AllCars, then the patrol car,
// then the cart.
std::vector<VehicleModel> BuildCars() {
  std::vector<VehicleModel> cars = AllCars();
  cars.push_back(PoliceCar());
  cars.push_back(Cart());
  return cars;
}

}  // namespace dm::modelgen
