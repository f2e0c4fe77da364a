#pragma once
// The system clipboard: a share puts text there, a text field pastes from it. The desktop
// build uses SDL's; without a video back end (headless runs, tests) the text is kept in
// memory only, so a share and a paste can still be checked.
#include <string>

namespace dm {

class HostClipboard {
 public:
  // True when the system clipboard took the text.
  static bool SetText(const std::string& text);
  // The last text handed to SetText in this run ("" when none).
  static const std::string& lastText();
  // What a paste takes: the system clipboard's text, or without a window the last text
  // handed to SetText ("" when none).
  static std::string GetText();
};

}  // namespace dm
