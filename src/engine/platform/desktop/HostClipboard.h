#pragma once
// The desktop's clipboard (through SDL). Without a video back end (headless runs, tests)
// the text is kept in memory only, so a share can still be checked.
#include <string>

namespace dm {

class HostClipboard {
 public:
  // True when the system clipboard took the text.
  static bool SetText(const std::string& text);
  // The last text handed to SetText in this run ("" when none).
  static const std::string& lastText();
};

}  // namespace dm
