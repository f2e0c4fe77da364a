#pragma once
// Registers the UI's component types by name (for prefab and view template files):
// RectTransform, Canvas, CanvasGroup, Image, RawImage, Text, Button, Toggle, ToggleGroup,
// GridLayoutGroup.
namespace dm {

void RegisterUIComponents();

}  // namespace dm
