// The materials of the models and the three textures they need.
//
// Models carry their colours as vertex colours; a material multiplies them by its own colour
// (white unless it tints) and its texture (white unless it has one).
//
// Brake lamps: the bus controller swaps the whole body renderer between "Materials/Bus" and
// "Materials/Bus_Break" and keeps the material colour across the swap. Both materials sample
// a 4 x 4 lamp texture with a texture scale of (0.25, 1): every ordinary part has uvs within
// 0..1 and so samples the white left half, while the brake lamp vertices carry the uv
// (3.5, 0.5) and sample the right half, which is dim grey in "BusLamps_Off" and white in
// "BusLamps_On". The lamps light up, nothing else changes, and the ghost material (no texture)
// and the shield colour of the body keep working on the same single material slot.
//
// Billboard: the board's picture face samples "Textures/Billboard", an atlas of 3 x 2 pictures;
// the billboard picks one by setting the material's offset to (a / 3, 0.1 + b / 2), so the
// material's scale is (1/3, 0.4) and each picture fills u a/3..(a+1)/3, v 0.1+b/2..0.5+b/2.
#include "Materials.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <stb_image_write.h>

#include "Palette.h"
#include "Raster.h"
#include "Surfaces.h"

namespace dm::modelgen {
namespace {

struct MaterialDef {
  const char* name;
  const char* shader;
  Color color = Colors::White;
  bool hasColor = false;
  const char* texture = "";
  float scaleU = 1.0f, scaleV = 1.0f;
  float offsetU = 0.0f, offsetV = 0.0f;
  const char* wrap = "";
  bool doubleSided = false;
  bool world = false;  // a grain repeated per metre of the world, mip-mapped
  int layers = 1;
  float strokeWidth = 0.0f;  // painted lines: fade to strokeFade when narrower than a pixel
  Color strokeFade = Colors::White;
};

std::vector<MaterialDef> Definitions() {
  const Color lineYellow = pal::PaintYellow, lineGreen = Hex(0x3DDC84);
  std::vector<MaterialDef> defs;
  auto add = [&defs](MaterialDef d) { defs.push_back(d); };
  add({"VertexLit", "lit"});
  add({"VertexUnlit", "unlit"});
  add({"Bus", "lit", Colors::White, false, "Textures/BusLamps_Off", 0.25f, 1.0f, 0, 0, "clamp"});
  add({"Bus_Break", "lit", Colors::White, false, "Textures/BusLamps_On", 0.25f, 1.0f, 0, 0, "clamp"});
  add({"Bus_Ghost", "transparent", Color(0.62f, 0.86f, 1.0f, 0.45f), true});
  add({"Shadow", "transparent", Color(0.0f, 0.0f, 0.0f, 0.42f), true});
  // Ambient occlusion baked into a soft dark rim at the foot of walls: lighter than a shadow.
  add({"Occlusion", "transparent", Color(0.0f, 0.0f, 0.0f, 0.3f), true});
  add({"Shield", "transparent", Color(0.35f, 0.8f, 1.0f, 0.28f), true});
  // Parking slot lines: the glow of "light_quad" (see-through) and the painted lines.
  add({"Line_Y", "transparent", Color(lineYellow.r, lineYellow.g, lineYellow.b, 0.9f), true});
  add({"Line_G", "transparent", Color(lineGreen.r, lineGreen.g, lineGreen.b, 0.9f), true});
  add({"Billboard", "lit", Colors::White, false, "Textures/Billboard", 0.33333334f, 0.4f, 0.0f, 0.1f, "clamp"});
  // Grains over the vertex colours, in repeats per metre: the ground and decoration models
  // (each part's surface kind in its vertex alpha) every 3.3 m, worn paint every 2 m,
  // concrete panels of 2.5 m. The slot lines keep their colours and wear.
  auto grain = [](const char* name, const char* shader, const char* texture, float repeat, Color color = Colors::White,
                  bool hasColor = false) {
    MaterialDef d{name, shader, color, hasColor, texture, repeat, repeat};
    d.wrap = "repeat";
    d.world = true;
    return d;
  };
  MaterialDef scenery = grain("Scenery", "lit", "Textures/Grains", 0.3f);
  scenery.layers = kGrainLayers;
  add(scenery);
  add(grain("Scenery_Kerb", "lit", "Textures/Concrete", 0.4f, Color(0.66f, 0.66f, 0.64f, 1.0f), true));
  // Lot lines (0.15 m) and slot lines (0.2 m) thin out far away toward the asphalt under them
  // instead of breaking into dots: the lit lines toward its colour, the unlit slot lines toward
  // the asphalt as the sun and sky light it.
  auto line = [&grain](const char* name, const char* shader, Color color, float width, Color ground) {
    MaterialDef d = grain(name, shader, "Textures/Paint", 0.5f, color, true);
    d.strokeWidth = width;
    d.strokeFade = ground;
    return d;
  };
  const Color litAsphalt = Hex(0x7D8896);
  add(line("Scenery_Paint", "lit", Color(0.93f, 0.93f, 0.9f, 1.0f), 0.15f, pal::Asphalt));
  add(line("Line_BY", "unlit", lineYellow, 0.2f, litAsphalt));
  add(line("Line_BG", "unlit", lineGreen, 0.2f, litAsphalt));
  return defs;
}

// The shortest text that reads back as the same float (0.86, not 0.86000001).
std::string Num(float v) {
  char buffer[32];
  for (int digits = 1; digits <= 9; ++digits) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(buffer, nullptr) == v) break;
  }
  return buffer;
}

