/*
 * Turns the scene's renderers, cameras and lights into GL calls, one RenderFrame per frame. The
 * order of its steps matters: EnsureResources makes the programs, CollectRenderers splits
 * renderers into static batches and a list of moving entries, RenderShadows fills the shared
 * lighting from that list, and RenderCamera then runs for each camera that is due. RenderCamera
 * culls into lists of draw items, which DrawItems sorts and submits, with DrawSky between the
 * opaque and transparent lists. Draw items point into the collected entries and batches, so
 * neither may change until the last camera is done. Uniforms common to a camera are set once per
 * program, tracked by a camera index that restarts each frame.
 */
#include "engine/render/ForwardRenderer.h"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Euler.h"
#include "engine/math/MathUtil.h"
#include "engine/render/BuiltinShaders.h"
#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

namespace dm {
namespace {

// A material at queue 2499 goes to the opaque list and one at 2500 to the blended list; a
// transparent material goes to the blended list whatever its queue.
constexpr int kTransparentQueueStart = 2500;
constexpr GLint kMainTextureUnit = 0;
// The shadow map has its own unit so that it stays bound while DrawItems swaps material pictures
// on unit 0.
constexpr GLint kShadowTextureUnit = 1;

// The sun used when a scene has no Light: soft, from the upper left behind the viewer.
const glm::vec3 kDefaultSunEuler(50.0f, -30.0f, 0.0f);

glm::vec3 Rgb(const Color& c) { return glm::vec3(c); }

// Metres one pixel spans at 1 m in front of a perspective camera (0 for orthographic ones,
// where lines keep their width on screen at any distance).
float PixelSpan(const Camera& camera) {
  const glm::mat4 projection = camera.projectionMatrix();
  const int height = camera.pixelHeight();
  // projection[3][3] is 0 for a perspective matrix and 1 for an orthographic one. The other two
  // tests keep the division below from zero or negative values.
  if (projection[3][3] != 0.0f || projection[1][1] <= 0.0f || height <= 0) return 0.0f;
  // projection[1][1] is 1 / tan(half the field of view), so the view is 2 / projection[1][1] high
  // at 1 m. At 60 degrees and 720 pixels that is 2 / (1.732 * 720), about 0.0016 m a pixel.
  return 2.0f / (projection[1][1] * static_cast<float>(height));
}

// The vertex colour a painted line fades to: the ground's colour undone by the material's
// own, which multiplies it again in the pixel.
glm::vec4 StrokeFade(const Material& material) {
  if (material.strokeWidth() <= 0.0f) return glm::vec4(0.0f);
  // The floor of 1/255 avoids dividing by zero for a black channel. With a fade of 0.4 and a tint
  // of 0.5 the result is 0.8, which the tint brings back to 0.4.
  const glm::vec3 tint = glm::max(Rgb(material.color()), glm::vec3(1.0f / 255.0f));
  return glm::vec4(Rgb(material.strokeFade()) / tint, material.strokeWidth());
}

}  // namespace

// A shader with its uniform locations looked up once, so drawing needs no lookups by name. The
// defines give the variants different uniforms; -1 is GL's location for a uniform a program lacks,
// which is why some uses test for >= 0 first.
struct ForwardRenderer::SurfaceProgram {
  std::unique_ptr<Shader> shader;
  int model = -1, normalMatrix = -1, viewProj = -1, shadowMatrix = -1, texST = -1, shadowNormalOffset = -1;
  int color = -1, mainTex = -1, lightDir = -1, lightColor = -1, ambientSky = -1, ambientGround = -1;
  int cameraPos = -1, fogColor = -1, fogParams = -1, shadowMap = -1, shadowParams = -1;
  int strokeFade = -1, pixelSpan = -1;
  int appliedForCamera = -1;  // camera index whose uniforms are set

