#pragma once
// The stage builder on "UIRoot" of the game scene. SetStage shows the in-game view, reads the
// stage's map, places its entries under "GameRoot" in slices of a few milliseconds of work a
// frame (so the loading popup keeps moving), chains the direction arrows, decorates the edge of the ground and
// hands the laid-out stage to the in-game view. Time stays stopped for the whole build.
//
// Index
//   GameScene.cpp ........... scene start, the build routine, the placement slices
//   GameSceneDeco.cpp ....... ground cells, holes, edges, corners, the gate and its highway
//   GameSceneMissions.cpp ... arrow chaining and the challenge map's one kept mission
//
// The decoration rules are free functions below so that tests and tools can check them
// without building a whole stage.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/stage/GameTypes.h"
#include "game/ui/Options.h"

namespace dm::game {

class GameView;

// A ground cell: a tile's world position truncated toward zero on each axis.
struct GroundCell {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  bool operator==(const GroundCell&) const = default;
  glm::vec3 position() const { return {float(x), float(y), float(z)}; }
};

// One row of a decoration table: a template of "Prefabs/Ingame/Deco/" and its y angle.
struct DecoRow {
  const char* templateName;  // "" places nothing
  float yAngle;
};

// Ground lies on a 40-unit grid; sides S0..S3 and diagonals D0..D3 in bit order.
inline constexpr std::int32_t kGroundGrid = 40;
inline constexpr std::array<GroundCell, 4> kSideOffsets = {{{0, 0, 40}, {40, 0, 0}, {0, 0, -40}, {-40, 0, 0}}};
inline constexpr std::array<GroundCell, 4> kDiagonalOffsets = {
    {{-40, 0, 40}, {40, 0, 40}, {40, 0, -40}, {-40, 0, -40}}};

// Indexed by the mask of neighbouring ground.
extern const std::array<DecoRow, 16> kEdgeTable;
extern const std::array<DecoRow, 16> kCornerTable;

// The gate's highway: 19 pieces every 40 units from -400 to +360 along x, skipping 0.
inline constexpr int kHighwayPieceCount = 19;
std::array<float, kHighwayPieceCount> HighwayOffsets();

// One piece of decoration to place: a template of the "Deco" folder at a world position with
// Euler angles (0, yAngle, 0); `keepTemplateRotation` for holes, which keep the template's own.
struct DecoPlacement {
  std::string templateName;
  glm::vec3 position{0.0f};
  float yAngle = 0.0f;
  bool keepTemplateRotation = false;
};

// Holes, edges (in the order a cell first got a bit), the gate with its highway (first mask-4
// cell only), then corners. `pickDecoA` chooses among "deco_a", "deco_b", "deco_c" (0..2).
struct DecoPlan {
  std::vector<GroundCell> holes;
  std::vector<DecoPlacement> placements;
};
DecoPlan PlanGroundDecoration(std::vector<GroundCell> ground, const std::function<int()>& pickDecoA);

// Nests every run of "ArrowMObject" missions into one chain (each arrow holds the next,
// inactive) under the mission that follows the run. A run at the very end stays in place.
void ChainArrows(Transform* missionGroup);
// The challenge map plays one mission: removes missions at random until one is left.
void KeepOneMission(Transform* missionGroup);
// True when the chained group holds a mission other than a run of arrows: only such a
// mission ends the stage (a run of arrows leads to the mission after it).
bool HasPlayableMission(const Transform* missionGroup);

class GameScene : public Component {
  DM_COMPONENT(GameScene)

 public:
  static const char* GetScenePath() { return "Scene/Game"; }

  // Placement rests a frame once it has worked this long in the current frame. The work is
  // timed, not the frame: in the window a frame also draws the scene behind the loading
  // popup, and counting that would hold the build to a few entries a frame.
  static constexpr double kWorkSliceSeconds = 0.008;
  // The clock placement work is timed with, in seconds. By default each read counts as a
  // fixed bit of work, so a build takes the same frames on every machine (tests, tools, the
  // stage check); the game in a window times the real work with SteadySeconds. Null brings
  // back the default.
  using WorkClock = double (*)();
  static void SetWorkClock(WorkClock clock);
  static double SteadySeconds();

  // Clears "UIRoot" (this object) when the scene starts.
  void Awake() override;

  // The build routine; the scene loader runs it once the game scene is active.
  Routine SetStage(GameMode gm, int stageNumber, Options option = {});

  GameView* view() const;
  // What the last build did, for tools, benchmarks and tests.
  struct BuildStats {
    int frames = 0;            // frames the routine waited while placing
    int placed = 0;            // entries placed
    int mostPerFrame = 0;      // the most entries placed in one frame
    double workSeconds = 0.0;  // placement work in all, from the map read to the hand-over
    double longestSliceSeconds = 0.0;  // the most placement work done in one frame
    int decorations = 0;       // objects placed under "Deco"
    bool finished = false;     // the build ended: the stage was handed over or refused
    bool refused = false;      // the map gave no mission to play; back to the lobby
  };
  const BuildStats& buildStats() const { return _stats; }

 private:
  Ref<GameView> _view;
  BuildStats _stats;
};

}  // namespace dm::game
