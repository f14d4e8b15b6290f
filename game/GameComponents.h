#pragma once
// Registers the game's component types with the engine's registry.
void RegisterGameComponents();
