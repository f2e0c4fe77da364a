// Frames drawn through a real GL context and read back: what each camera and material
// setting does to the pixels.
#include <tuple>

#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "RenderTestScene.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace dm {
namespace {

using test::AddBox;
using test::AddCamera;
using test::CenterPixel;
using test::IsNear;
using test::IsReddish;
using test::PixelAt;
using test::Rgba;

// Size of the hidden window and so of each frame read back from the screen. Fixed probes in the
// tests count on it: row 90 is the middle of 180, and columns 0 to 159 are the left half.
constexpr int kWidth = 320;
constexpr int kHeight = 180;
// A background that shares no channel with the red boxes, so one pixel tells which of the two was
// drawn.
const Color kBlue{0.0f, 0.0f, 1.0f, 1.0f};

// Gives each test its own context, runtime and log capture. A test builds its scene, calls
// DrawFrame and looks at single pixels, at the counts in stats() or at the log.
class RenderFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping returns from SetUp at once and the test body is not run, but TearDown still is.
    // That is why TearDown must not touch system_, which is null in this case.
    DM_SKIP_WITHOUT_GL(gl_);
    // The settings are shared by the whole process, so they are reset both before and after each
    // test. Fog goes off because it would shift the flat colours that the tests compare.
    RenderSettings::Reset();
    RenderSettings::Get().fog = false;
    system_ = RenderSystem::Get();
  }
  void TearDown() override { RenderSettings::Reset(); }

  // Advances the runtime by one frame of 1/60 second and returns what the screen then shows. Each
  // call is a new frame, so it also moves interval counters on, and stats() afterwards describes
  // this frame.
  ImageData DrawFrame() {
    rt_.Tick(1.0f / 60.0f);
    return system_->ReadScreenPixels();
  }

  // Declared before the runtime so the objects (and their GL names) go first.
  std::unique_ptr<test::GlTestContext> gl_ = test::GlTestContext::Create(kWidth, kHeight);
  Runtime rt_;
  // Not owned; set in SetUp once a context is known to exist.
  RenderSystem* system_ = nullptr;
  // Declared last, so it starts after the context and the runtime are made and covers SetUp and
  // the whole test.
  LogCapture log_;
};

TEST_F(RenderFrameTest, RedBoxInFrontOfTheCameraFillsTheMiddleAndLeavesTheBackground) {
  AddCamera("MainCamera", {0, 0, -5}, kBlue);
  // The box is one unit wide before scaling, so it reaches from -1 to 1 and its front face is 4
  // units from the camera.
  AddBox("Box", {0, 0, 0}, Colors::Red, glm::vec3(2.0f));
  const ImageData frame = DrawFrame();
  ASSERT_EQ(frame.width, kWidth);
  ASSERT_EQ(frame.height, kHeight);
  // Only a reddish pixel is asked for, as light changes the shade. Tests that need an exact red
  // ask for the Unlit shader.
  EXPECT_TRUE(IsReddish(CenterPixel(frame))) << CenterPixel(frame).r << "," << CenterPixel(frame).g;
  // A pixel close to the corner, well outside the box, must keep the clear colour.
  EXPECT_TRUE(IsNear(PixelAt(frame, 2, 2), 0, 0, 255));
  EXPECT_EQ(system_->stats().cameras, 1);
  EXPECT_EQ(log_.Count("GL error"), 0u);
}

TEST_F(RenderFrameTest, LeftHandedViewPutsPositiveXOnTheRight) {
  AddCamera("MainCamera", {0, 0, -10}, kBlue);
  AddBox("Right", {3, 0, 0}, Colors::Red);
  const ImageData frame = DrawFrame();
  Camera* camera = Camera::main();
  // The camera's own projection says where to look, so the test checks that it agrees with the
  // drawn picture.
  const glm::vec3 screen = camera->WorldToScreenPoint({3, 0, 0});
  // Also makes sure that the two probes below lie on different sides of the middle.
  ASSERT_GT(screen.x, kWidth / 2.0f);
  // Screen y counts up from the bottom; image rows count down from the top.
  const int row = kHeight - 1 - static_cast<int>(screen.y);
  EXPECT_TRUE(IsReddish(PixelAt(frame, static_cast<int>(screen.x), row)));
  // The same distance to the left must be empty. For example, column 220 mirrors to 320 - 1 - 220
  // = 99. A view with x flipped would fail both probes.
  EXPECT_TRUE(IsNear(PixelAt(frame, kWidth - 1 - static_cast<int>(screen.x), row), 0, 0, 255));
}

