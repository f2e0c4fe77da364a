#pragma once
// The end of a coin's catch animation: when the coin model's Animator leaves the catch
// state, the coin model is removed.
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "game/objects/StateMachineBehaviour.h"

namespace dm::game {

class Coin_Animation_CoinJump : public StateMachineBehaviour {
  DM_COMPONENT(Coin_Animation_CoinJump)

 public:
  Coin_Animation_CoinJump() { state = "Catch"; }
  void OnStateExit(Animator& animator, const std::string& stateName) override;
};

}  // namespace dm::game
