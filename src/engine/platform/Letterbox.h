#pragma once
// The part of a window the game draws in. The game is laid out for landscape screens; a
// portrait window (taller than wide) shows it in a 16:9 band across the middle, with bars
// above and below, rather than a tall picture whose controls crowd the corners.
namespace dm {

struct DrawArea {
  int x = 0;  // pixels from the window's left
  int y = 0;  // pixels from the window's bottom
  int width = 0;
  int height = 0;
};

// The area for a drawable of this many pixels: the whole of a landscape or square one; a
// centred 16:9 band of a portrait one.
DrawArea LandscapeArea(int width, int height);

}  // namespace dm
