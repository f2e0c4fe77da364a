// dm_busicons ASSETS_DIR OUT_DIR: renders every bus template into a garage icon,
// OUT_DIR/shop_car_NN.png, with a transparent background.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/HiddenGlWindow.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Prefab.h"
#include "engine/resources/ResourceComponents.h"
#include "engine/resources/Resources.h"

namespace {

// Templates are numbered from 1, so the loop in main covers Bus_01 to Bus_16.
constexpr int kBusCount = 16;
// The icon on its tile is 108 x 72 canvas units, drawn at twice that.
constexpr int kIconWidth = 216;
constexpr int kIconHeight = 144;
// Each icon is rendered at 864 x 576 and reduced to 216 x 144, so 16 samples make up one icon
// pixel and smooth its edges.
constexpr int kSupersample = 4;

// Pads to two digits as the template and icon names need: 7 gives 07, 16 stays 16.
std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Averages each block of kSupersample x kSupersample pixels, weighting colour by coverage.
dm::ImageData Downsample(const dm::ImageData& big) {
  dm::ImageData small;
  // Integer division drops leftover columns and rows; the render target is an exact multiple, so
  // nothing is lost.
  small.width = big.width / kSupersample;
  small.height = big.height / kSupersample;
  small.rgba.assign(static_cast<size_t>(small.width) * small.height * 4, 0);
  for (int y = 0; y < small.height; ++y) {
    for (int x = 0; x < small.width; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int dy = 0; dy < kSupersample; ++dy) {
        for (int dx = 0; dx < kSupersample; ++dx) {
          const size_t i = (static_cast<size_t>(y * kSupersample + dy) * big.width + (x * kSupersample + dx)) * 4;
          const float alpha = big.rgba[i + 3] / 255.0f;
          // Weighting keeps the clear background from darkening edges. With 8 opaque samples of
          // red 200 and 8 clear ones, the sum is 1600 and the weight 8, giving 200 where a plain
          // average would give 100.
          r += big.rgba[i] * alpha;
          g += big.rgba[i + 1] * alpha;
          b += big.rgba[i + 2] * alpha;
          a += alpha;
        }
      }
      const size_t o = (static_cast<size_t>(y) * small.width + x) * 4;
      const float n = static_cast<float>(kSupersample * kSupersample);
      // A block with no coverage would divide by zero; it keeps the transparent black set by
      // assign.
      if (a > 0.0f) {
        small.rgba[o] = static_cast<std::uint8_t>(std::clamp(r / a, 0.0f, 255.0f));
        small.rgba[o + 1] = static_cast<std::uint8_t>(std::clamp(g / a, 0.0f, 255.0f));
        small.rgba[o + 2] = static_cast<std::uint8_t>(std::clamp(b / a, 0.0f, 255.0f));
      }
      // Coverage is divided by all 16 samples, unlike colour: 8 opaque ones give 127.5, stored as
      // 127.
      small.rgba[o + 3] = static_cast<std::uint8_t>(std::clamp(a / n * 255.0f, 0.0f, 255.0f));
    }
  }
  return small;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: dm_busicons ASSETS_DIR OUT_DIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[2];
  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  dm::HiddenGlWindow window("dm_busicons");
  // The window size does not limit the icons, because the camera draws into its own texture.
  if (!window.Open(256, 256)) return 1;
  int failures = 0;
  {
    dm::Runtime rt;
    dm::Resources::AddRoot(argv[1]);
    dm::RegisterRenderComponents();
    dm::RegisterResourceComponents();
    dm::RenderSystem::Get();
    dm::RenderSettings::Get().fog = false;

    dm::GameObject* sun = dm::GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({48.0f, -30.0f, 0.0f});
    dm::Light* light = sun->AddComponent<dm::Light>();
    light->shadows = false;

    auto target = dm::RenderTexture::Create(kIconWidth * kSupersample, kIconHeight * kSupersample);
    dm::GameObject* eye = dm::GameObject::Create("IconCamera");
    eye->transform()->SetPosition({11.5f, 6.8f, 14.5f});
    // The direction depends on where the camera stands, so the position is set first. The view
    // stays the same for the whole run, which keeps the buses at one scale.
    eye->transform()->LookAt({0.0f, 1.6f, -0.2f});
    dm::Camera* camera = eye->AddComponent<dm::Camera>();
    camera->clearFlags = dm::CameraClearFlags::SolidColor;
    // Zero alpha marks the background as empty, and Downsample relies on that to tell bus from
    // backdrop.
    camera->backgroundColor = dm::Color(0.0f, 0.0f, 0.0f, 0.0f);
    camera->fieldOfView = 29.5f;
    camera->SetTargetTexture(target);

    for (int n = 1; n <= kBusCount; ++n) {
      const std::string name = "Bus_" + TwoDigits(n);
      dm::GameObject* bus = dm::InstantiatePrefab("Prefabs/InGame/Object/" + name);
      // A missing template is counted and skipped, so the remaining icons are still made and the
      // exit code becomes 1.
      if (bus == nullptr) {
        std::fprintf(stderr, "dm_busicons: no template %s\n", name.c_str());
        ++failures;
        continue;
      }
      // One tick draws the new bus into the target; the pixels must be read after it.
      rt.Tick(1.0f / 30.0f);
      const dm::ImageData big = target->ReadPixels();
      const std::string file = (out / ("shop_car_" + TwoDigits(n) + ".png")).string();
      // The empty check comes first, so Downsample never runs on a picture without pixels.
      if (big.empty() || !dm::WritePng(file, Downsample(big))) {
        std::fprintf(stderr, "dm_busicons: cannot render %s\n", file.c_str());
        ++failures;
      } else {
        std::printf("wrote %s\n", file.c_str());
      }
      // Removed at once, before the next tick, or this bus would also stand in the next icon.
      dm::DestroyImmediate(bus);
    }
  }
  return failures == 0 ? 0 : 1;
}
