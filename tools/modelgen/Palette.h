/*
 * Unpacks 0xRRGGBB numbers into engine colours at compile time, gives the results names, and mixes
 * a colour towards white or black. The constants have internal linkage, so each source file that
 * includes them gets its own and none needs a definition elsewhere. Lighter and Darker return a
 * new colour and leave the shared constant as it is.
 */
#pragma once
// The colours of the game's world: clean, bright and a little soft, so the scene reads well
// under the sun and the fog. Shared by every model so that they look like one set.
#include <cstdint>

#include "engine/math/Color.h"

namespace dm::modelgen {

// Each channel is shifted down, masked to 8 bits and divided by 255, so 0xFF8A3D gives about (1,
// 0.541, 0.239). Bits above the lowest 24 are dropped; opacity comes only from the second
// argument.
constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
  return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(rgb & 0xFF) / 255.0f, alpha);
}

namespace pal {
// Neutrals.
constexpr Color White = Hex(0xF7F8FA);
// This and the White above stay below 1 in every channel, so a part painted with either still gets
// its colour written to the mesh file, where pure white is left out.
constexpr Color OffWhite = Hex(0xEDEBE4);
constexpr Color Silver = Hex(0xC9D1D9);
constexpr Color Chrome = Hex(0xDDE3EA);
constexpr Color Grey = Hex(0x8A9099);
constexpr Color DarkGrey = Hex(0x4A4F57);
constexpr Color Charcoal = Hex(0x33363C);
constexpr Color Black = Hex(0x1F2125);
constexpr Color Rubber = Hex(0x2A2C30);

// Glass and lamps.
constexpr Color Glass = Hex(0x2D4052);
constexpr Color GlassDark = Hex(0x1F2C3A);
constexpr Color GlassLight = Hex(0x5E7E97);
constexpr Color Headlight = Hex(0xFFF6D8);
constexpr Color Indicator = Hex(0xFFA41F);
constexpr Color BrakeLamp = Hex(0xFF2B2B);
constexpr Color ReverseLamp = Hex(0xF2F2F2);
constexpr Color Led = Hex(0xFFB12E);

// Bright body colours.
constexpr Color Sunflower = Hex(0xFFC93C);
constexpr Color SchoolYellow = Hex(0xFFB703);
constexpr Color Teal = Hex(0x1FB5A8);
constexpr Color Tomato = Hex(0xE84545);
constexpr Color Orange = Hex(0xFF8A3D);
constexpr Color Tangerine = Hex(0xFF7A29);
constexpr Color Sky = Hex(0x3FA7F5);
constexpr Color Lime = Hex(0x7ED321);
constexpr Color Cream = Hex(0xF4E4C1);
constexpr Color Burgundy = Hex(0x9E2A4B);
constexpr Color Purple = Hex(0x8E5CF2);
constexpr Color Navy = Hex(0x24408E);
constexpr Color Cyan = Hex(0x3FD0E0);
constexpr Color Magenta = Hex(0xE0479E);
constexpr Color Leaf = Hex(0x3BB273);
constexpr Color LondonRed = Hex(0xD7263D);
constexpr Color Ink = Hex(0x2B2D42);
constexpr Color Gold = Hex(0xF2C14E);
constexpr Color Pearl = Hex(0xF3F1FA);
constexpr Color Electric = Hex(0x2F7CF6);
constexpr Color Coral = Hex(0xFF6F61);
constexpr Color Mint = Hex(0x7FD8BE);
constexpr Color Lemon = Hex(0xFFE45C);
constexpr Color Lilac = Hex(0xB8A1F5);
constexpr Color Peach = Hex(0xFFB38A);
constexpr Color Forest = Hex(0x2E7D4F);
constexpr Color Brick = Hex(0xB5523B);

// Ground and nature.
constexpr Color Asphalt = Hex(0x5A5F66);
constexpr Color AsphaltDark = Hex(0x4C5157);
constexpr Color Concrete = Hex(0xB9BCC0);
constexpr Color Kerb = Hex(0xD3D5D8);
constexpr Color Paint = Hex(0xF4F4F0);
constexpr Color PaintYellow = Hex(0xFFD23F);
constexpr Color Grass = Hex(0x5FA347);
constexpr Color GrassDark = Hex(0x4F9140);
constexpr Color GrassLight = Hex(0x74B556);
constexpr Color Hedge = Hex(0x3F9B45);
constexpr Color Foliage = Hex(0x4DB35A);
constexpr Color FoliageLight = Hex(0x79C95B);
constexpr Color Pine = Hex(0x2F8A4E);
constexpr Color Trunk = Hex(0x8B5E3C);
constexpr Color Soil = Hex(0x9C7650);
constexpr Color Stone = Hex(0xA7A29A);
constexpr Color Rock = Hex(0x8F8B85);
constexpr Color Snow = Hex(0xF6F8FB);
constexpr Color Wood = Hex(0xB07D4F);
constexpr Color Water = Hex(0x5BC0EB);
}  // namespace pal

// The colour halfway to white or to black, for highlights and shade.
inline Color Lighter(const Color& c, float t = 0.3f) {
  // t is the share of the way left to 1: a channel of 0.5 becomes 0.65 at the default 0.3, and a t
  // of 1 gives white. The result isn't clamped, so keep t within 0 to 1.
  return Color(c.r + (1.0f - c.r) * t, c.g + (1.0f - c.g) * t, c.b + (1.0f - c.b) * t, c.a);
}
inline Color Darker(const Color& c, float t = 0.3f) {
  return Color(c.r * (1.0f - t), c.g * (1.0f - t), c.b * (1.0f - t), c.a);
}

}  // namespace dm::modelgen
