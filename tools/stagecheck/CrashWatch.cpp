/*
 * Logs where the bus is during play and, when the crash count rises, what stood nearest to it.
 * Each update looks the scene objects up again, so no pointer outlives a call; only the trail
 * clock and the last crash count carry over.
 */
#include "CrashWatch.h"

#include <cstdio>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/stage/GameView.h"

namespace dm::stagecheck {

void CrashWatch::Update() {
  GameObject* viewObject = GameObject::Find("GameView");
  const game::GameView* view = viewObject != nullptr ? viewObject->GetComponent<game::GameView>() : nullptr;
  GameObject* player = GameObject::Find("Player");
  // The bus is the player's first child, so the calls below need at least one. The trail clock
  // also stands still until everything is present.
  if (view == nullptr || player == nullptr || player->transform()->childCount() == 0) return;
  // A trail of the bus every two seconds of game time.
  _clock += Time::deltaTime();
  if (_clock >= 2.0f) {
    _clock = 0.0f;
    const glm::vec3 q = player->transform()->GetChild(0)->position();
    char trail[128];
    std::snprintf(trail, sizeof trail, "CrashWatch: bus at (%.1f, %.2f, %.1f) heading %.0f", q.x, q.y, q.z,
                  player->transform()->GetChild(0)->eulerAngles().y);
    Log::Info(trail);
  }
  // Several crashes between two updates give one line, carrying the latest count.
  if (view->GetCrashCount() <= _seen) return;
  _seen = view->GetCrashCount();
  const Transform* bus = player->transform()->GetChild(0);
  const glm::vec3 p = bus->position();
  std::string nearest;
  float best = 1e9f;
  for (const char* group : {"Object", "Plane"}) {
    GameObject* g = GameObject::Find(group);
    if (g == nullptr) continue;
    for (const Transform* child : g->transform()->children()) {
      // Searching only at position 0 makes this a prefix test: "Ground2" is skipped, "OldGround"
      // is not.
      if (child->gameObject()->name().rfind("Ground", 0) == 0) continue;
      // Measured between object positions, not surfaces, so a large object can be touched and
      // still show a long distance.
      const float d = glm::length(child->position() - p);
      if (d < best) {
        best = d;
        nearest = child->gameObject()->name();
      }
    }
  }
  char line[256];
  std::snprintf(line, sizeof line, "CrashWatch: crash %d with the bus at (%.1f, %.1f) heading %.0f; nearest object %s %.1f m",
                _seen, p.x, p.z, bus->eulerAngles().y, nearest.c_str(), best);
  Log::Info(line);
}

}  // namespace dm::stagecheck
