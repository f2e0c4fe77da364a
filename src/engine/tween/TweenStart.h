#pragma once
// Internal: hands a new tween to the running system and wraps it in a handle.
#include <memory>

#include "engine/tween/Tween.h"

namespace dm::detail {

class TweenCore;

Tween StartTween(std::shared_ptr<TweenCore> core);

}  // namespace dm::detail