  void Resolve() {
    Shader& s = *shader;
    model = s.Location("uModel");
    normalMatrix = s.Location("uNormalMatrix");
    viewProj = s.Location("uViewProj");
    shadowMatrix = s.Location("uShadowMatrix");
    texST = s.Location("uTexST");
    shadowNormalOffset = s.Location("uShadowNormalOffset");
    color = s.Location("uColor");
    mainTex = s.Location("uMainTex");
    lightDir = s.Location("uLightDir");
    lightColor = s.Location("uLightColor");
    ambientSky = s.Location("uAmbientSky");
    ambientGround = s.Location("uAmbientGround");
    cameraPos = s.Location("uCameraPos");
    fogColor = s.Location("uFogColor");
    fogParams = s.Location("uFogParams");
    shadowMap = s.Location("uShadowMap");
    shadowParams = s.Location("uShadowParams");
    strokeFade = s.Location("uStrokeFade");
    pixelSpan = s.Location("uPixelSpan");
  }
};

// What a frame needs to know of one moving renderer, worked out once and shared by the shadow pass
// and the cameras. The mesh and renderer pointers are borrowed and refreshed by the next
// CollectRenderers.
struct ForwardRenderer::DynamicEntry {
  MeshRenderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  const GpuMesh* gpu = nullptr;
  glm::mat4 model{1.0f};
  glm::mat4 normalMatrix{1.0f};
  Bounds bounds;
  int layer = 0;
  bool mirrored = false;
};

// One index range drawn with one material. It owns nothing: the matrices point into dynamic_ or at
// a static identity, so sorting moves small records and not matrices.
struct ForwardRenderer::DrawItem {
  const GpuMesh* gpu = nullptr;
  std::uint32_t start = 0;
  std::uint32_t count = 0;
  Material* material = nullptr;
  SurfaceProgram* program = nullptr;
  const glm::mat4* model = nullptr;
  const glm::mat4* normalMatrix = nullptr;
  bool receiveShadows = true;
  bool mirrored = false;
  bool fromBatch = false;
  int queue = 0;
  float distance = 0.0f;
};

// Written by RenderShadows, read by ApplyFrameUniforms and DrawItems. With a shadowStrength of 0
// the matrix and texel values may be left from an earlier frame and must not be relied on.
struct ForwardRenderer::FrameLighting {
  glm::vec3 lightDir{0.0f, -1.0f, 0.0f};
  glm::vec3 lightColor{1.0f};
  float shadowStrength = 0.0f;  // 0 when no shadow map this frame
  glm::mat4 shadowMatrix{1.0f};
  float shadowTexel = 0.0f;
  float shadowNormalOffset = 0.0f;
};

ForwardRenderer::ForwardRenderer() : lighting_(std::make_unique<FrameLighting>()) {
  fallbackMaterial_ = Material::Create(ShaderKind::Lit, Colors::White);
  fallbackMaterial_->SetName("Default-Material");
}

ForwardRenderer::~ForwardRenderer() {
  // GL names belong to the context that made them. If that context has been replaced, the same
  // number could name something else in the new one, so nothing is deleted.
  if (GraphicsDevice::IsCurrent(resourcesGeneration_)) {
    if (emptyVao_ != 0) glDeleteVertexArrays(1, &emptyVao_);
  }
}

// Builds the GL objects once per device generation. The generation is recorded before building, so
// a failed build is remembered too: later frames return false at once, without compiling and
// logging again, until a new generation comes.
bool ForwardRenderer::EnsureResources() {
  if (GraphicsDevice::IsCurrent(resourcesGeneration_)) return !resourcesFailed_;
  resourcesGeneration_ = GraphicsDevice::generation();
  resourcesFailed_ = false;
  // The old name went with its context, so it is forgotten and not deleted.
  emptyVao_ = 0;

  // Returns a SurfaceProgram even when the shader fails to build, so the check below can look at
  // the shader without testing the outer pointer.
  auto makeSurface = [](const char* name, std::vector<std::string> defines) {
    auto p = std::make_unique<SurfaceProgram>();
    p->shader = Shader::Create(name, shaders::kSurfaceVertex, shaders::kSurfaceFragment, defines);
    if (p->shader) p->Resolve();
    return p;
  };
  lit_ = makeSurface("Lit", {"LIT"});
  // Most of the scene is vertex-coloured with no picture: the same light without the lookup.
  litUntextured_ = makeSurface("LitUntextured", {"LIT", "UNTEXTURED"});
  unlit_ = makeSurface("Unlit", {"UNLIT"});
  litWorld_ = makeSurface("LitWorld", {"LIT", "WORLD_UV"});
  unlitWorld_ = makeSurface("UnlitWorld", {"UNLIT", "WORLD_UV"});
  litLayers_ = makeSurface("LitLayers", {"LIT", "WORLD_LAYERS"});
  transparent_ = makeSurface("Transparent", {"LIT", "TRANSPARENT"});
  shadowShader_ = Shader::Create("ShadowCaster", shaders::kShadowVertex, shaders::kShadowFragment);
  skyShader_ = Shader::Create("Sky", shaders::kSkyVertex, shaders::kSkyFragment);
  if (!lit_->shader || !litUntextured_->shader || !unlit_->shader || !litWorld_->shader ||
      !unlitWorld_->shader || !litLayers_->shader || !transparent_->shader || !shadowShader_ || !skyShader_ ||
      !particles_.EnsureResources()) {
    Log::Error("Renderer: built-in shaders failed to build; nothing will be drawn");
    resourcesFailed_ = true;
    return false;
  }
  // Core profiles refuse to draw without a bound vertex array, even when the vertex shader reads
  // no attributes, as with the sky.
  glGenVertexArrays(1, &emptyVao_);
  // Batches hold GPU meshes, so those made under an earlier generation must go before
  // CollectRenderers updates the batcher.
  batcher_.Clear();
  GraphicsDevice::CheckErrors("creating the renderer's resources");
  return true;
}

// World mapping counts only when there is a picture to repeat. A Lit material with a world texture
// of four layers gets litLayers_, with one layer litWorld_, and with no texture litUntextured_.
// The reference stays valid until EnsureResources builds again.
ForwardRenderer::SurfaceProgram& ForwardRenderer::ProgramFor(const Material& material) {
  const bool world = material.textureSpace() == TextureSpace::World && material.mainTexture() != nullptr;
  switch (material.shader()) {
    case ShaderKind::Unlit: return world ? *unlitWorld_ : *unlit_;
    case ShaderKind::Transparent: return *transparent_;
    case ShaderKind::Lit: break;
  }
  if (world) return material.mainTexture()->layers() > 1 ? *litLayers_ : *litWorld_;
  return material.mainTexture() != nullptr ? *lit_ : *litUntextured_;
}

// Must run before RenderShadows, which picks its casters from dynamic_. Static renderers are
// passed on unfiltered to the batcher; moving ones without a mesh or GPU mesh are dropped here, so
// later steps use both pointers untested.
void ForwardRenderer::CollectRenderers() {
  staticRenderers_.clear();
  dynamic_.clear();
  for (MeshRenderer* r : MeshRenderer::allRenderers()) {
    if (r->isStatic()) {
      staticRenderers_.push_back(r);
      continue;
    }
    const Mesh* mesh = r->mesh();
    if (mesh == nullptr) continue;
    const GpuMesh* gpu = GpuMeshOf(*mesh);
    if (gpu == nullptr) continue;
    DynamicEntry e;
    e.renderer = r;
    e.mesh = mesh;
    e.gpu = gpu;
    e.model = r->transform()->localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular under uneven scale: with a scale of (2, 1,
    // 1) a normal's x is halved while the surface's x doubles.
    e.normalMatrix = glm::mat4(glm::inverseTranspose(glm::mat3(e.model)));
    e.bounds = TransformBounds(mesh->bounds(), e.model);
    e.layer = r->gameObject()->layer();
    // A negative determinant means the transform turns triangles inside out. A scale of (-1, 1, 1)
    // gives -1 and is mirrored; (-1, -1, 1) gives 1 and is just a turn.
    e.mirrored = glm::determinant(glm::mat3(e.model)) < 0.0f;
    dynamic_.push_back(e);
  }
  if (batcher_.Update(staticRenderers_, fallbackMaterial_)) ++stats_.batchRebuilds;
  stats_.staticBatches = static_cast<int>(batcher_.batches().size());
}

// Settles the light for the frame, then draws the shadow map if there is anything to cast.
// Direction and colour come first because lit surfaces need them without shadows too. The strength
// is zeroed before the early returns and set only once the map is drawn, so a return on the way
// leaves shadows off.
void ForwardRenderer::RenderShadows() {
  FrameLighting& L = *lighting_;
  const RenderSettings& settings = RenderSettings::Get();
  Light* light = Light::main();
  if (light != nullptr) {
    L.lightDir = light->direction();
    L.lightColor = Rgb(light->color) * std::max(0.0f, light->intensity);
  } else {
    L.lightDir = QuatFromEuler(kDefaultSunEuler) * glm::vec3(0.0f, 0.0f, 1.0f);
    L.lightColor = glm::vec3(1.0f, 0.96f, 0.88f);
  }
  L.shadowStrength = 0.0f;
  if (light == nullptr || !light->shadows || light->shadowStrength <= 0.0f) return;

  // Casters: moving opaque renderers. Static scenery only receives.
  std::vector<const DynamicEntry*> casters;
  for (const DynamicEntry& e : dynamic_) {
    if (!e.renderer->castShadows) continue;
    const auto& mats = e.renderer->sharedMaterials();
    // The first material decides for the whole renderer. An empty list or a null first material
    // still casts, since RenderCamera draws those with the opaque fallback.
    const Material* first = mats.empty() ? nullptr : mats.front().get();
    if (first != nullptr && first->isTransparent()) continue;
    casters.push_back(&e);
  }
  if (casters.empty()) return;
  const int resolution = std::clamp(settings.shadowMapResolution, 256, 4096);
  if (!shadowMap_.Ensure(resolution)) return;

  // Centre the square where the main camera's view meets the ground, or ahead of it.
  glm::vec3 focus(0.0f);
  const float area = std::max(settings.shadowAreaSize, 1.0f);
  if (Camera* main = Camera::main()) {
    const glm::vec3 eye = main->transform()->position();
    const glm::vec3 forward = main->transform()->forward();
    float reach = area * 0.5f;
    // Distance along the view ray to the plane y = 0, capped at the area's size. From 10 m up with
    // forward.y = -0.5 it is 20 m. A level or rising view, which would divide by nearly zero or
    // miss the ground, keeps half the area instead.
    if (forward.y < -0.05f) reach = std::min(eye.y / -forward.y, area);
    // With the camera below y = 0 the reach comes out negative; the square is then centred on the
    // camera and not behind it.
    focus = eye + forward * std::max(reach, 0.0f);
  }
  shadowMap_.Aim(focus, L.lightDir, area);
  const Frustum lightFrustum(shadowMap_.lightViewProjection());

  shadowMap_.BeginCasting();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, so that a lit surface does not shadow
  // itself through rounding.
  glPolygonOffset(1.5f, 2.0f);
  shadowShader_->Use();
  Shader::Set(shadowShader_->Location("uViewProj"), shadowMap_.lightViewProjection());
  const int modelLoc = shadowShader_->Location("uModel");
  for (const DynamicEntry* e : casters) {
    if (!lightFrustum.Intersects(e->bounds)) continue;
    // Clockwise triangles face front in this renderer; a mirrored model reverses its winding, so
    // the test is reversed with it.
    glFrontFace(e->mirrored ? GL_CCW : GL_CW);
    Shader::Set(modelLoc, e->model);
    e->gpu->DrawAll();
    ++stats_.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  L.shadowStrength = Clamp01(light->shadowStrength);
  L.shadowMatrix = shadowMap_.samplingMatrix();
  // The width of one texel in texture coordinates, 1/2048 for a map 2048 wide; the offset below is
  // one and a half texels in world units.
  L.shadowTexel = 1.0f / static_cast<float>(shadowMap_.resolution());
  L.shadowNormalOffset = shadowMap_.texelWorldSize() * 1.5f;
  stats_.shadowsCast = true;
}

void ForwardRenderer::RenderFrame() {
  // Clears the counters before the early return, so a frame that cannot draw reports zeros;
  // batchRebuilds alone carries over.
  stats_ = RenderStats{0, 0, 0, 0, 0, 0, false, stats_.batchRebuilds, 0};
  if (!GraphicsDevice::IsAvailable() || !EnsureResources()) return;
  for (auto* p : {lit_.get(), litUntextured_.get(), unlit_.get(), litWorld_.get(), unlitWorld_.get(), litLayers_.get(),
                  transparent_.get()}) {
    // Camera indices restart at 0 each frame. Without this reset a program last used by camera 0
    // would keep the previous frame's matrices and light.
    p->appliedForCamera = -1;
  }

  if (GraphicsDevice::drawableX() != 0 || GraphicsDevice::drawableY() != 0) {
    // The bars around a letterboxed game.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear honours the scissor box, so it must be off for the clear to reach the bars.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  CollectRenderers();
  RenderShadows();
  stats_.particles = particles_.Build();

  std::vector<Camera*> cameras = Camera::allCameras();
  // Sorts a copy, leaving the registered order alone. The sort is stable, so cameras of equal
  // depth draw in the order they were enabled.
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
    const bool aTarget = a->targetTexture() != nullptr;
    const bool bTarget = b->targetTexture() != nullptr;
    if (aTarget != bTarget) return aTarget;
    return a->depth < b->depth;
  });
  ++frameIndex_;
  int index = 0;
  int targetIndex = 0;
  for (Camera* camera : cameras) {
    if (camera->targetTexture() != nullptr) {
      // Cameras that skip frames take turns, so their cost spreads evenly over the frames.
      const int interval = std::max(1, camera->renderInterval);
      // targetIndex advances for skipped cameras too, so each keeps its turn. With three mirrors
      // at interval 3, frame 1 draws the third (1 + 2 = 3), frame 2 the second and frame 3 the
      // first.
      const bool due = (frameIndex_ + static_cast<std::uint64_t>(targetIndex++)) % static_cast<std::uint64_t>(interval) == 0;
      // A camera that has not drawn since it was enabled draws out of turn, so its texture does
      // not wait for a first picture.
      if (!due && camera->hasDrawnTarget()) continue;
      camera->MarkTargetDrawn();
    }
    RenderCamera(*camera, index++);
  }
  RestoreState();
  GraphicsDevice::CheckErrors("drawing the frame");
}

void ForwardRenderer::RestoreState() {
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(GraphicsDevice::drawableX(), GraphicsDevice::drawableY(), GraphicsDevice::drawableWidth(),
             GraphicsDevice::drawableHeight());
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glFrontFace(GL_CCW);
  glUseProgram(0);
  glBindVertexArray(0);
  // The shadow unit is released first so that unit 0 is the one left active. Unit 0 is released
  // for both targets, because layered pictures bind to the array target.
  glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
  glBindTexture(GL_TEXTURE_2D, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, 0);
  glBindTexture(GL_TEXTURE_2D_ARRAY, 0);
}

void ForwardRenderer::RenderCamera(Camera& camera, int cameraIndex) {
  unsigned framebuffer = 0;
  if (const auto& target = camera.targetTexture()) {
    framebuffer = target->GetFramebufferId();
    // Framebuffer 0 is the window, so going on without a usable target would paint this camera's
    // picture over the screen.
    if (framebuffer == 0) return;
  }
  const Rect r = camera.pixelRect();
  const GLint x = static_cast<GLint>(std::lround(r.x));
  const GLint y = static_cast<GLint>(std::lround(r.y));
  // Rounds the edges and not the size, so neighbouring viewports meet exactly. Spans of 0 to 640.5
  // and 640.5 to 1281 become 641 and 640 pixels; rounding the widths would give 641 twice and
  // overlap.
  const GLsizei w = static_cast<GLsizei>(std::lround(r.x + r.width)) - x;
  const GLsizei h = static_cast<GLsizei>(std::lround(r.y + r.height)) - y;
  if (w <= 0 || h <= 0) return;
  ++stats_.cameras;
  // On the window, the camera draws inside the game's area (a letterboxed window has bars).
  const GLint left = framebuffer == 0 ? x + GraphicsDevice::drawableX() : x;
  const GLint bottom = framebuffer == 0 ? y + GraphicsDevice::drawableY() : y;

  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(left, bottom, w, h);
  // glClear ignores the viewport but obeys the scissor box and the write masks, so these are set
  // first; otherwise a part-screen camera would wipe its neighbours.
  glEnable(GL_SCISSOR_TEST);
  glScissor(left, bottom, w, h);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::SolidColor: {
      const Color& bg = camera.backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, bg.a);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Skybox:
      // The sky is drawn after the opaque scene, only where nothing covers it.
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Depth:
      glClear(GL_DEPTH_BUFFER_BIT);
      break;
    case CameraClearFlags::Nothing:
      break;
  }
  glDisable(GL_SCISSOR_TEST);

  const glm::mat4 viewProj = camera.viewProjectionMatrix();
  const Frustum frustum(viewProj);
  const glm::vec3 eye = camera.transform()->position();
  const std::uint32_t mask = camera.cullingMask;
  static const glm::mat4 kIdentity(1.0f);

  std::vector<DrawItem> opaque;
  std::vector<DrawItem> transparent;
  // Takes its item by value, fills in the queue and program, and files it under opaque or
  // transparent. The material must be set beforehand.
  auto classify = [&](DrawItem item) {
    item.queue = item.material->renderQueue();
    item.program = &ProgramFor(*item.material);
    if (item.queue >= kTransparentQueueStart || item.material->isTransparent()) {
      transparent.push_back(item);
    } else {
      opaque.push_back(item);
    }
  };
  for (const auto& batch : batcher_.batches()) {
    // The range test comes before the shift, since shifting a 32-bit value by 32 or more is
    // undefined. Layer 3 tests bit value 8 of the mask.
    if (batch->layer < 0 || batch->layer >= 32 || (mask & (1u << batch->layer)) == 0 ||
        !frustum.Intersects(batch->bounds)) {
      continue;
    }
    DrawItem item;
    item.gpu = &batch->gpu;
    item.count = batch->gpu.indexCount();
    item.material = batch->material.get();
    item.model = &kIdentity;
    item.normalMatrix = &kIdentity;
    item.receiveShadows = batch->receiveShadows;
    item.fromBatch = true;
    item.distance = glm::length(batch->bounds.center - eye);
    classify(item);
    ++stats_.staticBatchDraws;
  }
  for (const DynamicEntry& e : dynamic_) {
    if (e.layer < 0 || e.layer >= 32 || (mask & (1u << e.layer)) == 0 || !frustum.Intersects(e.bounds)) continue;
    const auto& materials = e.renderer->sharedMaterials();
    const int subMeshes = e.mesh->subMeshCount();
    for (int s = 0; s < subMeshes; ++s) {
      Material* material = nullptr;
      // When a mesh has more submeshes than materials, the last material serves the rest: two
      // materials over four submeshes are used as 0, 1, 1, 1.
      if (!materials.empty()) material = materials[std::min<std::size_t>(s, materials.size() - 1)].get();
      if (material == nullptr) material = fallbackMaterial_.get();
      const SubMesh sub = e.mesh->GetSubMesh(s);
      DrawItem item;
      item.gpu = e.gpu;
      item.start = sub.indexStart;
      item.count = sub.indexCount;
      item.material = material;
      item.model = &e.model;
      item.normalMatrix = &e.normalMatrix;
      item.receiveShadows = e.renderer->receiveShadows;
      item.mirrored = e.mirrored;
      // Measured to the centre of the whole mesh, so its submeshes tie and the stable sort for
      // transparent items keeps them in submesh order.
      item.distance = glm::length(e.bounds.center - eye);
      classify(item);
    }
  }

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_BLEND);
  // Opaque items write the depth that the sky is tested against. Transparent ones write none, so a
  // sky drawn after them would cover them; they come last and blend over it.
  DrawItems(opaque, camera, cameraIndex, false);
  if (camera.clearFlags == CameraClearFlags::Skybox) {
    glEnable(GL_SCISSOR_TEST);  // a camera with a part-screen rect keeps its sky inside it
    DrawSky(camera);
    glDisable(GL_SCISSOR_TEST);
  }
  DrawItems(transparent, camera, cameraIndex, true);
  stats_.drawCalls += particles_.Draw(camera, kMainTextureUnit);
}