TEST_F(RenderFrameTest, CullingMaskHidesObjectsOnExcludedLayers) {
  Camera* camera = AddCamera("MainCamera", {0, 0, -5}, kBlue);
  MeshRenderer* ghost = AddBox("Ghost", {0, 0, 0}, Colors::Red, glm::vec3(2.0f));
  ghost->gameObject()->SetLayer(Layers::NameToLayer("Ghost"));
  // Every layer but Ghost. The next mask is the exact opposite, and the same box must then appear,
  // so the blue of the first frame was the mask's doing.
  camera->cullingMask = ~Layers::GetMask({"Ghost"});
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 0, 0, 255));
  camera->cullingMask = Layers::GetMask({"Ghost"});
  EXPECT_TRUE(IsReddish(CenterPixel(DrawFrame())));
}

TEST_F(RenderFrameTest, DisabledRendererAndInactiveObjectAreNotDrawn) {
  AddCamera("MainCamera", {0, 0, -5}, kBlue);
  MeshRenderer* box = AddBox("Box", {0, 0, 0}, Colors::Red, glm::vec3(2.0f));
  box->SetEnabled(false);
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 0, 0, 255));
  // Enabled again before the object is switched off, so each frame tests one switch alone.
  box->SetEnabled(true);
  box->gameObject()->SetActive(false);
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 0, 0, 255));
  box->gameObject()->SetActive(true);
  // With both switches back on the box returns, which shows that nothing else had hidden it.
  EXPECT_TRUE(IsReddish(CenterPixel(DrawFrame())));
}

TEST_F(RenderFrameTest, CameraWithTargetTextureFillsItAndLeavesTheScreenAlone) {
  AddCamera("MainCamera", {0, 0, -5}, kBlue);
  Camera* mirror = AddCamera("BackCamera", {0, 0, 20}, Colors::Green);
  mirror->transform()->SetEulerAngles({0, 180, 0});  // looks back along -z at the box
  // Differs from the window in size, so a picture read from the wrong place would be noticed.
  auto target = RenderTexture::Create(64, 32);
  mirror->SetTargetTexture(target);
  AddBox("Box", {0, 0, 0}, Colors::Red, glm::vec3(2.0f));

  const ImageData screen = DrawFrame();
  // Read after the frame, since the target is filled when its camera draws.
  const ImageData mirrored = target->ReadPixels();
  ASSERT_EQ(mirrored.width, 64);
  ASSERT_EQ(mirrored.height, 32);
  EXPECT_TRUE(IsReddish(CenterPixel(mirrored)));
  // Green is the clear colour of this camera alone; blue would mean that the main camera had drawn
  // here.
  EXPECT_TRUE(IsNear(PixelAt(mirrored, 1, 1), 0, 255, 0));
  // The screen camera is still the main one and still draws to the screen.
  EXPECT_EQ(Camera::main()->gameObject()->name(), "MainCamera");
  EXPECT_TRUE(IsNear(PixelAt(screen, 2, 2), 0, 0, 255));
  EXPECT_EQ(system_->stats().cameras, 2);
  EXPECT_NE(target->GetGlId(), 0u);
}

TEST_F(RenderFrameTest, TransparentGhostMaterialBlendsWithWhatIsBehind) {
  AddCamera("MainCamera", {0, 0, -6}, Colors::Black);
  AddBox("Behind", {0, 0, 2}, Colors::Red, glm::vec3(4.0f), ShaderKind::Unlit);
  // The front face lies at z = -1.75, between the camera and the red box, whose front is at z = 0.
  MeshRenderer* ghost = AddBox("Ghost", {0, 0, -1}, Color(0, 0, 1, 0.5f), glm::vec3(1.5f), ShaderKind::Unlit);
  const Rgba opaque = CenterPixel(DrawFrame());
  // The colour has alpha 0.5, but the Unlit shader does not blend, so the pixel is plain blue.
  EXPECT_TRUE(IsNear(opaque, 0, 0, 255)) << opaque.r << "," << opaque.b;

  ghost->material()->SetTransparent(true);
  // Half blue over red gives about 128, 0, 128. The limits of 100 leave room for rounding.
  const Rgba blended = CenterPixel(DrawFrame());
  EXPECT_GT(blended.r, 100);
  EXPECT_GT(blended.b, 100);
  EXPECT_LT(blended.g, 20);

  ghost->material()->SetColor(Color(0, 0, 1, 0.0f));
  // With alpha 0 nothing of the ghost is left: 0 x blue + 1 x red.
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 255, 0, 0));
}

