#pragma once
// Registers the trail components (TailSpawner, TailPart) with the engine's registry.
void RegisterTrailsComponents();
