#pragma once
// The game's three music loops, written as bar plans for the sequencer.

#include "Sequencer.h"

namespace dm::soundgen {

SongPlan LobbySong();      // bright and bouncy, C major, 105 BPM, 24 bars
SongPlan LobbyHomeSong();  // the lobby tune arranged gently, 98 BPM, 16 bars
SongPlan DrivingSong();    // steady driving groove, G major, 126 BPM, 24 bars

}  // namespace dm::soundgen
