#pragma once
// The kind of place a stage is set in. Every place keeps the plan of StageGenerator.h (street,
// gateway, lot); the kind dresses it: what lines the street and the lot, what closes the
// street's west end, what stands on the pavements and how the bus waits in the gateway.
#include <cstdint>

namespace dm::stagegen {

enum class SiteKind {
  Plain,        // concrete kerb walls, barriers and signs (race maps and the challenge)
  Lot,          // a car park behind a green fence, trees and lamps
  Depot,        // a bus depot: concrete walls, depot halls, bus shelters
  Street,       // a town street: brick walls, shop fronts, lamps, a shelter
  HighwaySide,  // beside the highway: guard rails, pines, signs
  Market,       // a market square: brick walls, stalls and crates
  Yard,         // an industrial yard: steel fences, stacked containers, crates
};

inline constexpr int kSiteKindCount = 7;

const char* SiteKindName(SiteKind kind);

// The kind of numbered stage `stage` (1..400): the four lessons have their own; from stage 5
// every run of six stages takes each of the six kinds once.
SiteKind StageSiteKind(int stage);

}  // namespace dm::stagegen
