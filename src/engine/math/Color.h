#pragma once
#include <glm/vec4.hpp>

namespace dm {

// RGBA in 0..1.
using Color = glm::vec4;

namespace Colors {
constexpr Color White{1, 1, 1, 1};
constexpr Color Black{0, 0, 0, 1};
constexpr Color Clear{0, 0, 0, 0};
constexpr Color Red{1, 0, 0, 1};
constexpr Color Green{0, 1, 0, 1};
constexpr Color Blue{0, 0, 1, 1};
constexpr Color Yellow{1, 0.92f, 0.016f, 1};
constexpr Color Gray{0.5f, 0.5f, 0.5f, 1};
}  // namespace Colors

// Parses "#RRGGBB" or "#RRGGBBAA"; returns false and leaves `out` unchanged otherwise.
bool ParseHtmlColor(const char* text, Color& out);

}  // namespace dm