TEST_F(RenderFrameTest, DepthOnlyCameraDrawsOverTheCameraBeforeIt) {
  Camera* back = AddCamera("MainCamera", {0, 0, -5}, kBlue);
  back->depth = 0;
  // The two cameras see separate layers, so the red box can only come from the overlay camera.
  back->cullingMask = Layers::GetMask({"Default"});
  Camera* front = AddCamera("Overlay", {0, 0, -5}, Colors::Green);
  front->depth = 1;
  // Clears depth but not colour: the overlay is not hidden by earlier depth values, and the first
  // picture stays around it.
  front->clearFlags = CameraClearFlags::Depth;
  front->cullingMask = Layers::GetMask({"UI"});
  MeshRenderer* overlayBox = AddBox("OverlayBox", {0, 0, 0}, Colors::Red, glm::vec3(1.0f));
  overlayBox->gameObject()->SetLayer(Layers::NameToLayer("UI"));
  const ImageData frame = DrawFrame();
  EXPECT_TRUE(IsReddish(CenterPixel(frame)));
  EXPECT_TRUE(IsNear(PixelAt(frame, 2, 2), 0, 0, 255));  // the first camera's clear shows around it

  // Drawn in depth order, whatever the order of enabling: a higher depth that clears
  // with a colour hides the first camera entirely.
  front->clearFlags = CameraClearFlags::SolidColor;
  // The overlay camera now draws first, at depth 1, and clears to green; the main camera follows
  // at depth 2 and clears to blue. Green at the corner would mean the old order was still in use.
  back->depth = 2;
  EXPECT_TRUE(IsNear(PixelAt(DrawFrame(), 2, 2), 0, 0, 255));
}

TEST_F(RenderFrameTest, ViewportRectLimitsTheCamera) {
  Camera* left = AddCamera("MainCamera", {0, 0, -5}, Colors::Green);
  // Fractions of the screen as x, y, width, height.
  left->rect = Rect{0.0f, 0.0f, 0.5f, 1.0f};
  Camera* right = AddCamera("Second", {0, 0, -5}, kBlue);
  right->rect = Rect{0.5f, 0.0f, 0.5f, 1.0f};
  const ImageData frame = DrawFrame();
  // Columns 10 and 310 lie in different halves. Each half shows its own clear colour only if the
  // clear is limited to the viewport too; otherwise the later camera would wipe out the earlier
  // one.
  EXPECT_TRUE(IsNear(PixelAt(frame, 10, 90), 0, 255, 0));
  EXPECT_TRUE(IsNear(PixelAt(frame, kWidth - 10, 90), 0, 0, 255));
  // Counts the camera's own part: 320 / 2 = 160.
  EXPECT_EQ(left->pixelWidth(), kWidth / 2);
}

TEST_F(RenderFrameTest, SkyboxClearDrawsAGradientFromHorizonToTop) {
  Camera* camera = AddCamera("MainCamera", {0, 1, 0}, kBlue);
  camera->clearFlags = CameraClearFlags::Skybox;
  camera->transform()->SetEulerAngles({-30, 0, 0});  // tipped up: more sky
  const ImageData frame = DrawFrame();
  // Row 0 is the top of the image, so row 1 looks highest into the sky and row 178 lowest.
  const Rgba top = PixelAt(frame, kWidth / 2, 1);
  const Rgba low = PixelAt(frame, kWidth / 2, kHeight - 2);
  const RenderSettings& s = RenderSettings::Get();
  // Higher up is bluer (less red) than near the horizon.
  EXPECT_LT(top.r, low.r);
  EXPECT_GT(top.b, 150);
  // The setting runs from 0 to 1 and the pixel from 0 to 255, hence the factor.
  EXPECT_NEAR(low.b, s.skyHorizonColor.b * 255.0f, 40.0f);
}

