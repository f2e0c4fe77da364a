// The renderer against different contexts: the GLES 3.0 shader dialect, and a context that
// is lost and made again (GPU copies must be remade, never reused).
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "RenderTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

#include <epoxy/gl.h>

#include <filesystem>

namespace dm {
namespace {

using test::CenterPixel;
using test::IsReddish;

// Every shader path in one frame: lit with shadow, unlit, transparent, sky, particles.
void BuildEverythingScene() {
  Camera* camera = test::AddCamera("MainCamera", {0, 3, -6}, Colors::Black);
  camera->transform()->LookAt({0, 0, 0});
  camera->clearFlags = CameraClearFlags::Skybox;
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({60, 20, 0});
  sun->AddComponent<Light>();
  test::AddMeshObject("Ground", "plane", {0, 0, 0}, Material::Create(ShaderKind::Lit), glm::vec3(20, 1, 20))->SetStatic(true);
  test::AddBox("Box", {0, 1, 0}, Colors::Red, glm::vec3(1.5f));
  test::AddBox("Unlit", {2, 1, 0}, Colors::Green, glm::vec3(1.0f), ShaderKind::Unlit);
  test::AddBox("Ghost", {-2, 1, 0}, Color(0, 0, 1, 0.5f), glm::vec3(1.0f), ShaderKind::Transparent);
  ParticleSystem* ps = GameObject::Create("Puff")->AddComponent<ParticleSystem>();
  ps->burstCount = 5;
  Camera* mirror = test::AddCamera("BackCamera", {0, 1, 6}, Colors::Green);
  mirror->transform()->SetEulerAngles({0, 180, 0});
  mirror->SetTargetTexture(RenderTexture::Create(32, 16));
}

TEST(ContextTest, ShadersBuildAndDrawInAGles30Context) {
  auto gl = test::GlTestContext::Create(160, 90, test::GlTestContext::Api::Gles30);
  DM_SKIP_WITHOUT_GL(gl);
  ASSERT_TRUE(GraphicsDevice::IsGles());
  EXPECT_EQ(GraphicsDevice::ShaderHeader().rfind("#version 300 es", 0), 0u);
  LogCapture log;
  {
    Runtime rt;
    RenderSettings::Reset();
    RenderSystem::Get();
    BuildEverythingScene();
    rt.RunFrames(2);
    EXPECT_TRUE(IsReddish(CenterPixel(RenderSystem::Get()->ReadScreenPixels())));
    EXPECT_EQ(RenderSystem::Get()->stats().cameras, 2);
  }
  EXPECT_EQ(log.Count("Shader"), 0u);
  EXPECT_EQ(log.Count("GL error"), 0u);
}

TEST(ContextTest, AssetsSurviveALostContext) {
  // Assets outlive contexts: a texture, a mesh and a render target drawn in one context
  // and then in the next.
  auto target = RenderTexture::Create(32, 32);
  auto mesh = std::make_shared<Mesh>(Mesh::Box(glm::vec3(2.0f)));
  LogCapture log;
  for (int round = 0; round < 2; ++round) {
    auto gl = test::GlTestContext::Create(160, 90);
    DM_SKIP_WITHOUT_GL(gl);
    const std::uint64_t generation = GraphicsDevice::generation();
    Runtime rt;
    RenderSystem::Get();
    Camera* screen = test::AddCamera("MainCamera", {0, 0, -5}, Colors::Black);
    Camera* mirror = test::AddCamera("Mirror", {0, 0, -5}, Colors::Black);
    mirror->SetTargetTexture(target);
    MeshRenderer* box = test::AddBox("Box", {0, 0, 0}, Colors::Red);
    box->GetComponent<MeshFilter>()->mesh = mesh;
    rt.RunFrames(1);
    EXPECT_TRUE(IsReddish(CenterPixel(RenderSystem::Get()->ReadScreenPixels()))) << round;
    EXPECT_TRUE(IsReddish(CenterPixel(target->ReadPixels()))) << round;
    EXPECT_EQ(GraphicsDevice::generation(), generation);
    (void)screen;
  }
  EXPECT_EQ(log.Count("GL error"), 0u);
  // Released after the context went: nothing to delete, nothing crashes.
  target.reset();
  mesh.reset();
}

// The texture as GL holds it, top row first like the file.
std::vector<std::uint8_t> GpuPixels(Texture& texture) {
  std::vector<std::uint8_t> rgba(static_cast<size_t>(texture.width() * texture.height() * 4));
  glBindTexture(GL_TEXTURE_2D, texture.GetGlId());
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  FlipRows(rgba, texture.width(), texture.height());
  return rgba;
}

TEST(ContextTest, FilePicturesDecodeWhenDrawnAndReadTheFileAgainForANewContext) {
  // Red, green over blue, white: a picture whose rows show any flip.
  const std::vector<std::uint8_t> quadrants{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  const std::string path = ::testing::TempDir() + "context_release.png";
  ASSERT_TRUE(WritePng(path, ImageData{2, 2, quadrants}));
  auto loaded = Texture::LoadFromFile(path, "Sprites/test");
  auto made = Texture::FromPixels(2, 2, quadrants);
  EXPECT_FALSE(loaded->hasCpuCopy());  // not decoded before it is drawn
  EXPECT_EQ(loaded->width(), 2);
  LogCapture log;
  for (int round = 0; round < 2; ++round) {
    auto gl = test::GlTestContext::Create(32, 32);
    DM_SKIP_WITHOUT_GL(gl);
    EXPECT_EQ(GpuPixels(*loaded), quadrants) << round;
    EXPECT_FALSE(loaded->hasCpuCopy()) << round;  // on the GPU only
    EXPECT_EQ(GpuPixels(*made), quadrants) << round;
    EXPECT_TRUE(made->hasCpuCopy()) << round;  // code-made: nothing to read it back from
  }
  // A mip-mapped filter needs a new upload: read from the file again, still upright.
  {
    auto gl = test::GlTestContext::Create(32, 32);
    DM_SKIP_WITHOUT_GL(gl);
    loaded->SetFilterMode(FilterMode::Trilinear);
    EXPECT_EQ(GpuPixels(*loaded), quadrants);
  }
  // The file gone before the next context: a log line and white, not a crash.
  std::filesystem::remove(path);
  {
    auto gl = test::GlTestContext::Create(32, 32);
    DM_SKIP_WITHOUT_GL(gl);
    EXPECT_NE(loaded->GetGlId(), 0u);
    EXPECT_EQ(loaded->width(), 1);
    EXPECT_TRUE(log.Contains("can no longer be read"));
  }
  EXPECT_EQ(log.Count("GL error"), 0u);
}

}  // namespace
}  // namespace dm
