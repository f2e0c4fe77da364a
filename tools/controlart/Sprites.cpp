#include "Sprites.h"

#include <cmath>

#include "Glyph.h"

namespace dm::controlart {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDeg = kPi / 180.0f;

const Rgba kShadow(0.0f, 0.0f, 0.0f, 0.35f);
const Rgba kRubber = Hex(0x2a2e35);
const Rgba kRubberTop = Hex(0x4b525d);
const Rgba kMetalLow = Hex(0x7d8591);
const Rgba kMetalHigh = Hex(0xd3d9e1);
const Rgba kMark = Hex(0xff8a1f);
const Rgba kLabel = Hex(0x8e96a3);
const Rgba kWhite(1.0f);

// A box given by its centre and half size.
Sdf RoundedBox(P centre, P half, float radius) { return RoundBox(centre, half.x, half.y, radius); }

Sdf UpperHalf() { return Polygon({{-1000, 0}, {1000, 0}, {1000, 1000}, {-1000, 1000}}); }

// The steering wheel: a rubber rim with a marker at twelve o'clock (so its turn shows), three
// metal spokes and a hub. It turns as a whole; the hub's horn pad sits on top, unturned.
Canvas Handle() {
  Canvas p(300, 300, Canvas::Frame::CentreYUp);
  const glm::vec2 o(0.0f);
  p.Fill(Ring(Circle(o, 128.0f), 17.0f), VerticalGradient(-145.0f, kRubber, 145.0f, kRubberTop));
  p.Fill(Intersect(Ring(Circle(o, 138.0f), 2.5f), UpperHalf()), Rgba(1.0f, 1.0f, 1.0f, 0.18f));
  // Finger grips along the rim's inside.
  for (int i = 0; i < 36; ++i) {
    const float a = static_cast<float>(i) * 10.0f * kDeg;
    const glm::vec2 dir(std::cos(a), std::sin(a));
    p.Fill(Capsule(dir * 113.0f, dir * 117.0f, 3.0f), Rgba(0.0f, 0.0f, 0.0f, 0.25f));
  }
  p.Fill(ArcStroke(o, 128.0f, 78.0f * kDeg, 102.0f * kDeg, 17.5f), kMark);
  const Paint metal = VerticalGradient(-120.0f, kMetalLow, 60.0f, kMetalHigh);
  p.Fill(Union({Capsule({-44.0f, -4.0f}, {-116.0f, -12.0f}, 14.0f), Capsule({44.0f, -4.0f}, {116.0f, -12.0f}, 14.0f),
                 Capsule({0.0f, -44.0f}, {0.0f, -116.0f}, 15.0f)}),
          metal);
  p.Fill(Circle(o, 58.0f), VerticalGradient(-58.0f, kMetalLow, 58.0f, kMetalHigh));
  p.Fill(Circle(o, 51.0f), Hex(0x30353d));
  return p;
}

// The wheel's shadow, which stays put while the wheel turns above it.
Canvas HandleShadow() {
  Canvas p(300, 300, Canvas::Frame::CentreYUp);
  p.Glow(Ring(Circle({0.0f, 0.0f}, 128.0f), 14.0f), kShadow, 9.0f);
  return p;
}

// The horn pad on the hub: a trumpet with sound waves.
Canvas HandleHorn() {
  Canvas p(100, 100, Canvas::Frame::CentreYUp);
  const glm::vec2 o(0.0f);
  p.Fill(Circle(o, 45.0f), RadialGradient({-10.0f, 14.0f}, 60.0f, Hex(0x474d57), Hex(0x1f2227)));
  p.Fill(Ring(Circle(o, 45.0f), 1.5f), Hex(0x69717d));
  const Rgba icon = Hex(0xe3e8ee);
  p.Fill(RoundedBox({-19.0f, 0.0f}, {6.0f, 7.0f}, 2.0f), icon);
  p.Fill(Polygon({{-14.0f, -6.0f}, {4.0f, -17.0f}, {4.0f, 17.0f}, {-14.0f, 6.0f}}), icon);
  p.Fill(ArcStroke({4.0f, 0.0f}, 10.0f, -50.0f * kDeg, 50.0f * kDeg, 2.4f), icon);
  p.Fill(ArcStroke({4.0f, 0.0f}, 19.0f, -50.0f * kDeg, 50.0f * kDeg, 2.4f), icon);
  return p;
}

constexpr float kSlotX = 29.0f;  // the knob's x in the selector
constexpr float kLabelX = -38.0f;
constexpr float kGearHeights[4] = {-96.0f, -32.0f, 32.0f, 96.0f};
constexpr char kGearLetters[4] = {'D', 'N', 'R', 'P'};

// The selector's panel: the slot the knob runs in, a tick at every position and the
// positions' letters, from the bottom D (drive), N (hold), R (reverse), P (park).
Canvas GearPanel() {
  Canvas p(150, 270, Canvas::Frame::CentreYUp);
  p.Fill(RoundedBox({0.0f, 0.0f}, {73.0f, 133.0f}, 22.0f), Rgba(0.09f, 0.10f, 0.12f, 0.78f));
  p.Fill(Subtract(RoundedBox({0.0f, 0.0f}, {73.0f, 133.0f}, 22.0f), RoundedBox({0.0f, 0.0f}, {70.0f, 130.0f}, 19.0f)),
          Rgba(0.45f, 0.49f, 0.55f, 0.8f));
  for (int i = 0; i < 4; ++i) {
    const float y = kGearHeights[i];
    p.Fill(Capsule({kSlotX - 24.0f, y}, {kSlotX + 24.0f, y}, 2.0f), Hex(0x59616d));
    p.Fill(Glyph(kGearLetters[i], {kLabelX, y}, 30.0f, 3.2f), kLabel);
  }
  p.Fill(RoundedBox({kSlotX, 0.0f}, {9.0f, 108.0f}, 9.0f), Hex(0x07080a));
  p.Fill(Subtract(RoundedBox({kSlotX, 0.0f}, {11.0f, 110.0f}, 11.0f), RoundedBox({kSlotX, 0.0f}, {9.0f, 108.0f}, 9.0f)),
          Hex(0x3b414a));
  return p;
}

// A lit position letter, shown over the panel's grey one while that position is selected.
Canvas GearOn(char letter, const Rgba& color) {
  Canvas p(56, 56, Canvas::Frame::CentreYUp);
  p.Glow(RoundedBox({0.0f, 0.0f}, {20.0f, 20.0f}, 9.0f), Rgba(color.r, color.g, color.b, 0.55f), 6.0f);
  p.Fill(RoundedBox({0.0f, 0.0f}, {21.0f, 21.0f}, 9.0f), color);
  p.Fill(Glyph(letter, {0.0f, 0.0f}, 28.0f, 3.4f), kWhite);
  return p;
}

// The selector knob: a chrome grip with an arrow pointing at the position letters.
Canvas GearKnob() {
  Canvas p(84, 60, Canvas::Frame::CentreYUp);
  p.Glow(RoundedBox({1.0f, -3.0f}, {34.0f, 21.0f}, 12.0f), kShadow, 5.0f);
  p.Fill(RoundedBox({0.0f, 0.0f}, {36.0f, 23.0f}, 12.0f), Hex(0x4d545e));
  p.Fill(RoundedBox({0.0f, 0.0f}, {34.0f, 21.0f}, 11.0f), VerticalGradient(-21.0f, kMetalLow, 21.0f, Hex(0xf1f4f8)));
  for (float y : {-8.0f, 0.0f, 8.0f}) p.Fill(Capsule({-16.0f, y}, {22.0f, y}, 1.6f), Rgba(0.2f, 0.22f, 0.26f, 0.55f));
  p.Fill(Polygon({{-40.0f, 0.0f}, {-29.0f, -8.0f}, {-29.0f, 8.0f}}), kMark);
  return p;
}

// A pedal plate: rubber with ribs along `ribsAcross` (horizontal ribs when true) and a
// coloured band at its top. Pressed, the plate sits a little deeper and glows in its colour.
Canvas Pedal(int width, int height, glm::vec2 half, bool ribsAcross, const Rgba& band, bool pressed) {
  Canvas p(width, height, Canvas::Frame::CentreYUp);
  const float inset = pressed ? 3.0f : 0.0f;
  const glm::vec2 h = half - glm::vec2(inset);
  const glm::vec2 o(0.0f, pressed ? -2.0f : 0.0f);
  if (pressed) {
    p.Glow(RoundedBox(o, h, 14.0f), Rgba(band.r, band.g, band.b, 0.65f), 7.0f);
  } else {
    p.Glow(RoundedBox(o + glm::vec2(2.0f, -4.0f), h, 14.0f), kShadow, 5.0f);
  }
  p.Fill(RoundedBox(o, h, 14.0f), Hex(0x1c1f23));
  const Rgba low = pressed ? Hex(0x4a515b) : Hex(0x353a41);
  const Rgba high = pressed ? Hex(0x737b87) : Hex(0x5b626c);
  p.Fill(RoundedBox(o, h - glm::vec2(4.0f), 11.0f), VerticalGradient(o.y - h.y, low, o.y + h.y, high));
  const float bandTop = o.y + h.y - 10.0f;
  p.Fill(Intersect(RoundedBox(o, h - glm::vec2(4.0f), 11.0f),
                    Polygon({{-500.0f, bandTop - 12.0f}, {500.0f, bandTop - 12.0f}, {500.0f, 500.0f}, {-500.0f, 500.0f}})),
          band);
  const Rgba rib(0.08f, 0.09f, 0.1f, 0.8f);
  const Rgba ribLight(1.0f, 1.0f, 1.0f, 0.12f);
  if (ribsAcross) {
    for (int i = 0; i < 4; ++i) {
      const float y = o.y - h.y + 20.0f + static_cast<float>(i) * ((2.0f * h.y - 52.0f) / 3.0f);
      p.Fill(Capsule({o.x - h.x + 18.0f, y + 1.5f}, {o.x + h.x - 18.0f, y + 1.5f}, 2.0f), ribLight);
      p.Fill(Capsule({o.x - h.x + 18.0f, y}, {o.x + h.x - 18.0f, y}, 3.5f), rib);
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      const float x = o.x - h.x + 18.0f + static_cast<float>(i) * ((2.0f * h.x - 36.0f) / 3.0f);
      const float top = bandTop - 24.0f;
      p.Fill(Capsule({x + 1.5f, o.y - h.y + 16.0f}, {x + 1.5f, top}, 2.0f), ribLight);
      p.Fill(Capsule({x, o.y - h.y + 16.0f}, {x, top}, 3.5f), rib);
    }
  }
  return p;
}

// A steering button: a round rubber pad with a bold curved arrow sweeping its way
// (`side` -1 left, +1 right), the way the wheel's top would move. Pressed, the pad sits
// deeper and its arrow and rim glow orange.
Canvas SteerButton(float side, bool pressed) {
  Canvas p(170, 170, Canvas::Frame::CentreYUp);
  const glm::vec2 o(0.0f, pressed ? -2.0f : 0.0f);
  const float r = pressed ? 76.0f : 78.0f;
  if (pressed) {
    p.Glow(Circle(o, r), Rgba(kMark.r, kMark.g, kMark.b, 0.6f), 7.0f);
  } else {
    p.Glow(Circle(o + glm::vec2(2.0f, -4.0f), r), kShadow, 5.0f);
  }
  p.Fill(Circle(o, r), Hex(0x1c1f23));
  p.Fill(Circle(o, r - 5.0f), VerticalGradient(o.y - r, pressed ? Hex(0x4a515b) : kRubber, o.y + r,
                                                pressed ? Hex(0x737b87) : kRubberTop));
  p.Fill(Intersect(Ring(Circle(o, r - 8.0f), 2.0f), UpperHalf()), Rgba(1.0f, 1.0f, 1.0f, 0.14f));
  // The arrow: an arc over the top from the far side to this side, and its head.
  const Rgba arrow = pressed ? kMark : kWhite;
  const float a0 = side < 0.0f ? 20.0f * kDeg : 35.0f * kDeg;
  const float a1 = side < 0.0f ? 145.0f * kDeg : 160.0f * kDeg;
  const glm::vec2 c = o + glm::vec2(0.0f, -12.0f);
  const float arc = 44.0f;
  p.Fill(ArcStroke(c, arc, a0, a1, 7.0f), arrow);
  const float tipAngle = side < 0.0f ? a1 : a0;
  const glm::vec2 end = c + arc * glm::vec2(std::cos(tipAngle), std::sin(tipAngle));
  // The head points along the arc, on round and down this side.
  const glm::vec2 tangent = side < 0.0f ? glm::vec2(-std::sin(tipAngle), std::cos(tipAngle))
                                        : glm::vec2(std::sin(tipAngle), -std::cos(tipAngle));
  const glm::vec2 normal(-tangent.y, tangent.x);
  p.Fill(Polygon({end + tangent * 24.0f, end + normal * 17.0f - tangent * 4.0f, end - normal * 17.0f - tangent * 4.0f}),
         arrow);
  return p;
}

}  // namespace

