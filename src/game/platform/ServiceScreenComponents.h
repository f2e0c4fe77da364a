#pragma once
// The screens of the platform services that view templates and scene files name: the
// consent popup and scene, and the play-services screens.
namespace dm::game {

void RegisterServiceScreenComponents();

}  // namespace dm::game
