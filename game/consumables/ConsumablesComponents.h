#pragma once
// Registers the pick-ups, the consumer and its detector with the engine's registry.
void RegisterConsumablesComponents();
