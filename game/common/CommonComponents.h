#pragma once
// Registers the shared car types with the engine's registry.
void RegisterCommonComponents();
