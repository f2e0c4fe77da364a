/*
 * Turns the laid-out UI into batches of triangles and draws them into the window's framebuffer.
 * Each DrawAll collects the layers, makes sure the GL objects exist for the current context, then
 * moves the widgets' vertices to world space on the CPU and gathers them in shared arrays. A batch
 * is sent when the texture or the greyscale flag changes and at the end of each layer, which keeps
 * the draw order intact. The GL objects live in GlState and are rebuilt when the device's
 * generation changes.
 */
#include "engine/ui/UIRenderSystem.h"

#include <cmath>
#include <vector>

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIMesh.h"
#include "engine/ui/UITree.h"

namespace dm {
namespace {

// A graphic whose every vertex is fully transparent (an invisible drag surface, a faded-out
// panel) changes no pixel: it is not drawn, though it still takes pointer events.
bool Invisible(const UIMesh& mesh, float groupAlpha) {
  // A vertex alpha of 0.01 under a group alpha of 0.1 gives 0.001, below 1/512 (about 0.00195), so
  // it counts as invisible. One vertex at or above the limit is enough to draw the whole mesh.
  constexpr float kNoAlpha = 1.0f / 512.0f;  // below half a step of an 8-bit channel
  for (const UIVertex& v : mesh.vertices) {
    if (v.color.a * groupAlpha >= kNoAlpha) return false;
  }
  return true;
}


constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uMatrix;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uMatrix * vec4(aPosition, 1.0);
}
)";

// The tint is multiplied in before the grey conversion, so a coloured tint turns grey too. The
// weights add up to 1, which keeps white white, and alpha is untouched.
constexpr const char* kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uGreyscale;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUv) * vColor;
  if (uGreyscale != 0) {
    float l = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    c.rgb = vec3(l);
  }
  fragColor = c;
}
)";

// Tightly packed: nine floats, 36 bytes. EnsureGl describes this layout to GL by offsetof, so a
// change here needs matching attribute calls and shader inputs.
struct UiGpuVertex {
  float x, y, z;
  float u, v;
  float r, g, b, a;
};

// Window pixels (origin bottom-left) to clip space; depth is flattened.
glm::mat4 OverlayMatrix(float width, float height) {
  // At a width of 1920, x = 0 maps to -1, 960 to 0 and 1920 to 1.
  glm::mat4 m(1.0f);
  m[0][0] = 2.0f / width;
  m[1][1] = 2.0f / height;
  m[2][2] = 0.0f;
  m[3][0] = -1.0f;
  m[3][1] = -1.0f;
  return m;
}

}  // namespace

struct UIRenderSystem::GlState {
  std::unique_ptr<Shader> shader;
  unsigned vao = 0;
  unsigned vbo = 0;
  unsigned ebo = 0;
  std::uint64_t generation = 0;
  int matrixLocation = -1;
  int textureLocation = -1;
  int greyscaleLocation = -1;
  bool failed = false;

  // Object names mean something only in the context that made them. After a context change the
  // same numbers may belong to other objects, so they are dropped without deleting.
  ~GlState() {
    if (GraphicsDevice::IsCurrent(generation)) {
      if (ebo != 0) glDeleteBuffers(1, &ebo);
      if (vbo != 0) glDeleteBuffers(1, &vbo);
      if (vao != 0) glDeleteVertexArrays(1, &vao);
    }
  }
};

// Defined here because the unique_ptr member needs GlState to be a complete type.
UIRenderSystem::UIRenderSystem() = default;
UIRenderSystem::~UIRenderSystem() = default;

UIRenderSystem* UIRenderSystem::Get() {
  Runtime& rt = Runtime::Get();
  if (auto* existing = rt.GetSystem<UIRenderSystem>()) return existing;
  RenderSystem::Get();  // the scene first, the UI over it
  return rt.AddSystem<UIRenderSystem>();
}

void UIRenderSystem::Render() { DrawAll(); }

// Reuses the objects while their generation is current. A failed shader is remembered, so it is
// not compiled again each frame; a new generation gets a fresh attempt.
bool UIRenderSystem::EnsureGl() {
  if (gl_ != nullptr && GraphicsDevice::IsCurrent(gl_->generation) && !gl_->failed) return true;
  if (gl_ != nullptr && gl_->failed && GraphicsDevice::IsCurrent(gl_->generation)) return false;
  gl_ = std::make_unique<GlState>();
  gl_->generation = GraphicsDevice::generation();
  gl_->shader = Shader::Create("ui", kVertexShader, kFragmentShader);
  if (gl_->shader == nullptr) {
    gl_->failed = true;
    return false;
  }
  gl_->matrixLocation = gl_->shader->Location("uMatrix");
  gl_->textureLocation = gl_->shader->Location("uTexture");
  gl_->greyscaleLocation = gl_->shader->Location("uGreyscale");
  glGenVertexArrays(1, &gl_->vao);
  glGenBuffers(1, &gl_->vbo);
  glGenBuffers(1, &gl_->ebo);
  // The vertex array must be bound first: it records the element buffer binding and the attribute
  // pointers, and each pointer takes the array buffer bound at that moment.
  glBindVertexArray(gl_->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->ebo);
  const auto stride = static_cast<GLsizei>(sizeof(UiGpuVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiGpuVertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiGpuVertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiGpuVertex, r)));
  glBindVertexArray(0);
  return GraphicsDevice::CheckErrors("UIRenderSystem setup");
}

