#pragma once
// A sprite drawn in the widget's rectangle: whole (simple), nine-sliced by the sprite's
// border, or filled part-way (a bar growing from one side, or a clock hand sweep).
// Without a sprite it is a plain rectangle of its colour.
#include <memory>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace dm {

class Sprite;

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };
// fillOrigin values per method.
enum class OriginHorizontal { Left = 0, Right = 1 };
enum class OriginVertical { Bottom = 0, Top = 1 };
enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

class Image : public Graphic {
  DM_COMPONENT(Image)

 public:
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  bool fillCenter = true;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void SetSprite(std::shared_ptr<Sprite> sprite);
  // Loads the sprite resource (null and a log line when missing); "" clears it.
  void SetSpritePath(const std::string& path);

  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);

  std::shared_ptr<Texture> mainTexture() override;
  void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) override;
  void SetNativeSize() override;
  void Fields(FieldVisitor& visitor) override;

 private:
  Rect DrawArea();
  void AddSliced(UIMesh& mesh, const Rect& area, const Color& color) const;
  void AddFilled(UIMesh& mesh, const Rect& area, const Color& color) const;

  std::shared_ptr<Sprite> sprite_;
  std::string spritePath_;
  float fillAmount_ = 1.0f;
};

}  // namespace dm
