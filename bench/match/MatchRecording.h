#pragma once
// What a match asks of physics, frame by frame, read off the engine's own components: every
// collider's shape and its changes (switched on or off, moved, rescaled, given a new mesh), the rigid
// bodies' poses after each step, and which cars probe for walls and ground. Replayed against bare
// Bullet it is the floor our frame is measured against.
#include "engine/math/Math.h"

#include <array>
#include <cstdint>
#include <vector>

namespace matchbench {

class MatchRig;

struct MatchRecording {
    enum class Kind : std::uint8_t { Box, Sphere, Mesh };

    struct Collider {
        Kind kind = Kind::Box;
        bool trigger = false;
        int layer = 0;
        int body = -1; // index into bodies, or -1 for a collider standing alone (static)
        engine::Vec3 center{0.0f};
        engine::Vec3 size{1.0f};
        float radius = 0.5f;
    };
    struct Body {
        bool kinematic = false;
        bool gravity = true;
        int constraints = 0;
        float mass = 1.0f;
        int wallMask = 0; // a computer car's probes: their layers and length; 0 for none
        float probeLength = 0.0f;
        int groundMask = 0; // the ground check's layers; 0 for none
    };
    // A collider's state from this frame on. Standalone colliders are placed in the world; a body's
    // colliders relative to their body.
    struct Change {
        int collider = 0;
        bool on = false;
        engine::Vec3 position{0.0f};
        engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        engine::Vec3 scale{1.0f};
        int mesh = -1; // index into meshes: the collider's hull points from now on; -1 keeps them
    };
    struct Pose {
        int body = 0;
        engine::Vec3 position{0.0f};
        engine::Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct Frame {
        bool physicsStep = false;
        bool inGame = false;            // computer cars and ground checks probe
        std::size_t changesEnd = 0;     // changes[previous frame's end, changesEnd) apply before it
        std::size_t posesEnd = 0;       // poses[previous end, posesEnd): where the step leaves bodies
        std::uint32_t groundActive = 0; // bit per body: its ground check is running
    };

    std::vector<Collider> colliders;
    std::vector<Body> bodies;
    std::vector<std::vector<engine::Vec3>> meshes;
    std::vector<Change> changes;
    std::vector<Pose> poses;
    std::vector<Frame> frames;
    std::array<std::uint32_t, 32> layerMasks{}; // the layer collision matrix
    engine::Vec3 gravity{0.0f, -9.81f, 0.0f};
    float fixedDeltaTime = 0.02f;
};

// Plays the match on from its press to its outcome (or the cap), recording each frame.
void RecordMatch(MatchRig& rig, MatchRecording& recording, std::int64_t frameCap);

} // namespace matchbench
