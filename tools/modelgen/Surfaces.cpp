// The grain textures of the ground and the scenery: asphalt, worn paint, grass and concrete.
//
// Each is a seamless 256 x 256 tile laid over the vertex colours and repeated per metre of
// the world ("textureSpace": "world"), so its mean is mid grey: 0.5 keeps the model's colour,
// lighter and darker texels shade it. The models keep their colours (lighter and darker
// asphalt patches, grass shades, white and yellow paint) and the grain makes them surfaces.
#include "Surfaces.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Palette.h"

namespace dm::modelgen {
namespace {

constexpr int kSize = 256;

// A hash of integer coordinates to 0..1: the same on every machine, no system randomness.
float Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8DA6B343u ^ static_cast<std::uint32_t>(y) * 0xD8163841u ^
                    seed * 0xCB1AB31Fu;
  h ^= h >> 13;
  h *= 0x5BD1E995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

int Wrap(int v, int period) { return ((v % period) + period) % period; }

// Smooth noise of `cells` cells across the tile, wrapping at the tile's edge; -1..1.
float ValueNoise(float x, float y, int cells, std::uint32_t seed) {
  const float fx = x * static_cast<float>(cells) / kSize, fy = y * static_cast<float>(cells) / kSize;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  const float sx = tx * tx * (3.0f - 2.0f * tx), sy = ty * ty * (3.0f - 2.0f * ty);
  auto at = [&](int i, int j) { return Hash(Wrap(x0 + i, cells), Wrap(y0 + j, cells), seed); };
  const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * sx;
  const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * sx;
  return (top + (bottom - top) * sy) * 2.0f - 1.0f;
}

// Octaves from `cells` upwards, each half as strong; about -1..1.
float Fractal(float x, float y, int cells, int octaves, std::uint32_t seed) {
  float sum = 0.0f, weight = 1.0f, total = 0.0f;
  for (int o = 0; o < octaves; ++o) {
    sum += ValueNoise(x, y, cells << o, seed + static_cast<std::uint32_t>(o) * 101u) * weight;
    total += weight;
    weight *= 0.5f;
  }
  return sum / total;
}

struct Grain {
  std::vector<float> rgb = std::vector<float>(static_cast<size_t>(kSize) * kSize * 3, 0.5f);
  float* At(int x, int y) { return &rgb[(static_cast<size_t>(Wrap(y, kSize)) * kSize + Wrap(x, kSize)) * 3]; }
  void Add(int x, int y, float r, float g, float b) {
    float* p = At(x, y);
    p[0] += r;
    p[1] += g;
    p[2] += b;
  }
  // A round speck of `radius` pixels, wrapping over the edges, shading by `by`.
  void Speck(float cx, float cy, float radius, float by) {
    const int r = static_cast<int>(std::ceil(radius));
    for (int y = -r; y <= r; ++y) {
      for (int x = -r; x <= r; ++x) {
        const float d = std::sqrt(static_cast<float>(x * x + y * y));
        const float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f);
        if (cover > 0.0f) Add(static_cast<int>(cx) + x, static_cast<int>(cy) + y, by * cover, by * cover, by * cover);
      }
    }
  }
  // Scales the grey so the tile's mean is mid grey again (the model's colour stays its colour).
  void CentreMean() {
    double sum = 0.0;
    for (size_t i = 0; i < rgb.size(); i += 3) sum += (rgb[i] + rgb[i + 1] + rgb[i + 2]) / 3.0;
    const float shift = 0.5f - static_cast<float>(sum / (rgb.size() / 3));
    for (float& v : rgb) v += shift;
  }
  Picture ToPicture() const {
    Picture p;
    p.width = kSize;
    p.height = kSize;
    p.rgba.reserve(static_cast<size_t>(kSize) * kSize * 4);
    for (size_t i = 0; i < rgb.size(); i += 3) {
      for (int k = 0; k < 3; ++k) p.rgba.push_back(static_cast<std::uint8_t>(std::lround(std::clamp(rgb[i + k], 0.0f, 1.0f) * 255.0f)));
      p.rgba.push_back(255);
    }
    return p;
  }
};

// Fine aggregate in a binder that wears unevenly: stones, a speckled grain, faint mottling.
Picture Asphalt() {
  Grain g;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float mottle = Fractal(fx, fy, 4, 4, 11) * 0.06f;
      const float grain = (Hash(x, y, 12) - 0.5f) * 0.09f;
      const float v = mottle + grain;
      g.Add(x, y, v, v, v * 0.96f);
    }
  }
  for (int i = 0; i < 2200; ++i) {
    const float light = Hash(i, 1, 13);
    g.Speck(Hash(i, 2, 13) * kSize, Hash(i, 3, 13) * kSize, 0.5f + Hash(i, 4, 13) * 1.0f, light > 0.55f ? 0.07f : -0.06f);
  }
  g.CentreMean();
  return g.ToPicture();
}

