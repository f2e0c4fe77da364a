#include "qa/autopilot/HybridAStar.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

#include <sys/mman.h>

#include <glm/geometric.hpp>

namespace dm::game {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831853f;
constexpr int kHeadingBins = 72;
constexpr float kBinSize = 0.5f;
constexpr float kSubStep = 0.3f;
// Collisions are checked this often along a motion: less than the smallest obstacle.
constexpr float kCheckStep = 0.6f;
constexpr float kUnreached = 1e9f;

struct Node {
  Pose2 pose;
  float g = 0.0f;
  int parent = -1;
  int direction = 0;
  float steer = 0.0f;   // curvature of the arc that led here
  float length = 0.0f;  // arc length of that arc
};

Pose2 Advance(const Pose2& p, float curvature, float signedLength) {
  Pose2 out = p;
  if (std::fabs(curvature) < 1e-5f) {
    out.x += std::sin(p.heading) * signedLength;
    out.z += std::cos(p.heading) * signedLength;
    return out;
  }
  const float dh = curvature * signedLength;
  const float r = 1.0f / curvature;
  // Circle centre to the right (positive curvature turns toward +heading).
  out.heading = p.heading + dh;
  out.x = p.x + r * (std::cos(p.heading) - std::cos(out.heading));
  out.z = p.z + r * (std::sin(out.heading) - std::sin(p.heading));
  return out;
}

// Search cells: 0.5 m squares, 5 degree headings, and the way the bus moves.
struct CellIndexer {
  float minX = 0.0f;
  float minZ = 0.0f;
  int nx = 1;
  int nz = 1;
  int Index(const Pose2& p, int direction) const {
    const int ix = std::clamp(static_cast<int>(std::floor((p.x - minX) / kBinSize)), 0, nx - 1);
    const int iz = std::clamp(static_cast<int>(std::floor((p.z - minZ) / kBinSize)), 0, nz - 1);
    float h = std::fmod(p.heading, kTwoPi);
    if (h < 0.0f) h += kTwoPi;
    const int ih = static_cast<int>(h / kTwoPi * kHeadingBins) % kHeadingBins;
    return (((iz * nx + ix) * kHeadingBins + ih) << 1) | (direction > 0 ? 1 : 0);
  }
  size_t size() const { return static_cast<size_t>(nx) * static_cast<size_t>(nz) * kHeadingBins * 2; }
};

// Per-cell search state of a whole map (tens of millions of cells on a large stage) in
// pages the kernel hands out zeroed on first touch: a plan visits a small, local part of
// the cells, and only the pages it touches cost memory (about a tenth of a dense array).
template <class T>
class ZeroedCells {
 public:
  explicit ZeroedCells(size_t count) : bytes_(std::max<size_t>(1, count) * sizeof(T)) {
    void* p = mmap(nullptr, bytes_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) {
      fallback_.assign(std::max<size_t>(1, count), T{});
      data_ = fallback_.data();
    } else {
      data_ = static_cast<T*>(p);
    }
  }
  ~ZeroedCells() {
    if (fallback_.empty()) munmap(data_, bytes_);
  }
  ZeroedCells(const ZeroedCells&) = delete;
  ZeroedCells& operator=(const ZeroedCells&) = delete;
  T& operator[](size_t i) { return data_[i]; }

 private:
  size_t bytes_;
  T* data_ = nullptr;
  std::vector<T> fallback_;
};

// A cell's state; its best cost counts only once it is seen.
enum CellState : std::uint8_t { kUnseen = 0, kSeen = 1, kClosed = 2 };

}  // namespace

float WrapAngle(float radians) {
  float a = std::fmod(radians + kPi, kTwoPi);
  if (a < 0.0f) a += kTwoPi;
  return a - kPi;
}

HybridAStar::HybridAStar(const OccupancyGrid& grid, const BusShape& shape, const PlannerSettings& settings)
    : grid_(grid), shape_(shape), settings_(settings) {}

