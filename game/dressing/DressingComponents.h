#pragma once
// Registers the car dressing types (colour setter, wheels, generated low-poly meshes).
void RegisterDressingComponents();
