#pragma once
// Small builders and pixel probes shared by the render tests.
#include <cstdint>
#include <memory>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Mesh.h"
#include "engine/resources/MeshFilter.h"

namespace dm::test {

// An object with a MeshFilter (a shared primitive, or `mesh`) and a MeshRenderer.
inline MeshRenderer* AddMeshObject(const std::string& name, const std::string& primitive, const glm::vec3& position,
                                   std::shared_ptr<Material> material, const glm::vec3& scale = glm::vec3(1.0f)) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  go->transform()->SetLocalScale(scale);
  go->AddComponent<MeshFilter>()->mesh = Mesh::SharedPrimitive(primitive);
  MeshRenderer* renderer = go->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(std::move(material));
  return renderer;
}

inline MeshRenderer* AddBox(const std::string& name, const glm::vec3& position, const Color& color,
                            const glm::vec3& scale = glm::vec3(1.0f), ShaderKind kind = ShaderKind::Lit) {
  return AddMeshObject(name, "box", position, Material::Create(kind, color), scale);
}

// A camera at `position` looking along +z (or at `lookAt`), clearing to a solid colour.
inline Camera* AddCamera(const std::string& name, const glm::vec3& position, const Color& background,
                         const glm::vec3* lookAt = nullptr) {
  GameObject* go = GameObject::Create(name);
  go->transform()->SetPosition(position);
  if (lookAt != nullptr) go->transform()->LookAt(*lookAt);
  Camera* camera = go->AddComponent<Camera>();
  camera->clearFlags = CameraClearFlags::SolidColor;
  camera->backgroundColor = background;
  return camera;
}

struct Rgba {
  int r = 0, g = 0, b = 0, a = 0;
};

// x from the left, y from the TOP (image rows), as the image stores them.
inline Rgba PixelAt(const ImageData& image, int x, int y) {
  const std::uint8_t* p = &image.rgba[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return Rgba{p[0], p[1], p[2], p[3]};
}
inline Rgba CenterPixel(const ImageData& image) { return PixelAt(image, image.width / 2, image.height / 2); }

inline bool IsReddish(const Rgba& p) { return p.r > 90 && p.r > 2 * p.g && p.r > 2 * p.b; }
inline bool IsNear(const Rgba& p, int r, int g, int b, int tolerance = 6) {
  auto close = [tolerance](int a, int e) { return a >= e - tolerance && a <= e + tolerance; };
  return close(p.r, r) && close(p.g, g) && close(p.b, b);
}

}  // namespace dm::test
