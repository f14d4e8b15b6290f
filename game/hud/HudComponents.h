#pragma once
// Registers the heads-up components with the component registry.
void RegisterHudComponents();
