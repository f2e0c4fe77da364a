/*
 * Checks mesh data reached by three routes: primitives built in code, a JSON model whose parts are
 * merged into one mesh, and the mesh a MeshFilter picks from a path string. ExpectOutwardFacing
 * carries the winding and normal rules for the solids and is applied again to one box cut back out
 * of the merged model. The remaining tests compare bounds, vertex and index counts, versions and
 * log text with figures worked out by hand. Bad input is expected to give a null mesh or a skipped
 * part, plus a log line that names the cause.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/MeshFilter.h"
#include "TempAssets.h"

namespace dm {
namespace {

void ExpectVec(const glm::vec3& got, const glm::vec3& want, float eps = 1e-4f) {
  EXPECT_NEAR(got.x, want.x, eps);
  EXPECT_NEAR(got.y, want.y, eps);
  EXPECT_NEAR(got.z, want.z, eps);
}

// Every triangle of a closed convex solid must be clockwise seen from outside: its
// cross(b - a, c - a) points away from the centre, and so do its corners' normals.
void ExpectOutwardFacing(const Mesh& m, const glm::vec3& center, const char* what) {
  // Validity comes first because the loop below indexes the arrays without bounds checks. A failed
  // ASSERT returns from this helper only, so the calling test goes on to its next shape.
  ASSERT_TRUE(m.IsValid()) << what;
  // Without this an empty mesh would pass, as the loop would have nothing to check.
  ASSERT_GT(m.triangleCount(), 0) << what;
  const auto& p = m.positions();
  const auto& n = m.normals();
  const auto& idx = m.indices();
  for (size_t t = 0; t < idx.size(); t += 3) {
    const glm::vec3 a = p[idx[t]], b = p[idx[t + 1]], c = p[idx[t + 2]];
    const glm::vec3 face = glm::cross(b - a, c - a);
    // The cross product of a zero-area triangle has no direction, so the dot products below would
    // say nothing about its facing.
    ASSERT_GT(glm::length(face), 1e-7f) << what << ": degenerate triangle " << t / 3;
    // From the centre to the triangle's centroid. This stands for "outward" only while the solid
    // is convex and the centre lies inside it.
    const glm::vec3 out = (a + b + c) / 3.0f - center;
    ASSERT_GT(glm::dot(face, out), 0.0f) << what << ": triangle " << t / 3 << " faces inward";
    for (int k = 0; k < 3; ++k) {
      ASSERT_GT(glm::dot(n[idx[t + k]], face), 0.0f) << what << ": normal against the face at triangle " << t / 3;
      ASSERT_NEAR(glm::length(n[idx[t + k]]), 1.0f, 1e-4f) << what;
    }
  }
}

TEST(Mesh, PrimitivesWindClockwiseWithOutwardNormals) {
  ExpectOutwardFacing(Mesh::Box({2, 1, 4}), {0, 0, 0}, "box");
  ExpectOutwardFacing(Mesh::Cylinder(0.5f, 1.0f, 12, Mesh::Axis::X), {0, 0, 0}, "cylinder x");
  ExpectOutwardFacing(Mesh::Cylinder(0.5f, 1.0f, 12, Mesh::Axis::Y), {0, 0, 0}, "cylinder y");
  ExpectOutwardFacing(Mesh::Cylinder(0.5f, 1.0f, 12, Mesh::Axis::Z), {0, 0, 0}, "cylinder z");
  ExpectOutwardFacing(Mesh::Sphere(0.5f, 8, 12), {0, 0, 0}, "sphere");
  // The flat ones face up (plane) and toward a camera looking along +z (quad).
  ExpectOutwardFacing(Mesh::Plane(3, 2), {0, -1, 0}, "plane");
  // A flat mesh has no inside, so the centre passed is a point behind it: one unit along +z makes
  // "outward" mean -z.
  ExpectOutwardFacing(Mesh::Quad(), {0, 0, 1}, "quad");

  ExpectVec(Mesh::Box({2, 1, 4}).bounds().size(), {2, 1, 4});
  // The height of 3 lies along X, and the other two sizes are the diameter, 2 * 0.5 = 1.
  ExpectVec(Mesh::Cylinder(0.5f, 3.0f, 16, Mesh::Axis::X).bounds().size(), {3, 1, 1}, 1e-3f);
  ExpectVec(Mesh::Plane(3, 2).bounds().size(), {3, 0, 2});
  // This compares the meshes' pointers, so both spellings must lead to one shared object and not
  // to two equal meshes.
  EXPECT_EQ(Mesh::SharedPrimitive("BOX"), Mesh::SharedPrimitive("box"));
  EXPECT_EQ(Mesh::SharedPrimitive("cone"), nullptr);
}

TEST(Mesh, VersionChangesWithTheData) {
  Mesh m = Mesh::Box();
  const auto v0 = m.version();
  // One colour for each vertex.
  m.SetColors(std::vector<Color>(m.positions().size(), Colors::Red));
  EXPECT_NE(m.version(), v0);
  const Mesh copy = m;
  EXPECT_NE(copy.version(), m.version());  // an independent mesh for caches
  EXPECT_EQ(copy.colors(), m.colors());
}

TEST(Mesh, ModelFileMergesPartsWithTransformsAndColours) {
  const char* text = R"({"parts": [
    {"primitive": "box", "position": [0, 1, 0], "scale": [2, 2, 4], "color": [1, 0, 0, 1]},
    {"primitive": "box", "position": [5, 0, 0], "rotation": [0, 90, 0], "scale": [-1, 1, 3], "color": "#00FF00"},
    {"vertices": [[0, 0, 0], [0, 1, 0], [1, 0, 0]], "indices": [0, 1, 2], "submesh": 1},
    {"primitive": "cone"},
    {"vertices": [[0, 0, 0]], "indices": [0, 0, 7]}
  ]})";
  LogCapture log;
  const auto mesh = Mesh::FromModelText(text, "Models/Test");
  ASSERT_NE(mesh, nullptr);
  ASSERT_TRUE(mesh->IsValid());
  EXPECT_TRUE(log.Contains("Model Models/Test: part 3 skipped: unknown primitive \"cone\""));
  EXPECT_TRUE(log.Contains("Model Models/Test: part 4 skipped"));

  // A box has 24 vertices, four for each of six faces, because corners with different normals
  // cannot be shared. The two rejected parts add none: part 4 has one vertex but uses index 7.
  ASSERT_EQ(mesh->vertexCount(), 24 + 24 + 3);
  // Vertices 0, 24 and 48 are the first of each kept part. The triangle names no colour and so
  // gets white.
  EXPECT_EQ(mesh->colors()[0], Colors::Red);
  EXPECT_EQ(mesh->colors()[24], Colors::Green);
  EXPECT_EQ(mesh->colors()[48], Colors::White);
  // Box 1 spans y 0..2 and z -2..2; box 2, turned a quarter, spans x 3.5..6.5.
  ExpectVec(mesh->bounds().min(), {-1, -0.5f, -2});
  ExpectVec(mesh->bounds().max(), {6.5f, 2, 2});
  // The explicit triangle is its own submesh, after the two boxes.
  ASSERT_EQ(mesh->subMeshCount(), 2);
  // Two boxes of 12 triangles with 3 indices each make 72. Neither box names a submesh, so both
  // land in submesh 0.
  EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 72u);
  EXPECT_EQ(mesh->GetSubMesh(1).indexStart, 72u);
  EXPECT_EQ(mesh->GetSubMesh(1).indexCount, 3u);

  // The mirrored, turned box still faces outward.
  Mesh second;
  // Vertices 24 to 47 belong to the second box.
  second.SetPositions({mesh->positions().begin() + 24, mesh->positions().begin() + 48});
  second.SetNormals({mesh->normals().begin() + 24, mesh->normals().begin() + 48});
  second.SetUvs(std::vector<glm::vec2>(24));
  std::vector<std::uint32_t> tris;
  // Its indices are 36 to 71. They count from the start of the merged mesh, so 24 is taken off to
  // make them fit the copied vertices.
  for (int i = 36; i < 72; ++i) tris.push_back(mesh->indices()[i] - 24);
  second.SetIndices(tris);
  // The centre is the part's own position. Its x scale of -1 mirrors the box, which turns the
  // winding over, so this passes only if the merge turns it back.
  ExpectOutwardFacing(second, {5, 0, 0}, "mirrored box");

  // A file with no usable parts list gives no mesh at all, unlike a single bad part, which is
  // skipped.
  EXPECT_EQ(Mesh::FromModelText("{\"parts\": 3}", "Models/Bad"), nullptr);
  EXPECT_EQ(Mesh::FromModelText("not json", "Models/Bad"), nullptr);
  EXPECT_TRUE(log.Contains("Model Models/Bad"));
}

TEST(MeshFilter, FieldNamesAPrimitiveOrAModelResource) {
  test::TempAssets assets;
  assets.Write("Models/Crate.mesh", R"({"parts": [{"primitive": "box"}]})");
  Runtime rt;
  GameObject* go = GameObject::Create("Crate");
  auto* filter = go->AddComponent<MeshFilter>();

  filter->SetMeshPath("primitive:cylinder");
  EXPECT_EQ(filter->mesh, Mesh::SharedPrimitive("cylinder"));
  // The path has no extension and differs in case from the file written above.
  filter->SetMeshPath("models/crate");
  ASSERT_NE(filter->mesh, nullptr);
  EXPECT_EQ(filter->mesh->vertexCount(), 24);

  LogCapture log;
  filter->SetMeshPath("Models/Gone");
  // A failed lookup clears the mesh set before it; the crate does not linger.
  EXPECT_EQ(filter->mesh, nullptr);
  EXPECT_TRUE(log.Contains("Resource not found: Models/Gone"));
  filter->SetMeshPath("primitive:cone");
  EXPECT_EQ(filter->mesh, nullptr);
  EXPECT_TRUE(log.Contains("unknown primitive \"cone\""));
}

}  // namespace
}  // namespace dm