TEST_F(RenderFrameTest, SkyFillsOnlyWhatTheSceneLeavesAndShowsThroughGlass) {
  Camera* camera = AddCamera("MainCamera", {0, 0, -5}, kBlue);
  camera->clearFlags = CameraClearFlags::Skybox;
  AddBox("Box", {-1.5f, 0, 0}, Colors::Red, glm::vec3(2.0f), ShaderKind::Unlit);
  MeshRenderer* glass = AddBox("Glass", {1.5f, 0, 0}, Color(0, 0, 0, 0.5f), glm::vec3(2.0f), ShaderKind::Unlit);
  // Goes through material(), so only this renderer becomes transparent.
  glass->material()->SetTransparent(true);
  const ImageData frame = DrawFrame();
  const Camera* main = Camera::main();
  // Turns a world point into the pixel that shows it, flipping y because image rows count from the
  // top.
  const auto pixelOf = [&](glm::vec3 world) {
    const glm::vec3 s = main->WorldToScreenPoint(world);
    return PixelAt(frame, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  };
  // The front face is at z = -1; the probe sits just before it.
  EXPECT_TRUE(IsNear(pixelOf({-1.5f, 0, -1.01f}), 255, 0, 0)) << "the box is not covered by the sky";
  const Rgba sky = PixelAt(frame, kWidth / 2, 2);
  EXPECT_GT(sky.b, 150) << "sky where nothing was drawn";
  // Half-black glass over the sky: the sky was there before the glass blended over it.
  const Rgba throughGlass = pixelOf({1.5f, 0.9f, -1.01f});
  EXPECT_GT(throughGlass.b, 60);
  // Black at alpha 0.5 halves what is behind: a sky blue of 200 would come out near 100. A sky
  // drawn after the glass would cover it and leave the full 200.
  EXPECT_LT(throughGlass.b, sky.b - 30);
}

TEST_F(RenderFrameTest, TargetCameraWithAnIntervalDrawsEveryFewFramesAndKeepsItsPicture) {
  AddCamera("MainCamera", {0, 0, -5}, kBlue);
  Camera* mirror = AddCamera("BackCamera", {0, 0, 20}, Colors::Green);
  mirror->transform()->SetEulerAngles({0, 180, 0});
  auto target = RenderTexture::Create(64, 32);
  mirror->SetTargetTexture(target);
  // Two means that the camera draws on one frame out of two.
  mirror->renderInterval = 2;
  MeshRenderer* box = AddBox("Box", {0, 0, 0}, Colors::Red, glm::vec3(2.0f));

  std::vector<int> cameras;
  for (int frame = 0; frame < 4; ++frame) {
    DrawFrame();
    cameras.push_back(system_->stats().cameras);
  }
  EXPECT_EQ(cameras[0], 2) << "a mirror draws on its first frame";
  // A frame counts 2 when the mirror draws and 1 when it does not, so two neighbouring frames must
  // add up to 3. This accepts 2, 1, 2, 1 as well as 2, 2, 1, 2.
  EXPECT_EQ(cameras[1] + cameras[2], 3) << "then every second frame";
  EXPECT_EQ(cameras[2] + cameras[3], 3);
  // Holds even if the mirror skipped the last frame, as the target keeps its earlier picture.
  EXPECT_TRUE(IsReddish(CenterPixel(target->ReadPixels())));

  // Switched off and on again, it draws at once rather than show its old picture.
  box->gameObject()->SetActive(false);
  for (int frame = 0; frame < 3 && system_->stats().cameras == 2; ++frame) DrawFrame();
  ASSERT_EQ(system_->stats().cameras, 1) << "the next frame is one the mirror skips";
  mirror->SetEnabled(false);
  mirror->SetEnabled(true);
  DrawFrame();
  EXPECT_EQ(system_->stats().cameras, 2);
  // The box is switched off by now, so a fresh picture shows the green background where the old
  // one had red.
  EXPECT_TRUE(IsNear(CenterPixel(target->ReadPixels()), 0, 255, 0));
}

TEST_F(RenderFrameTest, MirroredObjectStaysVisible) {
  AddCamera("MainCamera", {0, 0, -5}, kBlue);
  // A negative scale on one axis reverses the winding of the triangles. Face culling that ignored
  // this would drop the faces turned to the camera.
  AddBox("Mirrored", {0, 0, 0}, Colors::Red, glm::vec3(-2.0f, 2.0f, 2.0f));
  EXPECT_TRUE(IsReddish(CenterPixel(DrawFrame())));
}

TEST_F(RenderFrameTest, TextureOffsetShiftsWhatTheSurfaceShows) {
  AddCamera("MainCamera", {0, 0, -2}, Colors::Black);
  // Left half red, right half green.
  std::vector<std::uint8_t> pixels = {255, 0, 0, 255, 0, 255, 0, 255};
  auto texture = Texture::FromPixels(2, 1, pixels);
  // Without blending between neighbours, a sample takes exactly one of the two colours.
  texture->SetFilterMode(FilterMode::Point);
  texture->SetWrapMode(TextureWrapMode::Repeat);
  auto material = Material::Create(ShaderKind::Unlit);
  material->SetMainTexture(texture);
  // A quad faces a camera looking along +z; it covers the whole view.
  test::AddMeshObject("Board", "quad", {0, 0, 0}, material, glm::vec3(8.0f, 8.0f, 1.0f));
  material->SetMainTextureScale({0.0f, 1.0f});  // every point samples u = offset
  // With two pixels across, their centres are at u = 0.25 and u = 0.75, so this offset picks red
  // and the next one green.
  material->SetMainTextureOffset({0.25f, 0.0f});
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 255, 0, 0));
  // Changes the shared material itself; the renderer has no copy of its own and shows it on the
  // next frame.
  material->SetMainTextureOffset({0.75f, 0.0f});
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 0, 255, 0));
}

