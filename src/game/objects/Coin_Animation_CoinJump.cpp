/*
 * Destroys the animator's object on a reported state exit, without checking the name itself.
 */
#include "game/objects/Coin_Animation_CoinJump.h"

#include "engine/core/GameObject.h"
#include "game/objects/Animator.h"

namespace dm::game {

void Coin_Animation_CoinJump::OnStateExit(Animator& animator, const std::string& stateName) {
  Destroy(animator.gameObject());
}

}  // namespace dm::game
