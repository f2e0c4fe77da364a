/*
 * Gives each new Object the next id, counting up from 1.
 */
#include "engine/core/Object.h"

namespace dm {
namespace {
std::uint64_t g_nextId = 1;
}

Object::Object() : id_(g_nextId++) {}

}  // namespace dm
