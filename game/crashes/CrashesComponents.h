#pragma once
// Registers the death sources and the referee with the engine's registry.
void RegisterCrashesComponents();
