/*
 * Draws a string as textured quads in three cached stages: settings and text give a layout, the
 * layout gives a bitmap and its texture, and the bitmap's regions give the quads. PopulateMesh
 * drives the stages in that order and each reruns only when its input has changed. Layout and
 * bitmap are in pixels, so results are divided by pixelsPerUnit to return to canvas units.
 */
#include "engine/ui/Text.h"

#include <cmath>

#include "engine/json/FieldVisitor.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFields.h"
#include "engine/ui/text/FontLibrary.h"

namespace dm {

void Text::SetFontPath(const std::string& path) {
  fontPath_ = path;
  font_ = path.empty() ? nullptr : Resources::Load<Font>(path);
}

// Gathers what the layout depends on besides the string into one comparable value. Anything new
// that affects the picture has to go in here, or layout() will keep a stale result. Colour is left
// out on purpose, as it is applied to the vertices.
TextSettings Text::CurrentSettings(float pixelsPerUnit) {
  TextSettings s;
  s.fontSize = fontSize;
  s.bold = fontStyle == FontStyle::Bold;
  s.alignment = alignment;
  s.lineSpacing = lineSpacing;
  s.horizontalOverflow = horizontalOverflow;
  s.verticalOverflow = verticalOverflow;
  s.richText = supportRichText;
  s.bestFit = resizeTextForBestFit;
  s.minSize = resizeTextMinSize;
  s.maxSize = resizeTextMaxSize;
  s.han = FontLibrary::Get().hanPreference();
  HanVariant own = s.han;
  // An unrecognised language keeps the game-wide preference.
  if (!language.empty() && HanVariantForLanguage(language, own)) s.han = own;
  s.font = font_;
  s.pixelsPerUnit = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  s.extents = rectTransform()->size();
  return s;
}

const TextLayout& Text::layout(float pixelsPerUnit) {
  const TextSettings s = CurrentSettings(pixelsPerUnit);
  if (!hasLayout_ || !(s == laidSettings_) || text != laidText_) {
    layout_ = LayoutText(text, s);
    laidSettings_ = s;
    laidText_ = text;
    hasLayout_ = true;
    // The old bitmap no longer matches the layout; EnsureBitmap renders again when the label is
    // next drawn.
    bitmapCurrent_ = false;
  }
  return layout_;
}

// Measured at one pixel per unit, so the pixel width is already in canvas units, and outside the
// cache, so the drawn layout stays valid.
float Text::preferredWidth() {
  TextSettings s = CurrentSettings(1.0f);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.bestFit = false;
  return static_cast<float>(LayoutText(text, s).blockWidth);
}

// Tags are measured as plain characters. A block 60 pixels wide at a scale of 1.5 gives 40 canvas
// units.
float Text::WidthOf(std::string_view part) {
  TextSettings s = CurrentSettings(lastPixelsPerUnit_);
  s.horizontalOverflow = HorizontalWrapMode::Overflow;
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.bestFit = false;
  s.richText = false;
  return static_cast<float>(LayoutText(part, s).blockWidth) / s.pixelsPerUnit;
}

// Wrapping stays as the label has it, so the height depends on the rectangle's present width.
float Text::preferredHeight() {
  TextSettings s = CurrentSettings(1.0f);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  s.bestFit = false;
  return static_cast<float>(LayoutText(text, s).blockHeight);
}

// Works from layout_ and laidSettings_, so layout() must have run first. An empty bitmap leaves
// the earlier texture as it is, and PopulateMesh then adds no quads.
void Text::EnsureBitmap() {
  if (bitmapCurrent_) return;
  bitmap_ = RasterizeText(layout_, laidSettings_);
  bitmapCurrent_ = true;
  ++renderCount_;
  if (bitmap_.width <= 0 || bitmap_.height <= 0) return;
  if (texture_ == nullptr) {
    texture_ = Texture::FromPixels(bitmap_.width, bitmap_.height, bitmap_.rgba);
    texture_->SetName("text:" + gameObject()->name());
  } else {
    texture_->SetPixels(bitmap_.width, bitmap_.height, bitmap_.rgba);
  }
}

std::shared_ptr<Texture> Text::mainTexture() { return texture_; }

void Text::PopulateMesh(UIMesh& mesh, float pixelsPerUnit) {
  const float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 1.0f;
  lastPixelsPerUnit_ = ppu;
  layout(ppu);
  EnsureBitmap();
  if (bitmap_.width <= 0 || bitmap_.height <= 0 || !bitmap_.drewAnything) return;

  const Rect r = rectTransform()->rect();
  const float blockW = static_cast<float>(layout_.blockWidth) / ppu;
  const float blockH = static_cast<float>(layout_.blockHeight) / ppu;
  const float blockLeft = r.x + (r.width - blockW) * AnchorAcross(alignment);
  // Canvas y grows upward, so the block hangs down from the rectangle's top edge. For a rectangle
  // from -50 to 50, a block 20 high and a factor of 0.5, the block's top is 50 - 80 * 0.5 = 10.
  const float blockTop = r.y + r.height - (r.height - blockH) * AnchorDown(alignment);
  // The block starts blockLeft and blockTop pixels inside the bitmap, so the bitmap's own corner
  // lies that far outside the block.
  const float left = blockLeft - static_cast<float>(bitmap_.blockLeft) / ppu;
  const float top = blockTop + static_cast<float>(bitmap_.blockTop) / ppu;
  const float w = static_cast<float>(bitmap_.width);
  const float h = static_cast<float>(bitmap_.height);

  const Color base = DrawColor();
  for (const TextBitmap::Region& region : bitmap_.regions) {
    Color c = base;
    // Index 0 means the label's own colour and index n means entry n - 1; an index past the list
    // also falls back to the label's colour.
    if (region.colorIndex > 0 && region.colorIndex <= static_cast<int>(layout_.colors.size())) {
      // A tag's colour replaces the label's; fades and tints still apply on top.
      const Color& tag = layout_.colors[static_cast<std::size_t>(region.colorIndex - 1)];
      c = Color(tag.r * tint().r, tag.g * tint().g, tag.b * tint().b, tag.a * base.a);
    }
    const Rect area{left + region.x / ppu, top - (region.y + region.height) / ppu, region.width / ppu,
                    region.height / ppu};
    // Regions count y down from the top of the bitmap while v grows upward. In a bitmap 64 high, a
    // region at y 16 and 16 high gets v = 1 - 32 / 64 = 0.5 and a height of 0.25.
    const Rect uv{region.x / w, 1.0f - (region.y + region.height) / h, region.width / w, region.height / h};
    mesh.AddQuad(area, uv, c);
  }
}

void Text::Fields(FieldVisitor& visitor) {
  Graphic::Fields(visitor);
  visitor.Field("text", text);
  std::string path = fontPath_;
  visitor.Field("font", path);
  // The font is loaded again only if the path read differs from the current one.
  if (visitor.IsReading() && path != fontPath_) SetFontPath(path);
  visitor.Field("fontSize", fontSize);
  EnumField(visitor, "fontStyle", fontStyle, {"Normal", "Bold"});
  EnumField(visitor, "alignment", alignment,
            {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter", "MiddleRight", "LowerLeft",
             "LowerCenter", "LowerRight"});
  visitor.Field("lineSpacing", lineSpacing);
  visitor.Field("supportRichText", supportRichText);
  EnumField(visitor, "horizontalOverflow", horizontalOverflow, {"Wrap", "Overflow"});
  EnumField(visitor, "verticalOverflow", verticalOverflow, {"Truncate", "Overflow"});
  visitor.Field("resizeTextForBestFit", resizeTextForBestFit);
  visitor.Field("resizeTextMinSize", resizeTextMinSize);
  visitor.Field("resizeTextMaxSize", resizeTextMaxSize);
  visitor.Field("language", language);
}

}  // namespace dm