std::string MaterialJson(const MaterialDef& d) {
  std::string out = "{\"shader\": \"" + std::string(d.shader) + "\"";
  if (d.hasColor) {
    out += ", \"color\": [" + Num(d.color.r) + ", " + Num(d.color.g) + ", " + Num(d.color.b) + ", " + Num(d.color.a) +
           "]";
  }
  if (d.texture[0] != '\0') {
    out += ", \"texture\": \"" + std::string(d.texture) + "\"";
    out += ", \"textureScale\": [" + Num(d.scaleU) + ", " + Num(d.scaleV) + "]";
    if (d.offsetU != 0.0f || d.offsetV != 0.0f) out += ", \"textureOffset\": [" + Num(d.offsetU) + ", " + Num(d.offsetV) + "]";
  }
  if (d.wrap[0] != '\0') out += ", \"textureWrap\": \"" + std::string(d.wrap) + "\"";
  if (d.world) out += ", \"textureFilter\": \"mipmapped\", \"textureSpace\": \"world\"";
  if (d.layers > 1) out += ", \"textureLayers\": " + std::to_string(d.layers);
  if (d.doubleSided) out += ", \"doubleSided\": true";
  if (d.strokeWidth > 0.0f) {
    out += ", \"strokeWidth\": " + Num(d.strokeWidth) + ", \"strokeFade\": [" + Num(d.strokeFade.r) + ", " +
           Num(d.strokeFade.g) + ", " + Num(d.strokeFade.b) + "]";
  }
  out += "}\n";
  return out;
}

Picture Lamps(float lampLevel) {
  Picture p;
  p.width = 4;
  p.height = 4;
  const auto level = static_cast<std::uint8_t>(std::lround(lampLevel * 255.0f));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) {
      const std::uint8_t v = x < 2 ? 255 : level;
      p.rgba.insert(p.rgba.end(), {v, v, v, 255});
    }
  }
  return p;
}

// The six billboard adverts, each 320 x 128, in flat bright shapes.
void PaintAdvert(Canvas& c, int index) {
  const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
  switch (index) {
    case 0: {  // A bus under the sun.
      c.Gradient(0, h, Hex(0x7CC8FF), Hex(0xCFEFFF));
      c.Circle(w * 0.82f, h * 0.3f, 22, pal::Lemon);
      c.Ellipse(w * 0.3f, h * 1.05f, w * 0.55f, h * 0.35f, pal::Grass);
      c.Rect(70, 50, 230, 100, pal::Sunflower);
      c.Rect(70, 44, 230, 52, pal::White);
      for (int i = 0; i < 5; ++i) c.Rect(80.0f + i * 28, 58, 100.0f + i * 28, 76, pal::Glass);
      c.Rect(222, 58, 230, 90, pal::Glass);
      for (float x : {105.0f, 195.0f}) {
        c.Circle(x, 100, 13, pal::Rubber);
        c.Circle(x, 100, 6, pal::Chrome);
      }
      break;
    }
    case 1: {  // Gold coins.
      c.Gradient(0, h, Hex(0x2A4DB8), Hex(0x1B2F7A));
      for (int i = 0; i < 4; ++i) {
        const float y = 96.0f - i * 14.0f;
        c.Ellipse(120, y + 6, 46, 14, Darker(pal::Gold, 0.3f));
        c.Ellipse(120, y, 46, 14, pal::Gold);
      }
      c.Ellipse(210, 70, 34, 34, Darker(pal::Gold, 0.25f));
      c.Ellipse(206, 68, 32, 32, pal::Gold);
      c.Star(206, 68, 16, 7, Lighter(pal::Gold, 0.5f));
      c.Star(270, 30, 10, 3, pal::White);
      c.Star(60, 28, 7, 2, pal::White);
      break;
    }
    case 2: {  // Stars.
      c.Gradient(0, h, Hex(0x8E5CF2), Hex(0x5B2DB8));
      c.Star(w * 0.5f, h * 0.54f, 52, 22, pal::Lemon);
      c.Star(w * 0.2f, h * 0.4f, 22, 9, pal::Gold);
      c.Star(w * 0.8f, h * 0.38f, 26, 11, pal::Gold);
      for (int i = 0; i < 7; ++i) c.Circle(30.0f + i * 44.0f, 12.0f + (i % 3) * 9.0f, 2.5f, pal::White);
      break;
    }
    case 3: {  // A heart.
      c.Gradient(0, h, Hex(0xFF9EC4), Hex(0xFF6FA3));
      c.Circle(w * 0.5f - 22, 52, 28, pal::Tomato);
      c.Circle(w * 0.5f + 22, 52, 28, pal::Tomato);
      c.Polygon({{w * 0.5f - 48, 60}, {w * 0.5f + 48, 60}, {w * 0.5f, 114}}, pal::Tomato);
      c.Circle(w * 0.5f - 30, 44, 8, Lighter(pal::Tomato, 0.5f));
      c.Star(60, 40, 12, 5, pal::White);
      c.Star(262, 84, 14, 6, pal::White);
      break;
    }
    case 4: {  // Mountains at sunset.
      c.Gradient(0, h, Hex(0xFFB347), Hex(0xFF6F61));
      c.Circle(w * 0.62f, h * 0.55f, 30, Hex(0xFFE9A8));
      c.Polygon({{0, h}, {90, 40}, {180, h}}, Hex(0x6D4C8F));
      c.Polygon({{120, h}, {230, 30}, {w, 90}, {w, h}}, Hex(0x533A73));
      c.Polygon({{214, 48}, {230, 30}, {246, 48}, {236, 44}, {226, 50}}, pal::Snow);
      c.Rect(0, h - 14, w, h, Hex(0x3E2C5A));
      break;
    }
    default: {  // A cold drink.
      c.Gradient(0, h, Hex(0x3FD0C9), Hex(0x1FA59E));
      c.Rect(130, 24, 190, 112, pal::White);
      c.Rect(130, 24, 190, 34, pal::Chrome);
      c.Rect(130, 60, 190, 86, pal::Coral);
      c.Ellipse(160, 112, 30, 6, pal::Chrome);
      for (int i = 0; i < 6; ++i) c.Circle(60.0f + (i % 3) * 24.0f, 100.0f - i * 14.0f, 5.0f + (i % 2) * 3.0f, Lighter(pal::Teal, 0.6f));
      for (int i = 0; i < 5; ++i) c.Circle(240.0f + (i % 2) * 26.0f, 96.0f - i * 16.0f, 4.0f + (i % 3) * 2.0f, Lighter(pal::Teal, 0.6f));
      break;
    }
  }
}

