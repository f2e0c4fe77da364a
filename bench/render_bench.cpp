// Cost of drawing a stage-sized frame at 1280 x 720: 1,000 static ground and decoration
// pieces, a bus and some traffic that move, the sun's shadow, and the three mirror cameras
// rendering into textures. Needs a GL context (run under Xvfb, or SDL's offscreen driver
// with no display); each figure includes glFinish, so it is the whole frame's time.
#include <cstdio>
#include <memory>
#include <string>

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/MeshFilter.h"

namespace {

// Times whole frames of a generated scene: move something, tick the runtime, wait for the GL to
// finish. EnsureContext has to succeed before a scene is built, and BuildStage then returns the
// pointers that the frame loops animate or switch on and off. Two benchmarks share RunFrames and
// differ only in whether the mirror cameras are enabled; the third has its own loop, which
// disturbs one static piece. The GL context and the shape meshes are shared by all the benchmarks,
// while each run makes its own Runtime and stage.
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 720;
constexpr int kStaticPieces = 1000;

// One window and context for the whole run; null (and a reason) when none can be made.
bool EnsureContext(std::string& reason) {
  // The first call decides for the whole process. After a failure, later calls return the same
  // reason without trying again.
  static bool tried = false;
  static bool ok = false;
  static std::string why;
  if (!tried) {
    tried = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      why = SDL_GetError();
    } else {
      // SDL reads these attributes when the window and context are created, so they have to be set
      // before both calls.
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
      SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
      SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
      SDL_Window* window = SDL_CreateWindow("render bench", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                            kScreenWidth, kScreenHeight, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
      // With no window the context call is skipped, which leaves SDL's error text describing the
      // window failure.
      SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
      if (context == nullptr) {
        why = SDL_GetError();
      } else {
        int w = 0;
        int h = 0;
        // The drawable is measured in pixels and can differ from the window size on a high-density
        // display, so the device gets this size and not the constants.
        SDL_GL_GetDrawableSize(window, &w, &h);
        dm::GraphicsDevice::OnContextCreated(w, h, false);
        // glGetString needs a current context, which SDL_GL_CreateContext has just provided. The
        // renderer name tells whether the figures come from a GPU or a software driver.
        std::printf("GL: %s on %s, video driver %s\n", glGetString(GL_VERSION), glGetString(GL_RENDERER),
                    SDL_GetCurrentVideoDriver());
        ok = true;
      }
    }
  }
  reason = why;
  return ok;
}

// Low-poly shapes like the game's models: a 10-sided trunk, a 6 x 10 crown (120 triangles).
std::shared_ptr<dm::Mesh> Shape(const std::string& kind) {
  // Made on the first call and then shared, so a thousand pieces use three meshes. Any name other
  // than "cylinder" or "sphere" gives the box.
  static const auto box = std::make_shared<dm::Mesh>(dm::Mesh::Box());
  static const auto cylinder = std::make_shared<dm::Mesh>(dm::Mesh::Cylinder(0.5f, 1.0f, 10));
  static const auto sphere = std::make_shared<dm::Mesh>(dm::Mesh::Sphere(0.5f, 6, 10));
  if (kind == "cylinder") return cylinder;
  if (kind == "sphere") return sphere;
  return box;
}

// The scale turns a shared shape into a piece of the wanted size. The renderer is returned so that
// the caller can mark it static or reach its transform.
dm::MeshRenderer* AddPiece(const char* name, const char* shape, const glm::vec3& position,
                           const glm::vec3& scale, std::shared_ptr<dm::Material> material, dm::Transform* parent) {
  dm::GameObject* go = dm::GameObject::Create(name, parent);
  go->transform()->SetLocalPosition(position);
  go->transform()->SetLocalScale(scale);
  go->AddComponent<dm::MeshFilter>()->mesh = Shape(shape);
  dm::MeshRenderer* r = go->AddComponent<dm::MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
  return r;
}

// These are plain pointers to objects made under the current Runtime, so a Stage must not be used
// after that Runtime ends. `statics` holds only the ground and decoration; bus and traffic parts
// are left out because they move.
struct Stage {
  dm::GameObject* bus = nullptr;
  std::vector<dm::GameObject*> traffic;
  std::vector<dm::Camera*> mirrors;
  std::vector<dm::MeshRenderer*> statics;
};

// 1,000 static pieces: ground tiles, road pieces, kerbs, trees and crates over a
// 240 x 240 stage in six materials, plus a bus with mirrors and ten traffic cars.
Stage BuildStage() {
  Stage stage;
  // Every call makes a new material. The static pieces share the six below, while each bus part
  // and each car gets its own.
  auto lit = [](float r, float g, float b) { return dm::Material::Create(dm::ShaderKind::Lit, dm::Color(r, g, b, 1)); };
  const std::shared_ptr<dm::Material> materials[] = {lit(0.50f, 0.72f, 0.38f), lit(0.42f, 0.44f, 0.48f),
                                                     lit(0.85f, 0.85f, 0.80f), lit(0.55f, 0.38f, 0.25f),
                                                     lit(0.30f, 0.62f, 0.34f), lit(0.90f, 0.60f, 0.30f)};
  dm::GameObject* root = dm::GameObject::Create("GameRoot");
  dm::GameObject* plane = dm::GameObject::Create("Plane", root->transform());
  dm::GameObject* deco = dm::GameObject::Create("Deco", root->transform());
  // Counts across both loops: the tiles bring it to 400, and the decoration loop goes on until
  // kStaticPieces.
  int made = 0;
  // 400 ground tiles (20 x 20 of 12 m).
  for (int x = 0; x < 20; ++x) {
    for (int z = 0; z < 20; ++z, ++made) {
      // Columns 9 and 10 are centred at x = -6 and 6, which makes a road 24 m wide down the
      // middle.
      const bool road = x == 9 || x == 10;
      // Centres run from -114 to 114, so the tiles cover -120 to 120. At half a metre thick and
      // centred at -0.25, their top lies at y = 0.
      stage.statics.push_back(AddPiece("Ground", "box", {x * 12.0f - 114.0f, -0.25f, z * 12.0f - 114.0f},
                                       {12, 0.5f, 12}, materials[road ? 1 : 0], plane->transform()));
    }
  }
  // 600 decorations: kerbs, trunks, crowns, crates.
  for (int i = 0; made < kStaticPieces; ++i, ++made) {
    // Plain arithmetic instead of random numbers keeps the layout the same on every run. Piece 10
    // lands at x = 40, z = -20.
    const float x = static_cast<float>((i * 37) % 220) - 110.0f;
    const float z = static_cast<float>((i * 53) % 220) - 110.0f;
    switch (i % 4) {
      case 0: stage.statics.push_back(AddPiece("Kerb", "box", {x, 0.15f, z}, {0.4f, 0.3f, 6}, materials[2], deco->transform())); break;
      case 1: stage.statics.push_back(AddPiece("Trunk", "cylinder", {x, 1.5f, z}, {0.5f, 3, 0.5f}, materials[3], deco->transform())); break;
      case 2: stage.statics.push_back(AddPiece("Crown", "sphere", {x, 4, z}, {3, 3, 3}, materials[4], deco->transform())); break;
      default: stage.statics.push_back(AddPiece("Crate", "box", {x, 1, z}, {2, 2, 2}, materials[5], deco->transform())); break;
    }
  }
  for (dm::MeshRenderer* r : stage.statics) r->SetStatic(true);

  // The bus: body, windows, six wheels; mirror cameras under CameraRoot.
  stage.bus = dm::GameObject::Create("PlayerCar", root->transform());
  AddPiece("Body", "box", {0, 2, 0}, {2.6f, 2.6f, 10}, lit(0.98f, 0.8f, 0.2f), stage.bus->transform());
  AddPiece("Windows", "box", {0, 2.6f, 0.2f}, {2.66f, 0.9f, 9}, lit(0.25f, 0.35f, 0.45f), stage.bus->transform());
  for (float z : {-3.2f, 0.0f, 3.4f}) {
    for (float x : {-1.3f, 1.3f}) {
      // The cylinder stands along y, so a quarter turn about z lays its axle across the bus.
      AddPiece("Wheel", "cylinder", {x, 0.55f, z}, {1.1f, 0.5f, 1.1f}, lit(0.15f, 0.15f, 0.17f), stage.bus->transform())
          ->transform()->SetLocalEulerAngles({0, 0, 90});
    }
  }
  dm::GameObject* cameraRoot = dm::GameObject::Create("CameraRoot", stage.bus->transform());
  // The three arrays are read by the same index. A yaw near 180 degrees turns each camera to look
  // back along the bus.
  const glm::vec3 places[3] = {{-1.5f, 2.5f, 4.5f}, {1.5f, 2.5f, 4.5f}, {0, 2.5f, -5.0f}};
  const glm::vec3 angles[3] = {{10, 182, 0}, {10, 178, 0}, {20, 180, 0}};
  const char* names[3] = {"LeftCamera", "RightCamera", "BackCamera"};
  for (int i = 0; i < 3; ++i) {
    dm::GameObject* m = dm::GameObject::Create(names[i], cameraRoot->transform());
    m->transform()->SetLocalPosition(places[i]);
    m->transform()->SetLocalEulerAngles(angles[i]);
    dm::Camera* c = m->AddComponent<dm::Camera>();
    c->SetTargetTexture(dm::RenderTexture::Create(320, 180));
    c->fieldOfView = 40;
    c->farClipPlane = 300;
    stage.mirrors.push_back(c);
  }
  for (int i = 0; i < 10; ++i) {
    dm::GameObject* car = dm::GameObject::Create("Traffic", root->transform());
    // Cars alternate between the two sides, 20 m apart: car 3 starts at x = 3, z = -40.
    car->transform()->SetPosition({(i % 2 == 0 ? -3.0f : 3.0f), 0, i * 20.0f - 100.0f});
    AddPiece("CarBody", "box", {0, 1, 0}, {2, 1.4f, 4.5f}, lit(0.3f + 0.06f * i, 0.4f, 0.9f - 0.05f * i), car->transform());
    stage.traffic.push_back(car);
  }

  dm::GameObject* sun = dm::GameObject::Create("Directional Light");
  sun->transform()->SetEulerAngles({50, -35, 0});
  sun->AddComponent<dm::Light>();
  dm::GameObject* camera = dm::GameObject::Create("MainCamera");
  camera->transform()->SetParent(stage.bus->transform(), false);
  // The offset has to be set before LookAt, which aims from the current position. It puts the
  // camera 25 m from the bus, looking down at 60 degrees, and as a child of the bus it keeps that
  // view while the bus moves.
  camera->transform()->SetLocalPosition({0, 21.65f, -12.5f});
  camera->transform()->LookAt(stage.bus->transform()->position());
  camera->AddComponent<dm::Camera>()->farClipPlane = 400;
  return stage;
}

// Moves the bus and traffic a little, as play does.
void Animate(Stage& stage, int frame) {
  // The bus position follows from the frame number alone: it runs from z = -20 to 19.8 and jumps
  // back every 200 frames. The traffic below adds 0.1 to where it already is, so its place depends
  // on how many frames have run.
  stage.bus->transform()->SetPosition({0, 0, static_cast<float>(frame % 200) * 0.2f - 20.0f});
  for (dm::GameObject* car : stage.traffic) car->transform()->Translate({0, 0, 0.1f});
}

void ReportStats(benchmark::State& state, const dm::RenderStats& stats) {
  // Counters describe the last frame.
  state.counters["cameras"] = stats.cameras;
  state.counters["drawCalls"] = stats.drawCalls;
  state.counters["staticBatches"] = stats.staticBatches;
  state.counters["batchDraws"] = stats.staticBatchDraws;
  state.counters["dynamicDraws"] = stats.dynamicDraws;
}

void RunFrames(benchmark::State& state, bool mirrors) {
  std::string reason;
  if (!EnsureContext(reason)) {
    state.SkipWithError(("no GL context: " + reason).c_str());
    return;
  }
  dm::Log::SetQuiet(true);
  {
    // The inner block ends the runtime before the log is turned back on, so teardown stays quiet
    // too.
    dm::Runtime rt;
    dm::RenderSettings::Reset();
    dm::RenderSystem* system = dm::RenderSystem::Get();
    Stage stage = BuildStage();
    // Set before the first tick, so the warm-up frame already draws with the same cameras as the
    // timed ones.
    for (dm::Camera* m : stage.mirrors) m->SetEnabled(mirrors);
    rt.Tick(1.0f / 60.0f);  // first frame uploads meshes and builds the batches
    // Waits for the GL work of the warm-up frame, which would otherwise be charged to the first
    // timed one.
    glFinish();
    int frame = 0;
    for (auto _ : state) {
      Animate(stage, ++frame);
      rt.Tick(1.0f / 60.0f);
      glFinish();
    }
    // Read inside the block, while the runtime and its render system are still in use.
    ReportStats(state, system->stats());
    state.counters["batchRebuilds"] = system->stats().batchRebuilds;
  }
  dm::Log::SetQuiet(false);
}

void BM_StageFrameWithThreeMirrors(benchmark::State& state) { RunFrames(state, true); }
void BM_StageFrameMainCameraOnly(benchmark::State& state) { RunFrames(state, false); }

// A static piece moved every frame: the worst case, rebuilding every batch each frame.
void BM_StageFrameRebuildingBatches(benchmark::State& state) {
  std::string reason;
  if (!EnsureContext(reason)) {
    state.SkipWithError(("no GL context: " + reason).c_str());
    return;
  }
  dm::Log::SetQuiet(true);
  {
    dm::Runtime rt;
    dm::RenderSettings::Reset();
    dm::RenderSystem::Get();
    // The mirrors stay enabled as built, so this compares with the three-mirror figure and not
    // with the main-camera one.
    Stage stage = BuildStage();
    rt.Tick(1.0f / 60.0f);
    int frame = 0;
    for (auto _ : state) {
      // The height switches between -0.25 and -0.249, so the position differs from the last one on
      // every frame and a change is always there to notice.
      stage.statics[0]->transform()->SetLocalPosition({0, -0.25f + 0.001f * static_cast<float>(++frame % 2), 0});
      rt.Tick(1.0f / 60.0f);
      glFinish();
    }
  }
  dm::Log::SetQuiet(false);
}

// Wall time is the figure that matters: the GL driver works on its own threads.
BENCHMARK(BM_StageFrameWithThreeMirrors)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
BENCHMARK(BM_StageFrameMainCameraOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();
// Takes half the measuring time of the other two.
BENCHMARK(BM_StageFrameRebuildingBatches)->Unit(benchmark::kMillisecond)->MinTime(1.0)->UseRealTime();

}  // namespace
