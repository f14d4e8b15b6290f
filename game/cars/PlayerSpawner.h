#pragma once
// Fills the arena with cars once it is ready: the player's car on slot 0 and the computer cars on
// slots 1 to 3, each created from its template, placed at the middle of an edge two units in, facing
// the centre, and coloured by slot. Announces the car the camera follows.
#include "engine/assets/AssetReference.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class PlayerSpawner : public engine::Behaviour {
public:
    static void Describe(engine::TypeBuilder<PlayerSpawner>& t) {
        t.Field("player", &PlayerSpawner::player)
            .Field("ai", &PlayerSpawner::ai)
            .Field("aiCount", &PlayerSpawner::aiCount)
            .Field("spawnPlayer", &PlayerSpawner::spawnPlayer)
            .Field("carColors", &PlayerSpawner::carColors);
    }

    engine::AssetReference player; // the player's car (carries PlayerInputProvider)
    engine::AssetReference ai;     // a computer car (carries AIInputProvider)
    int aiCount = 0;               // 0 to 3: the free slots
    bool spawnPlayer = false;
    // Colour by slot; needs aiCount + 1 entries, entry 0 even without the player.
    std::vector<engine::Color> carColors;

    // The car the camera is to follow: the player's, or the first computer car without a player.
    static engine::ChannelEvent<engine::Transform*> OnPlayerSpawned;

    // Slot positions and facing directions for the current PlayGroundBounds; an index outside 0..3
    // logs a warning and gives (0, 0, -10) facing straight up.
    static engine::Vec3 GetSpawnPositionInPlayGround(int index);
    static engine::Vec3 GetSpawnRotationInPlayground(int index);

    void Awake() override;
    void OnDestroy() override;

private:
    void PlayGroundGeneratorOnOnPlayerGroundGenerated(engine::Vec2 bounds);
    // Requests a car; on completion it is placed on its slot.
    void Spawn(const engine::AssetReference& prefab, int index);
    void PlacePlayer(engine::GameObject& car);
    void PlaceAI(engine::GameObject& car, int index);
    // Puts the car on its slot facing the slot's direction, and notes it in the trace.
    static void PlaceOnSlot(engine::GameObject& car, int index, bool isPlayer);
    void SetColor(engine::GameObject& car, int index) const;
};
