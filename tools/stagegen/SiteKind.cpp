#include "SiteKind.h"

#include <utility>

#include "Rng.h"

namespace dm::stagegen {

const char* SiteKindName(SiteKind kind) {
  switch (kind) {
    case SiteKind::Plain: return "plain";
    case SiteKind::Lot: return "car park";
    case SiteKind::Depot: return "depot";
    case SiteKind::Street: return "town street";
    case SiteKind::HighwaySide: return "highway side";
    case SiteKind::Market: return "market";
    case SiteKind::Yard: return "industrial yard";
  }
  return "plain";
}

SiteKind StageSiteKind(int stage) {
  switch (stage) {
    case 1: return SiteKind::Lot;
    case 2: return SiteKind::Depot;
    case 3: return SiteKind::Market;
    case 4: return SiteKind::Street;
    default: break;
  }
  // From stage 5 on, every run of six stages visits each kind once, in an order drawn for the
  // run, so a player going from stage to stage keeps arriving somewhere new.
  constexpr int kKinds = 6;
  SiteKind order[kKinds] = {SiteKind::Lot,         SiteKind::Depot,  SiteKind::Street,
                            SiteKind::HighwaySide, SiteKind::Market, SiteKind::Yard};
  const int run = (stage - 5) / kKinds;
  Rng rng(0x51735EEDull + static_cast<std::uint64_t>(run) * 7919ull);
  for (int i = kKinds - 1; i > 0; --i) std::swap(order[i], order[rng.Int(0, i)]);
  return order[(stage - 5) % kKinds];
}

}  // namespace dm::stagegen
