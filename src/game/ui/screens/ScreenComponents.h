#pragma once
// Registers the screens' components with the component registry: the popups around play
// directly, the rest one function per group of screens (each defined beside its screens).

namespace dm::game {

void RegisterScreenComponents();

void RegisterLobbyComponents();    // lobby, stage list, main scene
void RegisterResultComponents();   // result and pause popups
void RegisterPopupComponents();    // intro, option, play-services, message, reward, exit, daily gift
void RegisterShopComponents();     // shop and garage

}  // namespace dm::game
