/*
 * Paints the badge, trophy and avatar pictures with the house-ad Painter on a 128 x 128 canvas and
 * hands each out as a new sprite. The pictures start from Disc, which lays down a shadow, a rim
 * and a face, and then add shapes on top. Later shapes cover earlier ones, so the order of the
 * calls is part of the drawing. Nothing is cached here: a caller that needs one picture many times
 * should keep the sprite.
 */
#include "game/platform/playservices/PlayServicesArt.h"

#include <cmath>
#include <vector>

#include "game/platform/houseads/Painter.h"

namespace dm::game::playservices {
namespace {

using houseads::Hex;
using houseads::Painter;
using houseads::Rgba;

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. The start at -90
// degrees puts the first tip at the top, since y grows downwards: Star(64, 50, 11, 5) begins at
// (64, 39), then about (66.9, 46).
std::vector<glm::vec2> Star(float cx, float cy, float outer, float inner) {
  std::vector<glm::vec2> points;
  for (int i = 0; i < 10; ++i) {
    const float angle = -1.5707964f + static_cast<float>(i) * 0.62831855f;
    const float r = (i % 2 == 0) ? outer : inner;
    points.push_back({cx + r * std::cos(angle), cy + r * std::sin(angle)});
  }
  return points;
}

// The shadow sits 3 pixels lower than the rim, so only a thin crescent of it shows. The radii 60
// and 52 leave a rim 8 pixels wide.
void Disc(Painter& p, const Rgba& rim, const Rgba& face) {
  p.Circle(64, 66, 60, Hex(0x000000, 0.18f));
  p.Circle(64, 63, 60, rim);
  p.Circle(64, 63, 52, face);
}

}  // namespace

std::shared_ptr<Sprite> Trophy(bool unlocked) {
  Painter p(128, 128);
  const Rgba rim = unlocked ? Hex(0x1c7ed6) : Hex(0x868e96);
  const Rgba face = unlocked ? Hex(0x4dabf7) : Hex(0xced4da);
  const Rgba gold = unlocked ? Hex(0xfcc419) : Hex(0xadb5bd);
  const Rgba goldDark = unlocked ? Hex(0xe67700) : Hex(0x868e96);
  Disc(p, rim, face);
  // Cup with handles, stem and base.
  p.Circle(40, 48, 12, goldDark);
  // A smaller circle in the face colour turns the handle into a ring. The cup body comes later so
  // that it hides the inner side of both rings.
  p.Circle(40, 48, 6, face);
  p.Circle(88, 48, 12, goldDark);
  p.Circle(88, 48, 6, face);
  p.RoundRect(38, 30, 90, 50, 4, gold);
  p.Circle(64, 50, 26, gold);
  p.Rect(58, 70, 70, 86, goldDark);
  p.RoundRect(46, 84, 82, 96, 4, gold);
  p.RoundRect(50, 34, 58, 62, 3, Hex(0xffffff, 0.35f));
  p.Polygon(Star(64, 50, 11, 5), unlocked ? Hex(0xfff3bf) : Hex(0xe9ecef));
  return p.ToSprite();
}

std::shared_ptr<Sprite> LeaderboardBadge(int leaderboard) {
  Painter p(128, 128);
  switch (leaderboard) {
    case 1: {
      Disc(p, Hex(0x2b8a3e), Hex(0x69db7c));
      p.Rect(38, 28, 44, 100, Hex(0x495057));  // pole
      for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 5; ++col) {
          // Neighbouring squares differ by one in row + col, so the colours alternate. The flag
          // covers x 44 to 94 and y 30 to 66.
          const bool dark = (row + col) % 2 == 0;
          p.Rect(44 + col * 10, 30 + row * 9, 54 + col * 10, 39 + row * 9, dark ? Hex(0x212529) : Hex(0xffffff));
        }
      }
      break;
    }
    case 2: {
      Disc(p, Hex(0xe67700), Hex(0xffd43b));
      for (int i = 0; i < 4; ++i) {
        // Coins go from the bottom up, at y 88, 76, 64 and 52, so each one overlaps the coin below
        // it.
        const float y = 88 - i * 12;
        p.RoundRect(38, y - 8, 90, y + 8, 8, Hex(0xe8a800));
        p.RoundRect(38, y - 10, 90, y + 4, 7, Hex(0xfff3bf));
        p.RoundRect(40, y - 8, 88, y + 2, 5, Hex(0xfcc419));
      }
      break;
    }
    default:
      Disc(p, Hex(0x5f3dc4), Hex(0x9775fa));
      p.Polygon(Star(64, 66, 40, 17), Hex(0xe67700));
      p.Polygon(Star(64, 63, 38, 16), Hex(0xfcc419));
      p.Polygon(Star(58, 56, 12, 5), Hex(0xfff3bf, 0.7f));
      break;
  }
  return p.ToSprite();
}

std::shared_ptr<Sprite> Avatar() {
  Painter p(128, 128);
  Disc(p, Hex(0xf08c00), Hex(0xffec99));
  p.Circle(64, 50, 20, Hex(0x495057));
  p.RoundRect(30, 76, 98, 120, 30, Hex(0x495057));
  p.Circle(64, 63, 60, Hex(0, 0.0f));
  return p.ToSprite();
}

}  // namespace dm::game::playservices
