#pragma once
// Registers the start gate and the screen switch with the engine's registry.
void RegisterScreensComponents();