// Road paint scuffed by tyres: a fine grain, with worn patches where the asphalt shows.
Picture Paint() {
  Grain g;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      float v = (Hash(x, y, 21) - 0.5f) * 0.06f;
      const float wear = Fractal(fx, fy, 8, 4, 22);
      if (wear > 0.28f) v -= std::min((wear - 0.28f) * 1.6f, 0.26f) * (0.7f + Hash(x, y, 23) * 0.6f);
      g.Add(x, y, v, v, v);
    }
  }
  for (int i = 0; i < 500; ++i) g.Speck(Hash(i, 2, 24) * kSize, Hash(i, 3, 24) * kSize, 0.6f + Hash(i, 4, 24), -0.16f);
  return g.ToPicture();
}

// Turf: clumps of lighter and darker green, dry yellowish patches and short blade strokes.
Picture Grass() {
  Grain g;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float clump = Fractal(fx, fy, 4, 4, 31);
      const float dry = std::max(Fractal(fx, fy, 2, 3, 32) - 0.2f, 0.0f);
      const float fine = (Hash(x, y, 33) - 0.5f) * 0.08f;
      g.Add(x, y, clump * 0.08f + dry * 0.25f + fine, clump * 0.10f + dry * 0.08f + fine, clump * 0.05f - dry * 0.1f + fine);
    }
  }
  for (int i = 0; i < 5000; ++i) {
    const int x = static_cast<int>(Hash(i, 1, 34) * kSize), y = static_cast<int>(Hash(i, 2, 34) * kSize);
    const int length = 2 + static_cast<int>(Hash(i, 3, 34) * 4.0f);
    const float by = Hash(i, 4, 34) > 0.5f ? 0.09f : -0.1f;
    const int lean = Hash(i, 5, 34) > 0.5f ? 1 : -1;
    for (int k = 0; k < length; ++k) g.Add(x + (k / 2) * lean, y - k, by * 0.9f, by, by * 0.6f);
  }
  g.CentreMean();
  return g.ToPicture();
}

// Cast concrete in panels: a soft cloudiness, pores, and a joint along two edges, so the
// repeat reads as panels (2.5 m at the materials' scale) on walls, kerbs and pavements.
Picture Concrete() {
  Grain g;
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float fx = static_cast<float>(x), fy = static_cast<float>(y);
      const float v = Fractal(fx, fy, 4, 4, 41) * 0.05f + (Hash(x, y, 42) - 0.5f) * 0.07f;
      g.Add(x, y, v, v, v);
    }
  }
  for (int i = 0; i < 600; ++i) g.Speck(Hash(i, 2, 43) * kSize, Hash(i, 3, 43) * kSize, 0.4f + Hash(i, 4, 43) * 0.7f, -0.12f);
  for (int t = 0; t < kSize; ++t) {
    for (int w = 0; w < 2; ++w) {
      const float by = w == 0 ? -0.2f : -0.1f;
      g.Add(t, w, by, by, by);
      g.Add(w, t, by, by, by);
    }
  }
  g.CentreMean();
  return g.ToPicture();
}

// Layer 0: no grain, for the parts that are not a ground surface (trees, lamps, buildings).
Picture Plain() {
  Grain g;
  return g.ToPicture();
}

Picture Stack(const std::vector<Picture>& layers) {
  Picture out;
  out.width = kSize;
  out.height = kSize * static_cast<int>(layers.size());
  for (const Picture& p : layers) out.rgba.insert(out.rgba.end(), p.rgba.begin(), p.rgba.end());
  return out;
}

}  // namespace

std::vector<TextureInfo> SurfaceTextures() {
  const Picture paint = Paint(), concrete = Concrete();
  return {{"Textures/Paint", paint},
          {"Textures/Concrete", concrete},
          {"Textures/Grains", Stack({Plain(), Asphalt(), paint, Grass(), concrete})}};
}

void TagSurfaces(Model& model, bool whiteIsPaint) {
  struct Kind {
    Color color;
    int layer;
    bool white = false;
  };
  static const Kind kinds[] = {
      {pal::Asphalt, 1},   {pal::AsphaltDark, 1}, {pal::Paint, 2, true}, {pal::PaintYellow, 2},
      {pal::Grass, 3},     {pal::GrassDark, 3},   {pal::GrassLight, 3},  {pal::Concrete, 4},
      {pal::Kerb, 4}};
  for (Part& part : model.parts()) {
    if (part.color.a != 1.0f) continue;
    for (const Kind& k : kinds) {
      if (k.white && !whiteIsPaint) continue;
      const float d = std::abs(part.color.r - k.color.r) + std::abs(part.color.g - k.color.g) +
                      std::abs(part.color.b - k.color.b);
      if (d < 0.12f) {
        part.color.a = 1.0f - static_cast<float>(k.layer) / 8.0f;
        break;
      }
    }
  }
}

}  // namespace dm::modelgen
