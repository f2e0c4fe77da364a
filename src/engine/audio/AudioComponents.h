#pragma once
namespace dm {
// Registers AudioSource and AudioListener for prefab and scene files.
void RegisterAudioComponents();
}  // namespace dm
