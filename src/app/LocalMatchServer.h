#pragma once
// The match server a game hosts for itself when no other answers on this machine: it runs
// on its own thread inside the game's process until the game ends, so a second copy of the
// game on the machine (or on the LAN) can race this one.
#include <cstdint>
#include <string>

namespace dm::app {

// Starts it on `port`; false (and why) when it cannot, for example because another copy
// of the game holds the port.
bool StartLocalMatchServer(std::uint16_t port, std::string* error);
// Closes its rooms and stops it (also done when the program ends).
void StopLocalMatchServer();

}  // namespace dm::app