void ForwardRenderer::DrawSky(const Camera& camera) {
  const RenderSettings& s = RenderSettings::Get();
  const Transform* t = camera.transform();
  glm::vec3 right(0.0f);
  glm::vec3 up(0.0f);
  if (!camera.orthographic) {
    // Half the view's height at distance 1, about 0.577 for 60 degrees; at 16:9 the half width is
    // about 1.026. The clamp stops short of 180 degrees, where the tangent has no finite value. An
    // orthographic camera looks the same way through each pixel, so its vectors stay zero.
    const float halfHeight = std::tan(Clamp(camera.fieldOfView, 0.01f, 179.0f) * kDeg2Rad * 0.5f);
    right = t->right() * (halfHeight * camera.aspect());
    up = t->up() * halfHeight;
  }
  // At the far plane with the depth test: only pixels the opaque scene left empty are shaded.
  glEnable(GL_DEPTH_TEST);
  // The depth buffer is cleared to the far value, so the sky's depth equals it where nothing was
  // drawn; a strict less-than test would reject the sky everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  skyShader_->Use();
  Shader::Set(skyShader_->Location("uViewForward"), t->forward());
  Shader::Set(skyShader_->Location("uViewRight"), right);
  Shader::Set(skyShader_->Location("uViewUp"), up);
  Shader::Set(skyShader_->Location("uSkyTop"), Rgb(s.skyTopColor));
  Shader::Set(skyShader_->Location("uSkyHorizon"), Rgb(s.skyHorizonColor));
  Shader::Set(skyShader_->Location("uSkyGround"), Rgb(s.skyGroundColor));
  glBindVertexArray(emptyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
  // Depth writes go back on because glClear obeys this mask: left off, a later depth clear would
  // do nothing.
  glDepthMask(GL_TRUE);
}

// Uniform values stay with a program when another is used, so a camera's opaque and transparent
// passes share one upload. The program must already be in use, since GL sets uniforms on the
// current one.
void ForwardRenderer::ApplyFrameUniforms(SurfaceProgram& p, const Camera& camera, int cameraIndex) {
  if (p.appliedForCamera == cameraIndex) return;
  p.appliedForCamera = cameraIndex;
  const RenderSettings& s = RenderSettings::Get();
  const FrameLighting& L = *lighting_;
  Shader::Set(p.viewProj, camera.viewProjectionMatrix());
  Shader::Set(p.cameraPos, camera.transform()->position());
  // Skipped for programs without the uniform, which saves building the projection matrix again.
  if (p.pixelSpan >= 0) Shader::Set(p.pixelSpan, PixelSpan(camera));
  Shader::Set(p.lightDir, L.lightDir);
  Shader::Set(p.lightColor, L.lightColor);
  Shader::Set(p.ambientSky, Rgb(s.ambientSkyColor) * s.ambientIntensity);
  Shader::Set(p.ambientGround, Rgb(s.ambientGroundColor) * s.ambientIntensity);
  Shader::Set(p.fogColor, s.fogColor);
  Shader::Set(p.fogParams, glm::vec3(s.fogStartDistance, s.fogEndDistance, s.fog ? 1.0f : 0.0f));
  Shader::Set(p.shadowMatrix, L.shadowMatrix);
  Shader::Set(p.shadowNormalOffset, L.shadowNormalOffset);
  Shader::Set(p.mainTex, kMainTextureUnit);
  Shader::Set(p.shadowMap, kShadowTextureUnit);
}

void ForwardRenderer::DrawItems(std::vector<DrawItem>& items, const Camera& camera, int cameraIndex, bool transparent) {
  if (items.empty()) return;
  if (transparent) {
    // Blending depends on order, so within a queue the farthest item goes first; a lower queue
    // still draws before a higher one at any distance.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      return a.distance > b.distance;
    });
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target's coverage is kept: 0.5 over an opaque pixel gives
    // 0.5 + 1 * 0.5 = 1, where the colour factors would give 0.25 + 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    // Groups items that share a program, material and mesh to save state changes. The pointer
    // order has no meaning beyond putting equal ones side by side.
    std::sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.queue != b.queue) return a.queue < b.queue;
      if (a.program != b.program) return a.program < b.program;
      if (a.material != b.material) return a.material < b.material;
      return a.gpu < b.gpu;
    });
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  const FrameLighting& L = *lighting_;
  // A picture drawn into a texture (a mirror) is small and seen in passing: the shadow of a
  // moving object does not show at that size, so it skips the shadow lookups.
  const bool shadowsHere = camera.targetTexture() == nullptr;
  glActiveTexture(GL_TEXTURE0 + kShadowTextureUnit);
  glBindTexture(GL_TEXTURE_2D, L.shadowStrength > 0.0f ? shadowMap_.depthTexture() : 0);
  glActiveTexture(GL_TEXTURE0 + kMainTextureUnit);

  // Stands in where a material has no usable picture, so that a texture lookup leaves the colour
  // unchanged.
  const unsigned white = Texture::White()->GetGlId();
  SurfaceProgram* current = nullptr;
  const Material* boundMaterial = nullptr;
  bool cullingOn = false;
  bool mirroredOn = false;
  // Puts GL in the state that cullingOn and mirroredOn claim; the loop then calls GL only on a
  // change, so the flags and the real state must agree from the start.
  glDisable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  for (const DrawItem& item : items) {
    SurfaceProgram& program = *item.program;
    if (&program != current) {
      current = &program;
      program.shader->Use();
      ApplyFrameUniforms(program, camera, cameraIndex);
      // Colour and texture placement are uniforms of the program, so a program switch makes the
      // material be applied afresh.
      boundMaterial = nullptr;
    }
    if (item.material != boundMaterial) {
      boundMaterial = item.material;
      Shader::Set(program.color, item.material->color());
      const glm::vec2 scale = item.material->mainTextureScale();
      const glm::vec2 offset = item.material->mainTextureOffset();
      Shader::Set(program.texST, glm::vec4(scale, offset));
      if (program.strokeFade >= 0) Shader::Set(program.strokeFade, StrokeFade(*item.material));
      unsigned texture = 0;
      unsigned target = GL_TEXTURE_2D;
      if (const auto& tex = item.material->mainTexture()) {
        texture = tex->GetGlId();
        // The target follows the texture only when it has a GL name; otherwise it stays 2D, to
        // suit the white picture bound below.
        if (texture != 0) target = tex->glTarget();
      }
      glBindTexture(target, texture != 0 ? texture : white);
      const bool wantCulling = !item.material->doubleSided();
      if (wantCulling != cullingOn) {
        cullingOn = wantCulling;
        if (cullingOn) {
          glEnable(GL_CULL_FACE);
        } else {
          glDisable(GL_CULL_FACE);
        }
      }
    }
    if (item.mirrored != mirroredOn) {
      mirroredOn = item.mirrored;
      glFrontFace(mirroredOn ? GL_CCW : GL_CW);
    }
    Shader::Set(program.model, *item.model);
    Shader::Set(program.normalMatrix, *item.normalMatrix);
    // Set per item because neighbours in the list may differ in receiving shadows; a strength of 0
    // turns them off for that draw.
    Shader::Set(program.shadowParams,
                glm::vec2(item.receiveShadows && shadowsHere ? L.shadowStrength : 0.0f, L.shadowTexel));
    item.gpu->Draw(item.start, item.count);
    ++stats_.drawCalls;
    stats_.triangles += item.count / 3;
    if (!item.fromBatch) ++stats_.dynamicDraws;
  }
  // Undoes the transparent pass's blending and depth mask, so the particles and the next camera
  // start from known values.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

}  // namespace dm
