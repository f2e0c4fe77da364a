// Camera maths and selection, without a GL context (as in a headless run).
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/math/Euler.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"

namespace dm {
namespace {

// The expected pixel values rest on the size used without a GL context, so SetUp stops a test if
// there is one. Each test has a Runtime of its own, so cameras made in one test are not found by
// the next.
class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(GraphicsDevice::IsAvailable()); }
  Runtime rt_;
};

Camera* MakeCamera(const char* name, const glm::vec3& position = glm::vec3(0.0f)) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  return go->AddComponent<Camera>();
}

TEST_F(CameraTest, HeadlessScreenIsTheReferenceSize) {
  Camera* camera = MakeCamera("MainCamera");
  EXPECT_EQ(camera->pixelWidth(), 1280);
  EXPECT_EQ(camera->pixelHeight(), 720);
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
}

TEST_F(CameraTest, WorldToScreenPointFollowsTheLeftHandedFrame) {
  // The camera stands at z = -10 and looks along +z, so the world origin is in the middle of the
  // 1280 x 720 screen, and the z of the result is its distance of 10.
  Camera* camera = MakeCamera("MainCamera", {0, 0, -10});
  const glm::vec3 centre = camera->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(centre.x, 640.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 360.0f, 1e-3f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-4f);
  // +x is to the right, +y is up (screen y grows upward), behind the camera z < 0.
  EXPECT_GT(camera->WorldToScreenPoint({1, 0, 0}).x, 640.0f);
  EXPECT_GT(camera->WorldToScreenPoint({0, 1, 0}).y, 360.0f);
  EXPECT_LT(camera->WorldToScreenPoint({0, 0, -20}).z, 0.0f);
  // The top edge of a 60 degree view at distance 10 is 10 * tan(30) up.
  EXPECT_NEAR(camera->WorldToScreenPoint({0, 10.0f * std::tan(glm::radians(30.0f)), 0}).y, 720.0f, 1e-2f);
}

TEST_F(CameraTest, ScreenPointToRayGoesBackThroughTheWorldPoint) {
  Camera* camera = MakeCamera("MainCamera", {3, 8, -12});
  // Turning about two axes at once keeps mistakes in sign or axis order from hiding behind
  // symmetry.
  camera->transform()->SetEulerAngles({35, -20, 0});
  const glm::vec3 points[] = {{0, 0, 0}, {4, 1, 3}, {-6, 2, 10}};
  for (const glm::vec3& p : points) {
    const glm::vec3 screen = camera->WorldToScreenPoint(p);
    const Ray ray = camera->ScreenPointToRay(glm::vec2(screen));
    // The dot product is how far along the ray the point lies, which holds because the direction
    // has length 1. If the ray passes through p, the nearest point on it is p itself.
    const glm::vec3 closest = ray.GetPoint(glm::dot(p - ray.origin, ray.direction));
    EXPECT_NEAR(glm::length(closest - p), 0.0f, 1e-3f) << p.x << "," << p.y << "," << p.z;
    // Rays start on the near plane, not at the camera. Away from the middle of the screen that
    // plane is a little further than nearClipPlane, hence the wide tolerance.
    EXPECT_NEAR(glm::length(ray.origin - camera->transform()->position()), camera->nearClipPlane, 0.2f);
    // The z of the screen point carries the depth, so this goes back to the exact point and not
    // just to its ray.
    const glm::vec3 back = camera->ScreenToWorldPoint(screen);
    EXPECT_NEAR(glm::length(back - p), 0.0f, 1e-3f);
  }
}

TEST_F(CameraTest, OrthographicRaysAreParallel) {
  Camera* camera = MakeCamera("MainCamera", {0, 10, 0});
  // A pitch of 90 degrees looks straight down, which is why the rays below have y = -1.
  camera->transform()->SetEulerAngles({90, 0, 0});
  camera->orthographic = true;
  camera->orthographicSize = 10;
  const Ray a = camera->ScreenPointToRay(glm::vec2(0, 0));
  const Ray b = camera->ScreenPointToRay(glm::vec2(1280, 720));
  EXPECT_NEAR(glm::dot(a.direction, b.direction), 1.0f, 1e-5f);
  EXPECT_NEAR(a.direction.y, -1.0f, 1e-5f);
  // orthographicSize is half the height of the view. The width between the two corners is then 2 *
  // 10 * 1280 / 720, about 35.56 units.
  EXPECT_NEAR(b.origin.x - a.origin.x, 2.0f * 10.0f * 1280.0f / 720.0f, 1e-3f);
}

TEST_F(CameraTest, TargetTextureAndViewportSetThePixelSize) {
  Camera* camera = MakeCamera("LeftCamera");
  camera->SetTargetTexture(RenderTexture::Create(256, 128));
  // The rect is in fractions of the target: half of 256 x 128 gives 128 x 64 pixels, starting at x
  // = 0.5 * 256 = 128. The middle of the viewport is therefore 128 + 64 = 192.
  camera->rect = Rect{0.5f, 0.0f, 0.5f, 0.5f};
  EXPECT_EQ(camera->pixelWidth(), 128);
  EXPECT_EQ(camera->pixelHeight(), 64);
  const Rect r = camera->pixelRect();
  EXPECT_FLOAT_EQ(r.x, 128.0f);
  // A point straight ahead lands in the middle of the viewport, not of the texture.
  EXPECT_NEAR(camera->WorldToScreenPoint(camera->transform()->forward() * 5.0f).x, 192.0f, 1e-3f);
}

TEST_F(CameraTest, MainIsTheCameraNamedMainCameraElseTheFirstScreenCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* mirror = MakeCamera("BackCamera");
  mirror->SetTargetTexture(RenderTexture::Create(64, 64));
  EXPECT_EQ(Camera::main(), nullptr);  // a mirror is never the main camera by default
  Camera* ui = MakeCamera("UICamera");
  EXPECT_EQ(Camera::main(), ui);
  Camera* game = MakeCamera("MainCamera");
  EXPECT_EQ(Camera::main(), game);
  // A disabled camera is passed over even with the right name, and takes over again once enabled.
  game->SetEnabled(false);
  EXPECT_EQ(Camera::main(), ui);
  game->SetEnabled(true);
  // No frame runs before the next check, so the camera has to be gone at once.
  DestroyImmediate(game->gameObject());
  EXPECT_EQ(Camera::main(), ui);
  // The mirror camera is still in this list beside the UI camera, although it is never picked as
  // main here.
  EXPECT_EQ(Camera::allCameras().size(), 2u);
}

TEST_F(CameraTest, HeadlessFrameDrawsNothingAndReportsIt) {
  RenderSystem* system = RenderSystem::Get();
  EXPECT_EQ(RenderSystem::Get(), system);  // added once
  MakeCamera("MainCamera");
  // The scene has an enabled camera and something to see, so the zero below comes from the missing
  // context and not from an empty scene.
  test::AddBox("Box", {0, 0, 5}, Colors::Red);
  rt_.RunFrames(3);
  EXPECT_EQ(system->stats().cameras, 0);
  EXPECT_TRUE(system->ReadScreenPixels().empty());
  LogCapture log;
  EXPECT_FALSE(system->SaveScreenshot(::testing::TempDir() + "headless.png"));
  EXPECT_TRUE(log.Contains("without a GL context"));
  // GL never hands out the name 0 for a new object, so 0 can mean that nothing was made.
  EXPECT_EQ(Texture::White()->GetGlId(), 0u);
  EXPECT_EQ(RenderTexture::Create(8, 8)->GetFramebufferId(), 0u);
}

}  // namespace
}  // namespace dm
