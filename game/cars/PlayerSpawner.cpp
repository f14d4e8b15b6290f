/*
 * Creates the cars when the arena reports that it is generated. Each Spawn sends an asynchronous
 * request carrying its slot index, and on completion the car goes to PlacePlayer or PlaceAI, which
 * share PlaceOnSlot and SetColor. The slot index ties it together: it selects position, facing,
 * name suffix and colour. The bounds must be set before a car is placed, since positions are
 * worked out from them at that moment.
 */
#include "game/cars/PlayerSpawner.h"

#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/trace/Trace.h"
#include "game/arena/PlayGroundGenerator.h"
#include "game/common/ColorHolder.h"

#include <fmt/format.h>

using engine::Vec3;

engine::ChannelEvent<engine::Transform*> PlayerSpawner::OnPlayerSpawned;

namespace {
constexpr float kEdgeInset = 2.0f;
const Vec3 kOffSlotPosition{0.0f, 0.0f, -10.0f};
constexpr const char* kBadSlot = "Character Index not suitable, return Vector3.back*10";
} // namespace

// The arena spans 0 to w in x and 0 to d in z. For bounds of 20 by 30 the slots are (10, 0, 2),
// (18, 0, 15), (10, 0, 28) and (2, 0, 15).
Vec3 PlayerSpawner::GetSpawnPositionInPlayGround(int index) {
    const float w = PlayGroundGenerator::PlayGroundBounds->x;
    const float d = PlayGroundGenerator::PlayGroundBounds->y;
    switch (index) {
    case 0:
        return {w / 2, 0.0f, kEdgeInset};
    case 1:
        return {w - kEdgeInset, 0.0f, d / 2};
    case 2:
        return {w / 2, 0.0f, d - kEdgeInset};
    case 3:
        return {kEdgeInset, 0.0f, d / 2};
    default:
        engine::Log::Warning("{}", kBadSlot);
        return kOffSlotPosition;
    }
}

// Gives a direction vector, not angles; it must stay paired with the positions so that each car
// faces inward, as slot 1 at high x faces -x.
Vec3 PlayerSpawner::GetSpawnRotationInPlayground(int index) {
    switch (index) {
    case 0:
        return {0.0f, 0.0f, 1.0f};
    case 1:
        return {-1.0f, 0.0f, 0.0f};
    case 2:
        return {0.0f, 0.0f, -1.0f};
    case 3:
        return {1.0f, 0.0f, 0.0f};
    default:
        engine::Log::Warning("{}", kBadSlot);
        return engine::math::Up;
    }
}

void PlayerSpawner::Awake() {
    PlayGroundGenerator::OnPlayerGroundGenerated.Subscribe(
        this, &PlayerSpawner::PlayGroundGeneratorOnOnPlayerGroundGenerated);
}

void PlayerSpawner::OnDestroy() {
    // The generator's event is static, so a destroyed spawner has to leave it.
    PlayGroundGenerator::OnPlayerGroundGenerated.Unsubscribe(
        this, &PlayerSpawner::PlayGroundGeneratorOnOnPlayerGroundGenerated);
}

void PlayerSpawner::PlayGroundGeneratorOnOnPlayerGroundGenerated(engine::Vec2) {
    if (spawnPlayer) Spawn(player, 0);
    // Computer cars start at slot 1 even without a player, so slot 0 then stays empty.
    for (int i = 1; i <= aiCount; ++i)
        Spawn(ai, i);
}

void PlayerSpawner::Spawn(const engine::AssetReference& prefab, int index) {
    engine::Assets* assets = engine::Assets::CurrentOrNull();
    if (!assets) {
        engine::Log::Error("PlayerSpawner on '{}': no asset system; car {} not created", gameObject().Name(),
                           index);
        return;
    }
    // The spawner may be destroyed while a car loads, hence the weak handle. The index is captured
    // by value, so a car's slot does not depend on the order in which loads finish.
    engine::Weak<PlayerSpawner> self(this);
    assets->InstantiateAsync(prefab).Completed(
        [self, index](const engine::AsyncOperation<engine::Weak<engine::GameObject>>& op) {
            engine::GameObject* car = op.Result().Get();
            if (!car) return; // the asset system has said why
            PlayerSpawner* spawner = self.Get();
            if (!spawner) {
                engine::Log::Warning(
                    "PlayerSpawner gone before car '{}' arrived; it stays where its template puts it",
                    car->Name());
                return;
            }
            if (index == 0)
                spawner->PlacePlayer(*car);
            else
                spawner->PlaceAI(*car, index);
        });
}

void PlayerSpawner::PlacePlayer(engine::GameObject& car) {
    PlaceOnSlot(car, 0, true);
    // Placing comes first so that listeners receive a car already on its slot. They run before the
    // colour is set here.
    if (OnPlayerSpawned.HandlerCount() > 0) OnPlayerSpawned.Invoke(&car.transform());
    SetColor(car, 0);
}

void PlayerSpawner::PlaceAI(engine::GameObject& car, int index) {
    PlaceOnSlot(car, index, false);
    SetColor(car, index);
    // Only slot 1 stands in for the player, so one car at most is announced per generated arena.
    if (!spawnPlayer && index == 1 && OnPlayerSpawned.HandlerCount() > 0)
        OnPlayerSpawned.Invoke(&car.transform());
}

void PlayerSpawner::PlaceOnSlot(engine::GameObject& car, int index, bool isPlayer) {
    engine::Transform& t = car.transform();
    t.SetPosition(GetSpawnPositionInPlayGround(index));
    // LookAt takes a point, so the direction is added to the position, which must therefore be set
    // already.
    t.LookAt(t.Position() + GetSpawnRotationInPlayground(index), engine::math::Up);
    // Copies of one template share its name; the slot tells the cars apart in logs and traces.
    car.SetName(fmt::format("{} {}", car.Name(), index));
    const Vec3 position = t.Position();
    engine::Trace::Write("spawn", {{"car", car.Name()},
                                   {"slot", index},
                                   {"player", isPlayer},
                                   {"x", position.x},
                                   {"z", position.z},
                                   {"yaw", t.EulerAngles().y}});
}

void PlayerSpawner::SetColor(engine::GameObject& car, int index) const {
    ColorHolder* holder = car.GetComponent<ColorHolder>();
    if (!holder) return;
    // The negative test must come before the cast, which would turn -1 into a huge index. Three
    // colours serve slots 0 to 2; slot 3 gets the warning.
    if (index < 0 || static_cast<std::size_t>(index) >= carColors.size()) {
        engine::Log::Warning(
            "PlayerSpawner on '{}': no colour for slot {} ({} in carColors); car '{}' keeps its own",
            gameObject().Name(), index, carColors.size(), car.Name());
        return;
    }
    holder->color = carColors[static_cast<std::size_t>(index)];
}