bool HybridAStar::Reached(const Pose2& pose, const PlanGoal& goal) const {
  if (goal.kind == PlanGoal::Kind::Pose) {
    const float dx = pose.x - goal.pose.x;
    const float dz = pose.z - goal.pose.z;
    if (dx * dx + dz * dz > goal.positionTolerance * goal.positionTolerance) return false;
    float dh = std::fabs(WrapAngle(pose.heading - goal.pose.heading));
    if (goal.eitherHeading) dh = std::min(dh, kPi - dh);
    return dh <= goal.headingTolerance;
  }
  // Any point of the centre line inside the area.
  const float c = std::cos(goal.areaHeading);
  const float s = std::sin(goal.areaHeading);
  const glm::vec2 axisX(c, -s);
  const glm::vec2 axisZ(s, c);
  const glm::vec2 forward(std::sin(pose.heading), std::cos(pose.heading));
  for (float t = -shape_.rear; t <= shape_.front; t += 0.4f) {
    const glm::vec2 d = glm::vec2(pose.x, pose.z) + forward * t - goal.areaCentre;
    if (std::fabs(glm::dot(d, axisX)) <= goal.areaHalf.x && std::fabs(glm::dot(d, axisZ)) <= goal.areaHalf.y) return true;
  }
  return false;
}

void HybridAStar::BuildHeuristic(const PlanGoal& goal, const Pose2& start) {
  const int w = grid_.width();
  const int h = grid_.height();
  holonomic_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), kUnreached);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  const glm::vec2 seed = goal.kind == PlanGoal::Kind::Pose ? glm::vec2(goal.pose.x, goal.pose.z) : goal.areaCentre;
  int sx = 0;
  int sz = 0;
  grid_.CellOf(seed.x, seed.y, sx, sz);
  sx = std::clamp(sx, 0, w - 1);
  sz = std::clamp(sz, 0, h - 1);
  holonomic_[static_cast<size_t>(sz * w + sx)] = 0.0f;
  open.push({0.0f, sz * w + sx});
  // Cells the bus's middle may pass: a little narrower than the bus, so the heuristic never
  // closes a gap the search could still squeeze through.
  const float clearance = shape_.halfWidth * 0.8f;
  const float cell = grid_.cellSize();
  const int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1};
  const int dz[8] = {0, 0, 1, -1, 1, -1, 1, -1};
  const float cost[8] = {1, 1, 1, 1, 1.41421356f, 1.41421356f, 1.41421356f, 1.41421356f};
  // The search stays near the best way from the start: once the start's cell is settled,
  // flooding much further out only costs time.
  int startX = 0;
  int startZ = 0;
  const bool startInside = grid_.CellOf(start.x, start.z, startX, startZ);
  const int startIndex = startZ * w + startX;
  float stopAt = std::numeric_limits<float>::max();
  while (!open.empty()) {
    const auto [d, index] = open.top();
    open.pop();
    if (d > holonomic_[static_cast<size_t>(index)]) continue;
    if (d > stopAt) break;
    if (startInside && index == startIndex) stopAt = d * 1.5f + 20.0f;
    const int cx = index % w;
    const int cz = index / w;
    for (int k = 0; k < 8; ++k) {
      const int nx = cx + dx[k];
      const int nz = cz + dz[k];
      if (nx < 0 || nz < 0 || nx >= w || nz >= h) continue;
      const glm::vec2 centre = grid_.CellCentre(nx, nz);
      if (grid_.Distance(centre.x, centre.y) < clearance) continue;
      const float nd = d + cost[k] * cell;
      float& slot = holonomic_[static_cast<size_t>(nz * w + nx)];
      if (nd < slot) {
        slot = nd;
        open.push({nd, nz * w + nx});
      }
    }
  }
}

float HybridAStar::Heuristic(const Pose2& pose, const PlanGoal& goal) const {
  const glm::vec2 target = goal.kind == PlanGoal::Kind::Pose ? glm::vec2(goal.pose.x, goal.pose.z) : goal.areaCentre;
  const float euclid = glm::length(glm::vec2(pose.x, pose.z) - target);
  int cx = 0;
  int cz = 0;
  float holo = euclid;
  if (grid_.CellOf(pose.x, pose.z, cx, cz)) {
    const float v = holonomic_[static_cast<size_t>(cz * grid_.width() + cx)];
    holo = v >= kUnreached ? euclid * 2.0f + 20.0f : std::max(v, euclid);
  }
  if (goal.kind == PlanGoal::Kind::Area) holo = std::max(0.0f, holo - shape_.front * 0.5f);
  // A pose goal also wants the heading: turning on the spot is not free.
  if (goal.kind == PlanGoal::Kind::Pose) {
    float dh = std::fabs(WrapAngle(pose.heading - goal.pose.heading));
    if (goal.eitherHeading) dh = std::min(dh, kPi - dh);
    const float minRadius = shape_.wheelbase / std::tan(shape_.maxSteerRadians * settings_.steerFraction);
    holo += dh * minRadius * 0.5f;
  }
  return holo;
}