TEST_F(RenderFrameTest, PicturesShowUprightAndRenderTargetsMatchThem) {
  AddCamera("MainCamera", {0, 0, -1.5f}, Colors::Black);
  // Top row red, bottom row green, as a PNG stores it.
  auto picture = Texture::FromPixels(1, 2, {255, 0, 0, 255, 0, 255, 0, 255});
  picture->SetFilterMode(FilterMode::Point);
  auto material = Material::Create(ShaderKind::Unlit);
  material->SetMainTexture(picture);
  test::AddMeshObject("Board", "quad", {0, 0, 0}, material, glm::vec3(2.0f, 2.0f, 1.0f));
  const ImageData frame = DrawFrame();
  // Rows 45 and 135 are the middles of the upper and lower half. A picture stored or sampled
  // upside down would swap the two colours.
  EXPECT_TRUE(IsNear(PixelAt(frame, kWidth / 2, kHeight / 4), 255, 0, 0));
  EXPECT_TRUE(IsNear(PixelAt(frame, kWidth / 2, kHeight * 3 / 4), 0, 255, 0));

  // A camera's target read back comes out the same way up as the screen.
  Camera* mirror = AddCamera("Mirror", {0, 0, -1.5f}, Colors::Black);
  // As large as the window, so the same pixel positions can be probed again.
  auto target = RenderTexture::Create(kWidth, kHeight);
  mirror->SetTargetTexture(target);
  DrawFrame();
  const ImageData copy = target->ReadPixels();
  EXPECT_TRUE(IsNear(PixelAt(copy, kWidth / 2, kHeight / 4), 255, 0, 0));
  EXPECT_TRUE(IsNear(PixelAt(copy, kWidth / 2, kHeight * 3 / 4), 0, 255, 0));
}

TEST_F(RenderFrameTest, VertexColoursTintTheMaterialColour) {
  AddCamera("MainCamera", {0, 0, -2}, Colors::Black);
  auto mesh = std::make_shared<Mesh>(Mesh::Quad(8.0f, 8.0f));
  // One colour for each vertex, so the list has the length of the positions.
  mesh->SetColors(std::vector<Color>(mesh->positions().size(), Color(1.0f, 0.5f, 0.0f, 1.0f)));
  MeshRenderer* r = test::AddMeshObject("Tinted", "quad", {0, 0, 0}, Material::Create(ShaderKind::Unlit, Color(0.5f, 1, 1, 1)));
  // The object starts with the built-in quad; the tinted mesh takes its place.
  r->GetComponent<MeshFilter>()->mesh = mesh;
  // The colours multiply channel by channel: red 0.5 x 1, green 1 x 0.5, blue 1 x 0, which gives
  // 128, 128, 0.
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 128, 128, 0, 3));
}

