// Static scenery merged into per-material batches, and rebuilt only when it changes.
#include <gtest/gtest.h>

#include "GlTestContext.h"
#include "RenderTestScene.h"
#include "engine/core/Layers.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

namespace dm {
namespace {

using test::CenterPixel;
using test::IsNear;
using test::IsReddish;

// Gives each test a small 160 x 90 context, a fresh runtime and default settings apart from the
// fog. The tests add objects, run frames, then compare the batch counters and the pixels read
// back.
class StaticBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DM_SKIP_WITHOUT_GL(gl_);
    RenderSettings::Reset();
    // Fog would tint the drawn colours, and the pixel checks allow a difference of just 6 per
    // channel.
    RenderSettings::Get().fog = false;
    system_ = RenderSystem::Get();
  }
  void TearDown() override { RenderSettings::Reset(); }

  // Member order matters here: the context is built before the runtime and, as members are
  // destroyed in reverse, goes away after it.
  std::unique_ptr<test::GlTestContext> gl_ = test::GlTestContext::Create(160, 90);
  Runtime rt_;
  RenderSystem* system_ = nullptr;
};

TEST_F(StaticBatchTest, ThousandPiecesOfTwoMaterialsBecomeAFewBatches) {
  auto grey = Material::Create(ShaderKind::Lit, Colors::Gray);
  auto green = Material::Create(ShaderKind::Lit, Colors::Green);
  for (int i = 0; i < 1000; ++i) {
    // 40 columns by 25 rows, 2 units apart: x runs from -40 to 38 and z from 0 to 48. Piece 85 is
    // column 5, row 2, so it lies at x = -30, z = 4. As 40 is even, the two materials alternate by
    // column and both reach across the whole field.
    const glm::vec3 p(static_cast<float>(i % 40) * 2.0f - 40.0f, 0.0f, static_cast<float>(i / 40) * 2.0f);
    test::AddMeshObject("Piece", i % 2 == 0 ? "box" : "cylinder", p, i % 2 == 0 ? grey : green)->SetStatic(true);
  }
  glm::vec3 target(0, 0, 20);
  test::AddCamera("MainCamera", {0, 30, -20}, Colors::Black, &target);
  rt_.RunFrames(3);
  const RenderStats& stats = system_->stats();
  // 80 x 50 units of pieces span at most 3 x 3 ground cells: a batch per material and cell.
  EXPECT_LE(stats.staticBatches, 18);
  // Two materials in nine cells give the upper limit of 18. Pieces of different materials cannot
  // share a batch, so 2 is the least possible.
  EXPECT_GE(stats.staticBatches, 2);
  EXPECT_EQ(stats.dynamicDraws, 0);
  EXPECT_EQ(stats.batchRebuilds, 1);  // built once, then left alone
  // The source counts must add up to all the pieces, so one lost in merging shows up here even
  // when the batch count looks right.
  int merged = 0;
  for (const auto& b : system_->batcher().batches()) merged += b->sourceCount;
  EXPECT_EQ(merged, 1000);
}

