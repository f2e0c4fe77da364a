// How each kind of place is dressed: the kerb walls and the closed west end of the street,
// and what stands on the pavements behind the kerbs, out of the bus's way. None of it moves a
// mission, a pickup or a traffic object: those are laid out before, from the same plan.
#include <algorithm>
#include <string>
#include <vector>

#include "SiteBuilder.h"

namespace dm::stagegen {
namespace {

// One prop of a pavement row: its template, the stretch of pavement it takes along x, how far
// behind the kerb its centre stands, and whether every other copy carries a second on top.
struct RowItem {
  const char* templateName;
  float width;
  float inset;
  bool stacks = false;
};

struct SiteStyle {
  const char* kerb;     // Plane template of the kerb walls (a 10 m piece, scaled along x)
  const char* closure;  // Object template closing the street's west end, three across
  bool signs;           // the road signs on the south pavement
  bool billboards;      // the billboards north of the street, west of the lot
  float startShift;     // where the bus waits in the gateway, across from the usual place
  float startTurn;      // and how it stands there (degrees)
  std::vector<std::vector<RowItem>> rows;
};

const SiteStyle& StyleOf(SiteKind kind) {
  static const SiteStyle kPlain{"Wall", "Barrier", true, true, 0.0f, 0.0f, {}};
  static const SiteStyle kLot{"Fence", "Planter", false, true, 0.0f, 0.0f,
                              {{{"Tree_Round", 6.0f, 4.8f}, {"Lamp", 4.0f, 0.8f}, {"Tree_Pine", 5.0f, 5.0f}}}};
  static const SiteStyle kDepot{"DepotWall", "Bollards", true, false, 0.0f, 0.0f,
                                {{{"DepotHall", 19.0f, 5.3f},
                                  {"DepotOffice", 9.0f, 3.0f},
                                  {"Shelter", 6.0f, 1.5f},
                                  {"Lamp", 4.0f, 0.8f}}}};
  static const SiteStyle kStreet{"BrickWall", "Planter", false, false, 1.5f, -8.0f,
                                 {{{"ShopFront_A", 10.5f, 6.8f},
                                   {"Lamp", 3.0f, 0.8f},
                                   {"ShopFront_B", 10.5f, 6.8f},
                                   {"Shelter", 6.0f, 1.5f}}}};
  static const SiteStyle kHighway{"GuardRail", "JerseyBarrier", true, true, -1.0f, 4.0f,
                                  {{{"Tree_Pine", 4.5f, 5.5f}, {"Lamp", 5.0f, 0.8f}, {"Tree_Pine", 4.0f, 7.0f}}}};
  static const SiteStyle kMarket{"BrickWall", "Crates", false, false, -1.5f, 10.0f,
                                 {{{"MarketStall_A", 4.6f, 2.2f},
                                   {"MarketStall_B", 4.6f, 2.2f},
                                   {"Crates", 3.0f, 1.4f},
                                   {"MarketStall_B", 4.6f, 2.2f}},
                                  {{"Tree_Round", 7.0f, 6.5f}}}};
  static const SiteStyle kYard{"YardFence", "JerseyBarrier", false, false, 2.0f, -5.0f,
                               {{{"Container_A", 6.8f, 5.6f, true}, {"Crates", 3.2f, 1.6f}, {"Container_B", 6.8f, 5.6f, true}}}};
  switch (kind) {
    case SiteKind::Plain: return kPlain;
    case SiteKind::Lot: return kLot;
    case SiteKind::Depot: return kDepot;
    case SiteKind::Street: return kStreet;
    case SiteKind::HighwaySide: return kHighway;
    case SiteKind::Market: return kMarket;
    case SiteKind::Yard: return kYard;
  }
  return kPlain;
}

constexpr float kContainerHeight = 2.6f;
constexpr float kPavementEdge = kRoadHalf + kWallThick + 0.2f;  // the pavement side of a kerb wall

// [from, to] with the stretches in `cut` taken out.
std::vector<std::pair<float, float>> Without(float from, float to, std::vector<std::pair<float, float>> cut) {
  std::sort(cut.begin(), cut.end());
  std::vector<std::pair<float, float>> out;
  float x = from;
  for (const auto& [lo, hi] : cut) {
    if (lo > x) out.push_back({x, std::min(lo, to)});
    x = std::max(x, hi);
  }
  if (x < to) out.push_back({x, to});
  return out;
}

}  // namespace

const char* SiteBuilder::KerbTemplate() const { return StyleOf(p_.site).kerb; }
const char* SiteBuilder::ClosureTemplate() const { return StyleOf(p_.site).closure; }
bool SiteBuilder::HasSigns() const { return StyleOf(p_.site).signs; }
bool SiteBuilder::HasBillboards() const { return StyleOf(p_.site).billboards; }

// The bus waits where the lessons expect it; elsewhere each kind of place puts it a little
// across the gateway and turned, so no two kinds open on the same picture.
std::pair<glm::vec2, float> SiteBuilder::StartPose() const {
  if (p_.tutorial > 0) return {start_, startYaw_};
  const SiteStyle& style = StyleOf(p_.site);
  return {start_ + glm::vec2(style.startShift, 0.0f), NormalizeYaw(startYaw_ + style.startTurn)};
}

// Rows of props along the south pavement, either side of the gateway, and along the pavement
// north of the street where no lot lies behind it, facing the road.
void SiteBuilder::DressPavements(const std::vector<float>& signsX) {
  const SiteStyle& style = StyleOf(p_.site);
  if (style.rows.empty()) return;
  // The gateway, where the bus waits and turns out onto the street, stays clear with a metre
  // to spare either side.
  std::vector<std::pair<float, float>> southCut{{start_.x - 9.5f, start_.x + 11.5f}};
  for (const float x : signsX) southCut.push_back({x - 2.0f, x + 2.0f});
  const float west = -kHalfTile + 0.4f, east = xEnd_ - 0.4f;
  struct Strip {
    std::vector<std::pair<float, float>> spans;
    float side;  // -1 south of the street, +1 north
  };
  std::vector<Strip> strips{{Without(west, east, southCut), -1.0f}};
  if (a_ > 0) {
    std::vector<std::pair<float, float>> northCut;
    if (style.billboards) {
      for (int i = 0; i < a_; ++i) northCut.push_back({kTile * i - 4.0f, kTile * i + 4.0f});
    }
    strips.push_back({Without(west, kTile * static_cast<float>(a_) - kHalfTile - 0.4f, northCut), 1.0f});
  }
  for (const Strip& strip : strips) {
    for (const std::vector<RowItem>& row : style.rows) {
      int k = 0, copies = 0;
      for (const auto& [from, to] : strip.spans) {
        float x = from;
        const RowItem* last = nullptr;
        for (;;) {
          // The next prop of the row that still fits, trying each once; a short stretch gets
          // no run of one small prop (three lamps in a row), it stays bare instead.
          const RowItem* item = nullptr;
          for (std::size_t t = 0; t < row.size() && item == nullptr; ++t) {
            const RowItem& candidate = row[(static_cast<std::size_t>(k) + t) % row.size()];
            if (x + candidate.width <= to && (last == nullptr || std::string(candidate.templateName) != last->templateName)) {
              item = &candidate;
              k += static_cast<int>(t);
            }
          }
          if (item == nullptr) break;
          const glm::vec2 at = Snap(glm::vec2(x + item->width * 0.5f, strip.side * (kPavementEdge + item->inset)));
          const float yaw = strip.side < 0.0f ? 0.0f : 180.0f;
          b_.Object(item->templateName, At(at), yaw);
          if (item->stacks && copies++ % 2 == 0) b_.Object(item->templateName, At(at, kContainerHeight), yaw);
          x += item->width;
          last = item;
          ++k;
        }
      }
    }
  }
}

}  // namespace dm::stagegen
