#pragma once
// A component that hears one state of the Animator on its object: OnStateEnter when the
// animator enters the state named `state`, OnStateExit when it leaves it.
#include <string>

#include "engine/core/Component.h"

namespace dm::game {

class Animator;

class StateMachineBehaviour : public Component {
 public:
  std::string state;

  virtual void OnStateEnter(Animator& animator, const std::string& stateName) {}
  virtual void OnStateExit(Animator& animator, const std::string& stateName) {}

  void Fields(FieldVisitor& visitor) override;
};

}  // namespace dm::game
