#pragma once
namespace dm::game {

// The view framework's own components (the screens register theirs): the localised label.
void RegisterViewFrameworkComponents();

}  // namespace dm::game