std::vector<Sprite> BuildControlSprites() {
  const Rgba brake = Hex(0xe53935);
  const Rgba accel = Hex(0x34c759);
  std::vector<Sprite> sprites;
  sprites.push_back({"handle", Handle()});
  sprites.push_back({"handle_shadow", HandleShadow()});
  sprites.push_back({"handle_horn", HandleHorn()});
  sprites.push_back({"gear_panel", GearPanel()});
  sprites.push_back({"gear_knob", GearKnob()});
  sprites.push_back({"gear_on_d", GearOn('D', Hex(0x2fb85a))});
  sprites.push_back({"gear_on_n", GearOn('N', Hex(0xe0a800))});
  sprites.push_back({"gear_on_r", GearOn('R', Hex(0xe8542f))});
  sprites.push_back({"gear_on_p", GearOn('P', Hex(0x2f7df6))});
  sprites.push_back({"pedal_brake", Pedal(160, 136, {74.0f, 62.0f}, true, brake, false)});
  sprites.push_back({"pedal_brake_on", Pedal(160, 136, {74.0f, 62.0f}, true, brake, true)});
  sprites.push_back({"pedal_accel", Pedal(112, 150, {50.0f, 69.0f}, false, accel, false)});
  sprites.push_back({"pedal_accel_on", Pedal(112, 150, {50.0f, 69.0f}, false, accel, true)});
  sprites.push_back({"steer_left", SteerButton(-1.0f, false)});
  sprites.push_back({"steer_left_on", SteerButton(-1.0f, true)});
  sprites.push_back({"steer_right", SteerButton(1.0f, false)});
  sprites.push_back({"steer_right_on", SteerButton(1.0f, true)});
  return sprites;
}

}  // namespace dm::controlart
