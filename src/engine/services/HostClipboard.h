#pragma once
// The system clipboard, for a share. The desktop build puts the text there through SDL;
// without a video back end (headless runs, tests) it is kept in memory only, so a share
// can still be checked.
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