void UIRenderSystem::DrawAll() {
  // Reset before the early returns, so a frame that draws nothing reports zero.
  lastDrawCalls_ = 0;
  lastTriangles_ = 0;
  if (!GraphicsDevice::IsAvailable()) return;
  const std::vector<UILayer> layers = UITree::PrepareAndCollect();
  if (layers.empty() || !EnsureGl()) return;

  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(GraphicsDevice::drawableX(), GraphicsDevice::drawableY(), GraphicsDevice::drawableWidth(),
             GraphicsDevice::drawableHeight());
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one so that coverage adds up: 0.5 over 0.5 gives 0.75,
  // where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl_->shader->Use();
  Shader::Set(gl_->textureLocation, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(gl_->vao);
  glBindBuffer(GL_ARRAY_BUFFER, gl_->vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl_->ebo);

  std::vector<UiGpuVertex> vertices;
  std::vector<std::uint32_t> indices;
  unsigned batchTexture = 0;
  bool batchGrey = false;
  // Sends the pending triangles with the current batch state. With nothing pending it does
  // nothing, so the first widget's texture change costs no draw call.
  auto flush = [&] {
    if (indices.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batchTexture);
    Shader::Set(gl_->greyscaleLocation, batchGrey ? 1 : 0);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiGpuVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices.size()), GL_UNSIGNED_INT, nullptr);
    ++lastDrawCalls_;
    lastTriangles_ += static_cast<int>(indices.size() / 3);
    vertices.clear();
    indices.clear();
  };

  // At least 1, because OverlayMatrix divides by both.
  const float screenW = static_cast<float>(std::max(1, Screen::width()));
  const float screenH = static_cast<float>(std::max(1, Screen::height()));
  UIMesh mesh;
  for (const UILayer& layer : layers) {
    glm::mat4 matrix = OverlayMatrix(screenW, screenH);
    if (layer.renderMode == RenderMode::WorldSpace) {
      const Camera* camera = Camera::main();
      if (camera == nullptr) continue;
      matrix = camera->viewProjectionMatrix();
    }
    // The matrix is shared by the whole layer, so the flush that ends the layer must come before
    // the next one is set.
    Shader::Set(gl_->matrixLocation, matrix);
    for (const UIDrawItem& item : layer.items) {
      Graphic* g = item.graphic;
      mesh.Clear();
      g->PopulateMesh(mesh, layer.pixelsPerUnit);
      if (mesh.empty() || Invisible(mesh, item.groupAlpha)) continue;
      std::shared_ptr<Texture> texture = g->mainTexture();
      // White times the vertex colour leaves the plain colour.
      if (texture == nullptr) texture = Texture::White();
      const unsigned glId = texture->GetGlId();
      if (glId == 0) continue;
      if (glId != batchTexture || g->greyscale() != batchGrey) {
        // Flush before changing the batch state, or the pending triangles would be drawn with the
        // new texture.
        flush();
        batchTexture = glId;
        batchGrey = g->greyscale();
      }
      const glm::mat4& toWorld = g->transform()->localToWorldMatrix();
      // One offset, taken from the first vertex, moves the whole mesh, so its size and shape stay
      // the same: 10.3 rounds to 10, and a vertex at 50.8 goes to 50.5. Rotated widgets are left
      // alone.
      glm::vec2 snap(0.0f);
      if (g->snapToPixels() && layer.renderMode == RenderMode::ScreenSpaceOverlay &&
          std::fabs(toWorld[0][1]) < 1e-5f && std::fabs(toWorld[1][0]) < 1e-5f) {
        const glm::vec4 first = toWorld * glm::vec4(mesh.vertices.front().position, 1.0f);
        snap = glm::vec2(std::round(first.x) - first.x, std::round(first.y) - first.y);
      }
      // Mesh indices count from the widget's own first vertex. With 4 vertices already in the
      // batch, index 2 becomes 6.
      const auto base = static_cast<std::uint32_t>(vertices.size());
      for (const UIVertex& v : mesh.vertices) {
        const glm::vec4 w = toWorld * glm::vec4(v.position, 1.0f);
        // Group alpha goes into the vertices, so widgets under different groups can share a batch.
        vertices.push_back(UiGpuVertex{w.x + snap.x, w.y + snap.y, w.z, v.uv.x, v.uv.y, v.color.r, v.color.g,
                                     v.color.b, v.color.a * item.groupAlpha});
      }
      for (std::uint32_t index : mesh.indices) indices.push_back(base + index);
    }
    flush();
  }
  glBindVertexArray(0);
  glBindTexture(GL_TEXTURE_2D, 0);
  // Depth writes go back on because the mask also applies to clearing the depth buffer.
  glDepthMask(GL_TRUE);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  GraphicsDevice::CheckErrors("UIRenderSystem");
}

}  // namespace dm
