#pragma once
// Which buttons the message popup shows: one confirm button, or yes and no.

namespace dm::game {

enum class MessagePopupType { MP_TYPE_OK = 0, MP_TYPE_YESNO = 1 };

}  // namespace dm::game
