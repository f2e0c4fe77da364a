#pragma once
// A position tween along a path through waypoints, optionally turning the object to
// face the way ahead.
#include <vector>

#include "engine/tween/TweenPath.h"
#include "engine/tween/Tweeners.h"

namespace dm::detail {

class PathTweener final : public TweenCore {
 public:
  PathTweener(Getter<glm::vec3> getter, Setter<glm::vec3> setter, std::vector<glm::vec3> waypoints, float seconds,
              PathType type, PathMode mode, int resolution);

  // Path options; they count only before the tween starts, when the path is built.
  void SetRotationSetter(Setter<glm::quat> setter) { rotationSetter_ = std::move(setter); }
  void SetLookAhead(float fraction) { lookAhead_ = fraction; }
  void SetClosed(bool closed) { closed_ = closed; }
  const TweenPath& path() const { return path_; }

 protected:
  void Startup() override;
  void Apply(int, float, int toLoop, float toPos, GotoMode) override;
  void Release() override;

 private:
  Getter<glm::vec3> getter_;
  Setter<glm::vec3> setter_;
  Setter<glm::quat> rotationSetter_;
  std::vector<glm::vec3> waypoints_;
  PathType type_ = PathType::Linear;
  PathMode mode_ = PathMode::Full3D;
  int resolution_ = 10;
  bool closed_ = false;
  float lookAhead_ = -1.0f;  // off
  TweenPath path_;
  glm::vec3 loopOffset_{0.0f};  // what one incremental loop adds
};

}  // namespace dm::detail