float HybridAStar::MarginAt(const Pose2& pose, const PlanGoal& goal) const {
  if (settings_.goalMargin < 0.0f || goal.kind != PlanGoal::Kind::Pose) return settings_.margin;
  const float dx = pose.x - goal.pose.x;
  const float dz = pose.z - goal.pose.z;
  if (dx * dx + dz * dz > settings_.goalMarginRadius * settings_.goalMarginRadius) return settings_.margin;
  return std::min(settings_.margin, settings_.goalMargin);
}

PlanResult HybridAStar::Plan(const Pose2& start, const PlanGoal& goal, int startDirection) {
  PlanResult result;
  if (grid_.width() <= 1 || grid_.height() <= 1 || !grid_.usable()) return result;
  if (!ShapeUsable(shape_) || !PoseFinite(start) || !PoseFinite(goal.pose) || !std::isfinite(goal.areaCentre.x) ||
      !std::isfinite(goal.areaCentre.y)) {
    return result;
  }
  const auto began = std::chrono::steady_clock::now();
  BuildHeuristic(goal, start);

  const float maxCurvature = std::tan(shape_.maxSteerRadians * settings_.steerFraction) / std::max(0.5f, shape_.wheelbase);
  const float steers[5] = {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};
  // A start that is already too close to something may creep out of it.
  // A start too close to something (after a knock, or parked tight) may move out of it
  // for a few metres, as long as it gets no closer to anything than it already is.
  const bool startFree = grid_.PoseFree(start, shape_, settings_.margin);
  const float escapeLength = startFree ? 0.0f : 5.0f;
  const float startClearance = grid_.BodyClearance(start, shape_);

  // Nothing to search when the goal cannot be reached even by a bus that turns on the spot.
  {
    int cx = 0;
    int cz = 0;
    if (grid_.CellOf(start.x, start.z, cx, cz) && holonomic_[static_cast<size_t>(cz * grid_.width() + cx)] >= kUnreached &&
        startFree) {
      return result;
    }
  }
  if (goal.kind == PlanGoal::Kind::Pose && !grid_.PoseFree(goal.pose, shape_, MarginAt(goal.pose, goal))) return result;
  CellIndexer cells;
  cells.minX = grid_.minX();
  cells.minZ = grid_.minZ();
  cells.nx = std::max(1, static_cast<int>(std::ceil(static_cast<float>(grid_.width()) * grid_.cellSize() / kBinSize)));
  cells.nz = std::max(1, static_cast<int>(std::ceil(static_cast<float>(grid_.height()) * grid_.cellSize() / kBinSize)));
  ZeroedCells<float> best(cells.size());
  ZeroedCells<std::uint8_t> state(cells.size());
  std::vector<Node> nodes;
  nodes.reserve(65536);
  using Item = std::pair<float, int>;
  std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
  Node first;
  first.pose = start;
  first.direction = startDirection;
  nodes.push_back(first);
  open.push({Heuristic(start, goal) * settings_.heuristicWeight, 0});

  int goalNode = -1;
  if (Reached(start, goal)) goalNode = 0;
  while (!open.empty() && goalNode < 0 && result.expansions < settings_.maxExpansions) {
    const int index = open.top().second;
    open.pop();
    const Node current = nodes[static_cast<size_t>(index)];
    const int key = cells.Index(current.pose, current.direction);
    if (index != 0) {
      if (state[static_cast<size_t>(key)] == kClosed) continue;
      state[static_cast<size_t>(key)] = kClosed;
    }
    ++result.expansions;
    // The clock is read now and then only: a node costs well under a microsecond.
    if ((result.expansions & 1023) == 0 &&
        std::chrono::duration<float>(std::chrono::steady_clock::now() - began).count() > settings_.maxSeconds) {
      result.outOfTime = true;
      break;
    }
    for (int direction : {1, -1}) {
      if (direction < 0 && !settings_.allowReverse) continue;
      for (float steer : steers) {
        const float curvature = steer * maxCurvature;
        Pose2 pose = current.pose;
        bool ok = true;
        bool reached = false;
        float travelled = 0.0f;
        const int subSteps = std::max(1, static_cast<int>(std::ceil(settings_.step / kCheckStep)));
        const float sub = settings_.step / static_cast<float>(subSteps);
        for (int i = 0; i < subSteps; ++i) {
          pose = Advance(pose, curvature, sub * static_cast<float>(direction));
          travelled += sub;
          const bool escaping = current.g + travelled < escapeLength;
          if (escaping ? (!grid_.PoseFree(pose, shape_, MarginAt(pose, goal)) &&
                          grid_.BodyClearance(pose, shape_) < startClearance - 0.02f)
                       : !grid_.PoseFree(pose, shape_, MarginAt(pose, goal))) {
            ok = false;
            break;
          }
          if ((goal.arriveDirection == 0 || goal.arriveDirection == direction) && Reached(pose, goal)) {
            reached = true;
            break;
          }
        }
        if (!ok) continue;
        float g = current.g + travelled * (direction < 0 ? settings_.reverseCost : 1.0f) +
                  travelled * std::fabs(steer) * settings_.steerCost;
        if (current.direction != 0 && current.direction != direction) g += settings_.switchCost;
        if (current.direction != 0 && std::fabs(current.steer - curvature) > 1e-4f) g += 0.1f;
        const size_t childKey = static_cast<size_t>(cells.Index(pose, direction));
        if (!reached) {
          if (state[childKey] == kClosed || (state[childKey] == kSeen && best[childKey] <= g)) continue;
          best[childKey] = g;
          state[childKey] = kSeen;
        }
        Node child;
        child.pose = pose;
        child.g = g;
        child.parent = index;
        child.direction = direction;
        child.steer = curvature;
        child.length = travelled;
        nodes.push_back(child);
        const int childIndex = static_cast<int>(nodes.size()) - 1;
        if (reached) {
          goalNode = childIndex;
          break;
        }
        open.push({g + Heuristic(pose, goal) * settings_.heuristicWeight, childIndex});
      }
      if (goalNode >= 0) break;
    }
  }
  if (goalNode < 0) return result;

  // Walk back to the start, then lay the arcs out again point by point.
  std::vector<int> chain;
  for (int i = goalNode; i >= 0; i = nodes[static_cast<size_t>(i)].parent) chain.push_back(i);
  std::reverse(chain.begin(), chain.end());
  result.found = true;
  result.cost = nodes[static_cast<size_t>(goalNode)].g;
  PathPoint p0;
  p0.pose = start;
  p0.direction = chain.size() > 1 ? nodes[static_cast<size_t>(chain[1])].direction : 1;
  result.path.push_back(p0);
  for (size_t k = 1; k < chain.size(); ++k) {
    const Node& n = nodes[static_cast<size_t>(chain[k])];
    const Node& parent = nodes[static_cast<size_t>(n.parent)];
    const int pieces = std::max(1, static_cast<int>(std::ceil(n.length / kSubStep)));
    const float sub = n.length / static_cast<float>(pieces);
    Pose2 pose = parent.pose;
    for (int i = 0; i < pieces; ++i) {
      pose = Advance(pose, n.steer, sub * static_cast<float>(n.direction));
      PathPoint point;
      point.pose = pose;
      point.direction = n.direction;
      result.path.push_back(point);
    }
  }
  return result;
}

bool StraightPath(const OccupancyGrid& grid, const BusShape& shape, float margin, const Pose2& from, float length,
                  int direction, std::vector<PathPoint>& out, float spacing) {
  const int pieces = std::max(1, static_cast<int>(std::ceil(length / spacing)));
  const float sub = length / static_cast<float>(pieces);
  bool free = true;
  for (int i = 1; i <= pieces; ++i) {
    Pose2 pose = from;
    pose.x += std::sin(from.heading) * sub * static_cast<float>(i * direction);
    pose.z += std::cos(from.heading) * sub * static_cast<float>(i * direction);
    if (!grid.PoseFree(pose, shape, margin)) free = false;
    PathPoint point;
    point.pose = pose;
    point.direction = direction;
    out.push_back(point);
  }
  return free;
}

}  // namespace dm::game