TEST_F(RenderFrameTest, MovingCasterShadowsTheGroundBelowIt) {
  glm::vec3 target(0, 0, 0);
  AddCamera("MainCamera", {0, 12, -12}, kBlue, &target);
  auto ground = Material::Create(ShaderKind::Lit, Color(0.8f, 0.8f, 0.8f, 1));
  MeshRenderer* plane = test::AddMeshObject("Ground", "plane", {0, 0, 0}, ground, glm::vec3(40, 1, 40));
  // The ground is static and the caster is not, so the shadow has to cross from a moving object to
  // a static one.
  plane->SetStatic(true);
  GameObject* sun = GameObject::Create("Sun");
  sun->transform()->SetEulerAngles({90, 0, 0});  // straight down
  sun->AddComponent<Light>()->shadowStrength = 1.0f;
  // Under a light that shines straight down, the shadow covers x and z from -1 to 1 on the ground.
  AddBox("Caster", {0, 3, 0}, Colors::Red, glm::vec3(2, 0.5f, 2));
  // A point on the ground beside the box's shadow, and one under it, seen past the box's edge.
  const ImageData frame = DrawFrame();
  EXPECT_TRUE(system_->stats().shadowsCast);
  Camera* camera = Camera::main();
  auto probe = [&](const glm::vec3& world) {
    const glm::vec3 s = camera->WorldToScreenPoint(world);
    return PixelAt(frame, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y));
  };
  // Far outside the shadow, which ends at x = 1.
  const Rgba lit = probe({5, 0, 0});
  // Inside the shadow, near its edge on the camera's side. The line of sight is at z of about -3.7
  // when it passes the box's height, and the box starts only at z = -1, so it does not block the
  // view.
  const Rgba shadowed = probe({0, 0, -0.9f});
  EXPECT_GT(lit.g, shadowed.g + 40) << "lit " << lit.g << " shadowed " << shadowed.g;

  // With the caster's shadows off, the same spot is lit.
  Runtime::Get().Find("Caster")->GetComponent<MeshRenderer>()->castShadows = false;
  const ImageData unshadowed = DrawFrame();
  // The projection is written out again because probe reads the earlier frame.
  const glm::vec3 s = camera->WorldToScreenPoint({0, 0, -0.9f});
  // The two spots are not the same piece of ground, hence a few levels of tolerance.
  EXPECT_NEAR(PixelAt(unshadowed, static_cast<int>(s.x), kHeight - 1 - static_cast<int>(s.y)).g, lit.g, 6);
}

TEST_F(RenderFrameTest, FogPullsDistantSurfacesTowardTheFogColour) {
  RenderSettings& s = RenderSettings::Get();
  s.fog = true;
  s.fogColor = Color(1, 1, 1, 1);
  // Fog starts at 10 and is complete at 50. The box is seen at 4.5, then 30, then 70 units, which
  // is before, within and beyond that range.
  s.fogStartDistance = 10;
  s.fogEndDistance = 50;
  AddCamera("MainCamera", {0, 0, 0}, Colors::Black);
  MeshRenderer* box = AddBox("Box", {0, 0, 5}, Colors::Red, glm::vec3(1.0f), ShaderKind::Unlit);
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 255, 0, 0));
  box->transform()->SetPosition({0, 0, 33.0f});  // its front face half way into the fog
  // Grown with the distance, so that it still covers the middle pixel.
  box->transform()->SetLocalScale(glm::vec3(6.0f));
  const Rgba mid = CenterPixel(DrawFrame());
  // (30 - 10) / (50 - 10) = 0.5, so the green of a pure red surface rises halfway to white.
  EXPECT_NEAR(mid.g, 128, 20);
  box->transform()->SetPosition({0, 0, 80});
  box->transform()->SetLocalScale(glm::vec3(20.0f));
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 255, 255, 255));
}

