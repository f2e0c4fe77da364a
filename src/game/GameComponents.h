#pragma once
// Registers every component type of the game with the component registry, so that scene
// files and templates can name them. Call once at start-up (the app) or in a test's set-up.
namespace dm::game {

void RegisterGameComponents();

}  // namespace dm::game
