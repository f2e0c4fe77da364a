#pragma once
// Base of every drawn widget (Image, RawImage, Text): a colour, whether pointers hit it,
// an optional material, and the triangles it draws in its rectangle.
//
// `color` is the widget's own colour (what fades and colour tweens change); `tint` is a
// second multiplier that buttons and toggles drive (pressed, disabled, checkmark shown),
// so their looks never overwrite the colour the game set. Canvas groups multiply alpha on
// top of both.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/UIMesh.h"

namespace dm {

class Canvas;
class Material;
class RectTransform;
class Texture;

class Graphic : public Component {
 public:
  Color color = Colors::White;
  bool raycastTarget = true;

  RectTransform* rectTransform();
  Canvas* canvas() const;

  const Color& tint() const { return tint_; }
  void SetTint(const Color& tint) { tint_ = tint; }

  const std::shared_ptr<Material>& material() const { return material_; }
  // Loads by resource path (".mat"); "" for none.
  void SetMaterial(std::shared_ptr<Material> material);
  void SetMaterialPath(const std::string& path);
  // Drawn in shades of grey (a material whose name or path says "GrayScale"/"Greyscale").
  bool greyscale() const { return greyscale_; }

  // The picture the triangles sample; the white texture when null.
  virtual std::shared_ptr<Texture> mainTexture() { return nullptr; }
  // Fills `mesh` with this widget's triangles in local space, colour multiplied in.
  // `pixelsPerUnit` is the canvas scale (for crisp text).
  virtual void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) = 0;
  // Sizes the rectangle to the picture's pixels (Image, RawImage); nothing by default.
  virtual void SetNativeSize() {}
  // Drawn with its corner on a whole pixel when unrotated (text stays sharp).
  virtual bool snapToPixels() const { return false; }

  void Awake() override;
  void OnDestroy() override;
  void Fields(FieldVisitor& visitor) override;

 protected:
  Color DrawColor() const { return color * tint_; }

 private:
  Ref<RectTransform> rect_;
  Ref<RectTransform> registeredIn_;
  Color tint_ = Colors::White;
  std::shared_ptr<Material> material_;
  std::string materialPath_;
  bool greyscale_ = false;
};

// True for the material that draws widgets in grey ("Materials/GrayScale").
bool IsGreyscaleMaterial(const Material& material);

}  // namespace dm
