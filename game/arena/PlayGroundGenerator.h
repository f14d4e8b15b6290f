#pragma once
// The arena's extent: turns the grid settings into the rectangle (0,0)-(W,D)
// on y = 0, reports the level start, announces the arena 0.25 s after its first
// frame, and hands computer cars destinations across the arena.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

class PlayGroundGenerator : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<PlayGroundGenerator>& t) {
        t.Field("width", &PlayGroundGenerator::width)
            .Field("depth", &PlayGroundGenerator::depth)
            .Field("cellSize", &PlayGroundGenerator::cellSize);
    }

    int width = 0;
    int depth = 0;
    int cellSize = 2;

    // (W, D); (0, 0) until a generator has been created.
    static engine::PerWorld<engine::Vec2> PlayGroundBounds;
    // Raised once per generator when the arena is ready.
    static engine::ChannelEvent<engine::Vec2> OnPlayerGroundGenerated;

    // A destination in the quadrant diagonally across from position, 2 units inside the edges.
    static engine::Vec3 RandomPosition(const engine::Vec3& position);

    void Awake() override;
    void Start() override;

private:
    engine::Routine AnnounceWhenReady();
};
