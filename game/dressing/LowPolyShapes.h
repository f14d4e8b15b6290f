#pragma once
// The shapes a LowPolyMesh can name, each centred on its object's origin:
//   "Box"      size; with inset > 0 its top edges are chamfered by inset (a car body)
//   "Frustum"  size; its top face is inset on every side (a cabin)
//   "Cylinder" axis along x: width size.x, diameter size.y, `segments` sides (a wheel)
//   "Mouth"    size; an upper and a lower jaw meeting at y = 0, with blend shape 0 ("Open") parting them
//   "Cells"    every other cell of a cellSize grid over size.x by size.z, facing up (floor cells)
//   "Rim"      a band of width inset around a size.x by size.z rectangle, size.y high (arena border)
#include "engine/mesh/Mesh.h"
#include "engine/math/Math.h"
#include "engine/render/BlendShapes.h"

#include <string>

struct ShapeSpec {
    std::string shape;
    engine::Vec3 size{1.0f};
    float inset = 0.0f;
    int segments = 12;
    float cellSize = 1.0f;

    bool operator==(const ShapeSpec&) const = default;
};

// At full weight of "Open" the lower jaw drops by this share of the mouth's height, the upper one rises.
inline constexpr float kMouthJawDrop = 0.6f;
inline constexpr float kMouthJawRise = 0.15f;

// Fills mesh with the shape, and blendShapes (when given) with the shape's blend shapes, none for most;
// false (both untouched) for an unknown shape name.
bool BuildShape(const ShapeSpec& spec, engine::Mesh& mesh, engine::BlendShapes* blendShapes = nullptr);
