#pragma once
// A label: a string drawn in the widget's rectangle with the game's fonts for every
// script, aligned to one of nine anchors, wrapped or overflowing, optionally shrunk to fit
// (best fit), with <color=#RRGGBB(AA)> markup.
//
// The text is laid out and rendered to a texture only when something that changes the
// picture changes (text, size, style, rectangle, canvas scale); colour and fades change
// only vertex colours. Without a GL context the label still lays itself out, so its
// preferred size is known.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/text/TextLayout.h"

namespace dm {

class Font;

enum class FontStyle { Normal, Bold };

class Text : public Graphic {
  DM_COMPONENT(Text)

 public:
  std::string text;
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1.0f;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  // "ja", "ko", "zh_CN", "zh_TW" choose how Han characters look; "" follows the game's
  // language (FontLibrary::hanPreference).
  std::string language;

  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFontPath(const std::string& path);

  // The size the text wants without wrapping, in canvas units.
  float preferredWidth();
  float preferredHeight();
  // The width `part` would take on one line with this label's font and size, in canvas
  // units at the scale the label was last drawn with (a text field's caret is placed by it).
  float WidthOf(std::string_view part);
  // The layout at the label's current settings, at the scale it was last drawn with (one
  // pixel per unit until drawn).
  const TextLayout& layout() { return layout(lastPixelsPerUnit_); }
  const TextLayout& layout(float pixelsPerUnit);
  // The font size used after best fit.
  int fontSizeUsed() { return layout().fontSize; }
  // How many times the text was rendered to its texture (it should only be when it changed).
  int renderCount() const { return renderCount_; }

  std::shared_ptr<Texture> mainTexture() override;
  void PopulateMesh(UIMesh& mesh, float pixelsPerUnit) override;
  bool snapToPixels() const override { return true; }
  void Fields(FieldVisitor& visitor) override;

 private:
  TextSettings CurrentSettings(float pixelsPerUnit);
  void EnsureBitmap();

  std::shared_ptr<Font> font_;
  std::string fontPath_;

  std::string laidText_;
  TextSettings laidSettings_;
  TextLayout layout_;
  bool hasLayout_ = false;

  TextBitmap bitmap_;
  std::shared_ptr<Texture> texture_;
  bool bitmapCurrent_ = false;
  int renderCount_ = 0;
  float lastPixelsPerUnit_ = 1.0f;
};

}  // namespace dm