Picture Billboard() {
  constexpr int kCell = 320, kPicture = 128, kHeight = 320;
  Picture p;
  p.width = 3 * kCell;
  p.height = kHeight;
  p.rgba.assign(static_cast<size_t>(p.width) * p.height * 4, 255);
  for (int b = 0; b < 2; ++b) {
    // Picture row b spans v 0.1 + b/2 .. 0.5 + b/2; image rows count from the top (v = 1).
    const int top = static_cast<int>(std::lround((1.0f - (0.5f + 0.5f * b)) * kHeight));
    for (int a = 0; a < 3; ++a) {
      Canvas c(kCell, kPicture, pal::White);
      PaintAdvert(c, b * 3 + a);
      const std::vector<unsigned char> bytes = c.Bytes();
      // The picture, with its edge rows repeated into the margins so filtering never bleeds.
      for (int y = top - 16; y < top + kPicture + 16; ++y) {
        if (y < 0 || y >= kHeight) continue;
        const int sy = std::clamp(y - top, 0, kPicture - 1);
        for (int x = 0; x < kCell; ++x) {
          const size_t src = (static_cast<size_t>(sy) * kCell + x) * 4;
          const size_t dst = (static_cast<size_t>(y) * p.width + a * kCell + x) * 4;
          for (int k = 0; k < 4; ++k) p.rgba[dst + k] = bytes[src + k];
        }
      }
    }
  }
  return p;
}

void AppendBytes(void* context, void* data, int size) {
  static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::vector<MaterialInfo> MaterialList() {
  std::vector<MaterialInfo> list;
  for (const MaterialDef& d : Definitions()) list.push_back({"Materials/" + std::string(d.name) + ".mat", d.shader, d.texture});
  return list;
}

std::vector<TextureInfo> BuildTextures() {
  std::vector<TextureInfo> all = {
      {"Textures/BusLamps_Off", Lamps(0.34f)}, {"Textures/BusLamps_On", Lamps(1.0f)}, {"Textures/Billboard", Billboard()}};
  for (TextureInfo& t : SurfaceTextures()) all.push_back(std::move(t));
  return all;
}

std::string EncodePng(const Picture& picture) {
  std::string out;
  stbi_write_png_to_func(AppendBytes, &out, picture.width, picture.height, 4, picture.rgba.data(), picture.width * 4);
  return out;
}

std::vector<Asset> BuildMaterialAssets() {
  std::vector<Asset> assets;
  for (const MaterialDef& d : Definitions()) {
    Asset a;
    a.path = "Materials/" + std::string(d.name) + ".mat";
    a.kind = AssetKind::Material;
    a.bytes = MaterialJson(d);
    assets.push_back(std::move(a));
  }
  for (const TextureInfo& t : BuildTextures()) {
    Asset a;
    a.path = t.path + ".png";
    a.kind = AssetKind::Texture;
    a.bytes = EncodePng(t.picture);
    assets.push_back(std::move(a));
  }
  return assets;
}

}  // namespace dm::modelgen