TEST_F(RenderFrameTest, ParticleBurstShowsCameraFacingDots) {
  AddCamera("MainCamera", {0, 0, -6}, Colors::Black);
  GameObject* effect = GameObject::Create("Sparkle");
  ParticleSystem* ps = effect->AddComponent<ParticleSystem>();
  // The system's own emission is stopped first, so that the one particle emitted below is the only
  // one counted.
  ps->Stop(true);
  // Without speed the particle stays where the camera looks, and equal sizes and colours at both
  // ends make its age irrelevant.
  ps->startSpeed = 0;
  ps->startSize = 3;
  ps->endSize = 3;
  ps->sizeRandomness = 0;
  ps->startColor = Colors::Red;
  ps->endColor = Colors::Red;
  // Far longer than the single frame drawn.
  ps->startLifetime = 10;
  ps->Emit(1);
  const ImageData frame = DrawFrame();
  EXPECT_EQ(system_->stats().particles, 1);
  EXPECT_TRUE(IsReddish(CenterPixel(frame)));
  EXPECT_TRUE(IsNear(PixelAt(frame, 2, 2), 0, 0, 0));
}

TEST_F(RenderFrameTest, MalformedMeshIsSkippedWithOneLogLine) {
  AddCamera("MainCamera", {0, 0, -5}, kBlue);
  auto broken = std::make_shared<Mesh>(Mesh::Box(glm::vec3(2.0f)));
  std::vector<std::uint32_t> indices = broken->indices();
  indices[0] = 100000;  // points past the vertices
  broken->SetIndices(indices);
  MeshRenderer* bad = AddBox("Broken", {0, 0, 0}, Colors::Red);
  bad->GetComponent<MeshFilter>()->mesh = broken;
  MeshRenderer* badStatic = AddBox("BrokenStatic", {0, 0, 0}, Colors::Red);
  // The same mesh goes to a moving and a static renderer, so both ways of drawing must refuse it.
  badStatic->GetComponent<MeshFilter>()->mesh = broken;
  badStatic->SetStatic(true);
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 0, 0, 255));
  DrawFrame();
  // Two renderers over two frames meet the bad mesh repeatedly, yet it is reported once.
  EXPECT_EQ(log_.Count("Mesh cannot be drawn"), 1u);
  // The bad indices were stopped before they caused an error in GL.
  EXPECT_EQ(log_.Count("GL error"), 0u);
}

TEST_F(RenderFrameTest, ScreenshotIsWrittenAsPng) {
  AddCamera("MainCamera", {0, 0, -5}, kBlue);
  AddBox("Box", {0, 0, 0}, Colors::Red, glm::vec3(2.0f));
  // Ticks directly instead of calling DrawFrame, because SaveScreenshot fetches the pixels itself.
  rt_.Tick(1.0f / 60.0f);
  // TempDir already ends with a separator.
  const std::string path = ::testing::TempDir() + "render_screenshot_test.png";
  ASSERT_TRUE(system_->SaveScreenshot(path));
  // Read back from disk, so size, colours and row order are checked through the file as well.
  const ImageData back = ReadPng(path);
  ASSERT_EQ(back.width, kWidth);
  ASSERT_EQ(back.height, kHeight);
  EXPECT_TRUE(IsReddish(CenterPixel(back)));
  EXPECT_TRUE(IsNear(PixelAt(back, 0, 0), 0, 0, 255));
}

