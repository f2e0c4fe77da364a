/*
 * Keeps the last text set in a process-wide copy and passes it to SDL's clipboard when the video
 * subsystem is up; otherwise reads are answered from that copy.
 */
#include "engine/services/HostClipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace dm {
namespace {

// Built on first use, so even a call during static initialisation finds it constructed.
std::string& Last() {
  static std::string text;
  return text;
}

}  // namespace

bool HostClipboard::SetText(const std::string& text) {
  Last() = text;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    Log::Info("Clipboard: no window; the text is kept in memory only");
    return false;
  }
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    Log::Warning(std::string("Clipboard: ") + SDL_GetError());
    return false;
  }
  return true;
}

const std::string& HostClipboard::lastText() { return Last(); }

std::string HostClipboard::GetText() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return Last();
  char* text = SDL_GetClipboardText();  // "" (never null in practice) when it holds no text
  if (text == nullptr) return "";
  std::string copy(text);
  SDL_free(text);
  return copy;
}

}  // namespace dm
