/*
 * Reads and writes the name of the state listened for.
 */
#include "game/objects/StateMachineBehaviour.h"

#include "engine/json/FieldVisitor.h"

namespace dm::game {

void StateMachineBehaviour::Fields(FieldVisitor& visitor) { visitor.Field("state", state); }

}  // namespace dm::game
