#pragma once
// Draws one frame: the sun's shadow map for moving casters, then every camera (render
// targets first, then the screen cameras by depth): clear, opaque geometry (static
// batches and moving renderers, sorted by material), the sky where nothing opaque was
// drawn, transparent geometry back to front, and particles. Owned by the RenderSystem; needs a current GL context.
//
// GL state left behind after a frame (the UI draws next): the screen framebuffer bound,
// viewport = the drawable size, depth test, blending, culling and scissor off, depth
// writes on, no program and no vertex array bound, texture unit 0 active.
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/render/GpuMesh.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/StaticBatcher.h"
#include "engine/resources/Mesh.h"

namespace dm {

class Camera;
class Material;
class MeshRenderer;
class Shader;
enum class ShaderKind;

struct RenderStats {
  int cameras = 0;
  int drawCalls = 0;
  int staticBatches = 0;      // batches that exist (all cameras)
  int staticBatchDraws = 0;   // batches drawn, summed over cameras
  int dynamicDraws = 0;
  int particles = 0;
  bool shadowsCast = false;
  int batchRebuilds = 0;      // since the renderer was made
  long triangles = 0;         // submitted by every camera this frame (shadows and particles apart)
};

class ForwardRenderer {
 public:
  ForwardRenderer();
  ~ForwardRenderer();
  ForwardRenderer(const ForwardRenderer&) = delete;
  ForwardRenderer& operator=(const ForwardRenderer&) = delete;

  void RenderFrame();
  const RenderStats& stats() const { return stats_; }
  const StaticBatcher& batcher() const { return batcher_; }

 private:
  struct SurfaceProgram;
  struct DynamicEntry;
  struct DrawItem;
  struct FrameLighting;

  bool EnsureResources();
  void CollectRenderers();
  void RenderShadows();
  void RenderCamera(Camera& camera, int cameraIndex);
  void DrawSky(const Camera& camera);
  void DrawItems(std::vector<DrawItem>& items, const Camera& camera, int cameraIndex, bool transparent);
  SurfaceProgram& ProgramFor(const Material& material);
  void ApplyFrameUniforms(SurfaceProgram& program, const Camera& camera, int cameraIndex);
  void RestoreState();

  std::unique_ptr<SurfaceProgram> lit_;
  std::unique_ptr<SurfaceProgram> litUntextured_;
  std::unique_ptr<SurfaceProgram> unlit_;
  std::unique_ptr<SurfaceProgram> litWorld_;    // grain textures repeated over the world
  std::unique_ptr<SurfaceProgram> unlitWorld_;
  std::unique_ptr<SurfaceProgram> litLayers_;   // one grain a surface kind, by vertex alpha
  std::unique_ptr<SurfaceProgram> transparent_;
  std::unique_ptr<Shader> shadowShader_;
  std::unique_ptr<Shader> skyShader_;
  std::uint64_t resourcesGeneration_ = 0;
  bool resourcesFailed_ = false;
  unsigned emptyVao_ = 0;

  std::shared_ptr<Material> fallbackMaterial_;
  StaticBatcher batcher_;
  ShadowMap shadowMap_;
  std::vector<MeshRenderer*> staticRenderers_;
  std::vector<DynamicEntry> dynamic_;
  ParticleBatch particles_;
  std::unique_ptr<FrameLighting> lighting_;
  RenderStats stats_;
  std::uint64_t frameIndex_ = 0;
};

}  // namespace dm
