/*
 * Builds the triangles for a sprite or a plain coloured rectangle. PopulateMesh takes the
 * rectangle from DrawArea and the colour from DrawColor, then adds one quad, a nine-part grid or a
 * partial fill according to the type. Positions and texture coordinates are cut by matching
 * fractions, so a fill crops the picture instead of squeezing it. The sprite and its path are kept
 * together, and the fill amount stays within 0 to 1 because writes go through SetFillAmount.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/json/FieldVisitor.h"
#include "engine/math/MathUtil.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIFields.h"

namespace dm {
namespace {

// The point where a ray from the centre of the square [-1, 1]^2 at `degrees` leaves it.
glm::vec2 SquareEdgePoint(float degrees) {
  // Dividing by the larger component puts that one at 1 or -1, which is on the edge. At 30
  // degrees, (0.866, 0.5) becomes (1, 0.577).
  const glm::vec2 d(std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad));
  return d / std::max(std::fabs(d.x), std::fabs(d.y));
}

UIVertex MapVertex(const glm::vec2& unit, const Rect& area, const Rect& uv, const Color& color) {
  // Moves the square [-1, 1] to [0, 1], then uses the same fraction for position and texture, so
  // (0, 0) lands in the middle of both.
  const glm::vec2 t = (unit + glm::vec2(1.0f)) * 0.5f;
  return UIVertex{glm::vec3(area.x + t.x * area.width, area.y + t.y * area.height, 0.0f),
                  glm::vec2(uv.x + t.x * uv.width, uv.y + t.y * uv.height), color};
}

}  // namespace

void Image::SetSprite(std::shared_ptr<Sprite> sprite) {
  sprite_ = std::move(sprite);
  spritePath_ = sprite_ != nullptr ? sprite_->resourcePath() : "";
}

void Image::SetSpritePath(const std::string& path) {
  SetSprite(ResolveSprite(path));
  // Restores the requested path, which SetSprite replaced with the sprite's own or with nothing if
  // it failed to load.
  spritePath_ = path;
}

void Image::SetFillAmount(float amount) { fillAmount_ = Clamp01(amount); }

std::shared_ptr<Texture> Image::mainTexture() { return sprite_ != nullptr ? sprite_->texture() : nullptr; }

Rect Image::DrawArea() {
  RectTransform* rt = rectTransform();
  Rect area = rt->rect();
  // Sliced images stretch by their borders, so the aspect setting does not apply to them.
  if (!preserveAspect || sprite_ == nullptr || type == ImageType::Sliced) return area;
  const Rect& s = sprite_->rect();
  // Empty sizes would divide by zero in the ratios below.
  if (s.width <= 0.0f || s.height <= 0.0f || area.width <= 0.0f || area.height <= 0.0f) return area;
  const float spriteRatio = s.width / s.height;
  const float rectRatio = area.width / area.height;
  const glm::vec2 pivot = rt->pivot();
  // Shrinks the long side, keeping the pivot where it is.
  if (spriteRatio > rectRatio) {
    const float h = area.width / spriteRatio;
    area.y += (area.height - h) * pivot.y;
    area.height = h;
  } else {
    // A square sprite in a 200 x 100 rectangle gets w = 100; with pivot.x at 0.5 the area moves
    // right by 50 and stays centred.
    const float w = area.height * spriteRatio;
    area.x += (area.width - w) * pivot.x;
    area.width = w;
  }
  return area;
}

void Image::PopulateMesh(UIMesh& mesh, float) {
  const Rect area = DrawArea();
  const Color c = DrawColor();
  switch (type) {
    case ImageType::Sliced:
      // A sliced image with no sprite or no border falls through to the plain quad at the end.
      if (sprite_ != nullptr && sprite_->hasBorder()) {
        AddSliced(mesh, area, c);
        return;
      }
      break;
    case ImageType::Filled:
      AddFilled(mesh, area, c);
      return;
    case ImageType::Simple:
      break;
  }
  mesh.AddQuad(area, sprite_ != nullptr ? sprite_->uvRect() : Rect{0, 0, 1, 1}, c);
}

void Image::AddSliced(UIMesh& mesh, const Rect& area, const Color& color) const {
  const Rect uv = sprite_->uvRect();
  const Rect& px = sprite_->rect();
  const glm::vec4 b = sprite_->border();  // left, bottom, right, top in pixels
  // Borders shrink together when the rectangle is smaller than they are.
  const float sx = (b.x + b.z) > area.width && (b.x + b.z) > 0.0f ? area.width / (b.x + b.z) : 1.0f;
  // Each axis has its own scale: borders of 20 + 20 in a height of 20 shrink to half, while the
  // width may keep them at full size.
  const float sy = (b.y + b.w) > area.height && (b.y + b.w) > 0.0f ? area.height / (b.y + b.w) : 1.0f;
  // Four edges per axis bound three columns and three rows; cell i lies between edges i and i + 1.
  const float xs[4] = {area.x, area.x + b.x * sx, area.x + area.width - b.z * sx, area.x + area.width};
  const float ys[4] = {area.y, area.y + b.y * sy, area.y + area.height - b.w * sy, area.y + area.height};
  // Texture cuts use the unscaled border, so a shrunken border still shows its whole picture, only
  // smaller.
  const float us[4] = {uv.x, uv.x + uv.width * (b.x / px.width), uv.x + uv.width * (1.0f - b.z / px.width),
                       uv.x + uv.width};
  const float vs[4] = {uv.y, uv.y + uv.height * (b.y / px.height), uv.y + uv.height * (1.0f - b.w / px.height),
                       uv.y + uv.height};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // The middle cell is the only one that can be left out, which leaves a frame.
      if (row == 1 && col == 1 && !fillCenter) continue;
      mesh.AddQuad(Rect{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]},
                   Rect{us[col], vs[row], us[col + 1] - us[col], vs[row + 1] - vs[row]}, color);
    }
  }
}

void Image::AddFilled(UIMesh& mesh, const Rect& area, const Color& color) const {
  const Rect uv = sprite_ != nullptr ? sprite_->uvRect() : Rect{0, 0, 1, 1};
  const float f = fillAmount_;
  if (f <= 0.0f) return;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect a = area;
    Rect t = uv;
    // From the far side the start moves in before the size is cut. Width 200 at a fill of 0.25
    // starts at 150 and is 50 wide.
    const bool fromFarSide = fillOrigin == 1;  // right, or top
    if (fillMethod == FillMethod::Horizontal) {
      if (fromFarSide) {
        a.x += a.width * (1.0f - f);
        t.x += t.width * (1.0f - f);
      }
      a.width *= f;
      t.width *= f;
    } else {
      if (fromFarSide) {
        a.y += a.height * (1.0f - f);
        t.y += t.height * (1.0f - f);
      }
      a.height *= f;
      t.height *= f;
    }
    mesh.AddQuad(a, t, color);
    return;
  }
  // A full circle is just the rectangle, so one quad replaces the fan.
  if (f >= 1.0f) {
    mesh.AddQuad(area, uv, color);
    return;
  }
  // Radial: a fan from the centre, from the origin's side through the corners it passes.
  static constexpr float kOriginDegrees[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
  // Origins 0 to 3 are bottom, right, top and left; the clamp keeps other values inside the table.
  const float start = kOriginDegrees[std::clamp(fillOrigin, 0, 3)];
  const float sweep = f * 360.0f;
  const float dir = fillClockwise ? -1.0f : 1.0f;
  // Angles grow counter-clockwise, so a clockwise fill ends at a smaller angle than it starts.
  const float end = start + dir * sweep;
  std::vector<UIVertex> fan;
  fan.push_back(MapVertex(glm::vec2(0.0f), area, uv, color));
  fan.push_back(MapVertex(SquareEdgePoint(start), area, uv, color));
  // Corners lie at 45 + 90k degrees; visit those strictly between start and end.
  float corner = fillClockwise ? std::ceil((start - 45.0f) / 90.0f) * 90.0f + 45.0f - 90.0f
                               : std::floor((start - 45.0f) / 90.0f) * 90.0f + 45.0f + 90.0f;
  // The strict comparison leaves out a corner that coincides with the end, which is added
  // separately. A clockwise half fill from the top runs from 90 to -90 and passes corners 45 and
  // -45, so the fan has five points: the centre, the start, two corners and the end.
  while (fillClockwise ? corner > end : corner < end) {
    fan.push_back(MapVertex(SquareEdgePoint(corner), area, uv, color));
    corner += dir * 90.0f;
  }
  fan.push_back(MapVertex(SquareEdgePoint(end), area, uv, color));
  mesh.AddFan(fan);
}

void Image::SetNativeSize() {
  if (sprite_ == nullptr) return;
  RectTransform* rt = rectTransform();
  // Both anchors must meet at one point for sizeDelta to be the size itself; otherwise it would be
  // added to the stretch between them.
  rt->SetAnchorMax(rt->anchorMin());
  rt->SetSizeDelta(glm::vec2(sprite_->rect().width, sprite_->rect().height));
}

void Image::Fields(FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  // A sprite assigned in code may carry no path, so a reference is asked for instead.
  std::string path = spritePath_.empty() && sprite_ != nullptr ? SpriteReference(sprite_) : spritePath_;
  visitor.Field("sprite", path);
  // Loads the sprite only when the path read differs from the one held.
  if (visitor.IsReading() && path != spritePath_) SetSpritePath(path);
  // "type" names the component in template files, so the field has a longer name.
  EnumField(visitor, "imageType", type, {"Simple", "Sliced", "Filled"});
  EnumField(visitor, "fillMethod", fillMethod, {"Horizontal", "Vertical", "Radial360"});
  visitor.Field("fillOrigin", fillOrigin);
  visitor.Field("fillClockwise", fillClockwise);
  // Goes through a local so that a value read from data is clamped by SetFillAmount; when writing,
  // it sets the same amount back.
  float amount = fillAmount_;
  visitor.Field("fillAmount", amount);
  SetFillAmount(amount);
  visitor.Field("preserveAspect", preserveAspect);
  visitor.Field("fillCenter", fillCenter);
}

}  // namespace dm