TEST_F(StaticBatchTest, ChangesToStaticObjectsRebuildTheBatches) {
  test::AddCamera("MainCamera", {0, 0, -5}, Colors::Black);
  MeshRenderer* box = test::AddBox("Box", {0, 0, 0}, Colors::Red, glm::vec3(2.0f));
  box->SetStatic(true);
  // The comma operator runs the frame first and then reads the screen, so the first build is done
  // before its count is stored below.
  EXPECT_TRUE(IsReddish(CenterPixel((rt_.RunFrames(1), system_->ReadScreenPixels()))));
  const int built = system_->stats().batchRebuilds;

  struct Change {
    const char* what;
    std::function<void()> apply;
    bool visible;
  };
  // The steps build on each other: each starts from the state the one before it left, so their
  // order matters. "Moved back", for one, relies on the box having been moved away.
  const Change changes[] = {
      {"moved away", [&] { box->transform()->SetPosition({50, 0, 0}); }, false},
      {"moved back", [&] { box->transform()->SetPosition({0, 0, 0}); }, true},
      {"other material", [&] { box->SetSharedMaterial(Material::Create(ShaderKind::Unlit, Colors::Green)); }, true},
      {"deactivated", [&] { box->gameObject()->SetActive(false); }, false},
      {"reactivated", [&] { box->gameObject()->SetActive(true); }, true},
      {"other layer hidden by the mask", [&] {
         box->gameObject()->SetLayer(Layers::NameToLayer("Ghost"));
         // The inverted mask lets through every layer but this one. The layer change accounts for
         // the rebuild, the mask for the box vanishing.
         Camera::main()->cullingMask = ~Layers::GetMask({"Ghost"});
       }, false},
  };
  int expectedBuilds = built;
  for (const Change& c : changes) {
    c.apply();
    rt_.RunFrames(1);
    // Exactly one more rebuild is expected per step, including those that hide the box, so a
    // missed and a doubled rebuild both fail.
    ++expectedBuilds;
    EXPECT_EQ(system_->stats().batchRebuilds, expectedBuilds) << c.what;
    const test::Rgba centre = CenterPixel(system_->ReadScreenPixels());
    // Visible means that the centre is not the black background. The check ignores which colour is
    // there, since the box turns from red to green on the way.
    EXPECT_EQ(!IsNear(centre, 0, 0, 0), c.visible) << c.what;
  }
  // Colour changes need no rebuild: the batch draws with its material's current colour.
  box->gameObject()->SetLayer(0);
  rt_.RunFrames(1);
  // Going back to layer 0 costs a rebuild of its own, so the count is taken after that frame and
  // before the colour changes.
  const int afterLayer = system_->stats().batchRebuilds;
  // This is the unlit green material set in the third step. Without lighting, the centre must read
  // as plain blue.
  box->sharedMaterial()->SetColor(Colors::Blue);
  rt_.RunFrames(2);
  EXPECT_EQ(system_->stats().batchRebuilds, afterLayer);
  EXPECT_TRUE(IsNear(CenterPixel(system_->ReadScreenPixels()), 0, 0, 255));
}

TEST_F(StaticBatchTest, SubmeshesTakeTheirOwnMaterialsAndTheLastRepeats) {
  test::AddCamera("MainCamera", {0, 0, -4}, Colors::Black);
  // Left quad submesh 0, right quad submesh 1 (and a third piece reusing the last material).
  Mesh mesh;
  Mesh left = Mesh::Quad(2, 4);
  Mesh right = Mesh::Quad(2, 4);
  mesh.Append(left, glm::translate(glm::mat4(1.0f), glm::vec3(-1, 0, 0)));
  // Must be read between the two appends: it is where the right quad's indices begin. With 6
  // indices per quad the ranges, as start and count, become {0, 6} and {6, 6}.
  const std::uint32_t split = static_cast<std::uint32_t>(mesh.indices().size());
  mesh.Append(right, glm::translate(glm::mat4(1.0f), glm::vec3(1, 0, 0)));
  mesh.SetSubMeshes({{0, split}, {split, static_cast<std::uint32_t>(mesh.indices().size()) - split}});
  auto shared = std::make_shared<Mesh>(mesh);
  // The first pass goes through the static batches and the second through single draws. Both must
  // give the same picture.
  for (bool isStatic : {true, false}) {
    MeshRenderer* r = test::AddMeshObject(isStatic ? "Static" : "Moving", "quad", {0, 0, 0}, nullptr);
    r->GetComponent<MeshFilter>()->mesh = shared;
    r->SetSharedMaterials({Material::Create(ShaderKind::Unlit, Colors::Red)});
    r->SetStatic(isStatic);
    rt_.RunFrames(1);
    const ImageData frame = system_->ReadScreenPixels();
    // One material only: the last (only) one covers both halves.
    EXPECT_TRUE(IsNear(test::PixelAt(frame, 50, 45), 255, 0, 0)) << isStatic;
    // The frame is 160 wide, so columns 50 and 110 lie 30 pixels either side of the seam at 80,
    // and row 45 is half way down.
    EXPECT_TRUE(IsNear(test::PixelAt(frame, 110, 45), 255, 0, 0)) << isStatic;
    r->SetSharedMaterials({Material::Create(ShaderKind::Unlit, Colors::Red), Material::Create(ShaderKind::Unlit, Colors::Green)});
    rt_.RunFrames(1);
    const ImageData two = system_->ReadScreenPixels();
    EXPECT_TRUE(IsNear(test::PixelAt(two, 50, 45), 255, 0, 0)) << isStatic;
    EXPECT_TRUE(IsNear(test::PixelAt(two, 110, 45), 0, 255, 0)) << isStatic;
    // Removed at once, or the static object would still cover the same spot when the moving one is
    // tested.
    DestroyImmediate(r->gameObject());
  }
}

}  // namespace
}  // namespace dm
