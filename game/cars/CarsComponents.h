#pragma once
// Registers the car types with the engine's registry.
void RegisterCarsComponents();
