#pragma once
// Registers the arena's types (the playground and the booster's placement) with the engine's registry.
void RegisterArenaComponents();
