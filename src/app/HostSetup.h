#pragma once
// Puts the desktop shell in place for this run: the host behind "recv" (pages, share,
// toasts and the waiting dialog over the game) configured from the system locale and the
// settings, and its start-up messages (name, version, language, nation) queued for the
// bridge, to arrive at the start of the first frame.

namespace dm {
class DesktopHost;
}

namespace dm::app {

DesktopHost* InstallDesktopHost();

}  // namespace dm::app
