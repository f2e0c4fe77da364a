/*
 * Holds the depth gap between stacked views and two shared sound paths.
 */
#pragma once

namespace dm::game {

struct UIConstants {
  static constexpr int DepthOffset = 3;
  static constexpr const char* DefaultButtonSound = "Sounds/SFX/Sn5";
  static constexpr const char* CancelButtonSound = "Sounds/SFX/Sn6";
};

}  // namespace dm::game
