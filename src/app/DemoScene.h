#pragma once
// A small drivable scene that shows every facility of the runtime at once: a box vehicle
// on four wheel colliders (arrow keys), a trigger gate and crates to bump into, a label of
// physics events with a sound on each contact, a button, a drag slider, a rear-view
// camera shown in the UI, a looping tween, and text in all sixteen languages.

namespace dm::app {

void BuildDemoScene();

}  // namespace dm::app