// Scenery draws with one layered grain: each vertex names its layer by its alpha (1 - layer / 8)
// and mid grey keeps the vertex colour, so a darker layer shows as a darker surface.
TEST_F(RenderFrameTest, LayeredWorldGrainIsPickedByTheVertexAlpha) {
  AddCamera("MainCamera", {0, 0, -5}, kBlue);
  std::vector<std::uint8_t> stack;
  // Each level adds one 4 x 4 layer of four bytes per pixel, the 128 layer on top and the 64 layer
  // below.
  for (std::uint8_t level : {128, 64}) stack.insert(stack.end(), 4 * 4 * 4, level);
  // The fill above also set the alpha bytes; every fourth byte, from index 3 on, goes back to
  // opaque.
  for (std::size_t i = 3; i < stack.size(); i += 4) stack[i] = 255;
  auto grains = Texture::FromPixels(4, 8, stack);
  grains->SetLayers(2);
  auto material = Material::Create(ShaderKind::Lit, Colors::White);
  material->SetMainTexture(grains);
  material->SetTextureSpace(TextureSpace::World);
  // Alpha 1 names layer 0 and 7/8 names layer 1, since 1 - 1/8 = 7/8. Apart from their position
  // the two boxes differ in nothing else.
  for (const auto& [name, x, alpha] : {std::tuple{"Plain", -1.2f, 1.0f}, std::tuple{"Darker", 1.2f, 7.0f / 8.0f}}) {
    MeshRenderer* r = test::AddMeshObject(name, "box", {x, 0, 0}, material, glm::vec3(2.0f));
    // A copy, because colouring the shared primitive would change every object that uses it.
    auto mesh = std::make_shared<Mesh>(*Mesh::SharedPrimitive("box"));
    mesh->SetColors(std::vector<Color>(static_cast<std::size_t>(mesh->vertexCount()), Color(0.8f, 0.8f, 0.8f, alpha)));
    r->GetComponent<MeshFilter>()->mesh = mesh;
  }
  const ImageData frame = DrawFrame();
  // Columns 120 and 200, one on each box.
  const Rgba plain = PixelAt(frame, kWidth / 2 - 40, kHeight / 2);
  const Rgba darker = PixelAt(frame, kWidth / 2 + 40, kHeight / 2);
  // A plain surface that was almost black would make the comparison below meaningless.
  EXPECT_GT(plain.r, 60);
  // Layer 1 holds 64 where layer 0 holds 128, so half the brightness is expected. With plain at
  // 160, darker must be within 20 of 80.
  EXPECT_NEAR(darker.r, plain.r / 2, plain.r / 8) << plain.r << " " << darker.r;
  EXPECT_EQ(log_.Count("GL error"), 0u);
}

TEST_F(RenderFrameTest, PaintNarrowerThanAPixelTurnsTowardTheGroundUnderIt) {
  AddCamera("MainCamera", {0, 0, 0}, Colors::Black);
  // Mid grey leaves the material's colour as it is, so what changes below comes from the stroke.
  auto grey = Texture::FromPixels(1, 1, {128, 128, 128, 255});
  const Color red(1.0f, 0.2f, 0.2f, 1.0f);
  // The plain material has the same colour and texture but no stroke width, for comparison at the
  // end.
  auto paint = Material::Create(ShaderKind::Unlit, red);
  paint->SetMainTexture(grey);
  paint->SetTextureSpace(TextureSpace::World);
  auto material = Material::FromJsonText(R"({"shader": "unlit", "color": [1, 0.2, 0.2, 1], "textureSpace": "world",
                                             "strokeWidth": 0.1, "strokeFade": [0.2, 0.2, 1]})",
                                         "Materials/Line");
  // The JSON names no texture, so it is set here.
  material->SetMainTexture(grey);
  MeshRenderer* line = test::AddMeshObject("Line", "box", {0, 0, 5}, material, glm::vec3(1.0f));
  // Near, a 0.1 m stroke spans several pixels and keeps its paint.
  const Rgba nearPaint = CenterPixel(DrawFrame());
  // 0.2 x 255 = 51, the paint colour without any fade.
  EXPECT_TRUE(IsNear(nearPaint, 255, 51, 51)) << nearPaint.r << " " << nearPaint.b;
  // Forty metres away it would be a third of a pixel: mostly the ground's colour.
  line->transform()->SetPosition({0, 0, 40});
  // Eight times the size at about eight times the distance, so the box still covers the middle
  // pixel.
  line->transform()->SetLocalScale(glm::vec3(8.0f));
  const Rgba farPaint = CenterPixel(DrawFrame());
  EXPECT_GT(farPaint.b, 150) << farPaint.r << " " << farPaint.b;
  // Paint and ground have red values of 255 and 51. In an even mix, a red below 100 means that
  // less than a quarter of the paint is left: (100 - 51) / 204 = 0.24. Green is 51 in both and
  // tells nothing.
  EXPECT_LT(farPaint.r, 100);
  // A material that is not a painted line keeps its colour at any distance.
  line->SetSharedMaterial(paint);
  // Same place and same size as before, so distance alone does not change the colour.
  EXPECT_TRUE(IsNear(CenterPixel(DrawFrame()), 255, 51, 51));
  EXPECT_EQ(log_.Count("GL error"), 0u);
}

}  // namespace
}  // namespace dm
