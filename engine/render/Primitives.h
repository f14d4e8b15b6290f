#pragma once
// Built-in meshes, made by code, all centred on the origin: "Cube" (1 x 1 x 1), "Plane" (1 x 1 in x-z,
// facing up), "Quad" (1 x 1 in x-y, facing -z, toward a camera that looks along +z), "Sphere" (diameter
// 1) and "Cylinder" (diameter 1, height 1 along y). Every triangle's front face points outwards.
#include "engine/mesh/Mesh.h"

#include <memory>
#include <string_view>

namespace engine::primitives {

std::shared_ptr<Mesh> MakeCube();
std::shared_ptr<Mesh> MakePlane();
std::shared_ptr<Mesh> MakeQuad();
std::shared_ptr<Mesh> MakeSphere(int segments = 24, int rings = 12);
std::shared_ptr<Mesh> MakeCylinder(int segments = 24);

// The shared built-in mesh of that name (made once), or nullptr for an unknown name.
std::shared_ptr<Mesh> Get(std::string_view name);
// The names Get knows, for error lines: "Cube, Plane, Quad, Sphere, Cylinder".
const char* KnownNames();

} // namespace engine::primitives
