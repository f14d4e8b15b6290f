/*
 * Works out the arena's size once in Awake and shares it through the per-world PlayGroundBounds,
 * which both the announcement and RandomPosition read. RandomPosition is static and needs no
 * generator, but its results make sense only after Awake has set the bounds.
 */
#include "game/arena/PlayGroundGenerator.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/services/PublishingSdk.h"
#include "framework/core/save/LevelSave.h"

using engine::Vec2;
using engine::Vec3;

engine::PerWorld<Vec2> PlayGroundGenerator::PlayGroundBounds{Vec2{0.0f, 0.0f}};
engine::ChannelEvent<Vec2> PlayGroundGenerator::OnPlayerGroundGenerated;

Vec3 PlayGroundGenerator::RandomPosition(const Vec3& position) {
    const float w = PlayGroundBounds->x;
    const float d = PlayGroundBounds->y;
    engine::Random& random = engine::Random::Default();
    // x is drawn before z; a position on a centre line counts as the upper half.
    float x = position.x < w / 2 ? random.Range(w / 2, w - 2) : random.Range(2.0f, w / 2);
    // With d = 60, a position at z = 10 draws from 30 to 58 and one at z = 45 from 2 to 30. A side
    // must be at least 4 for the ranges to run upwards.
    float z = position.z < d / 2 ? random.Range(d / 2, d - 2) : random.Range(2.0f, d / 2);
    Vec3 result{x, 0.0f, z};
    engine::Log::Info("position:{}- result:{}", engine::math::Text(position), engine::math::Text(result));
    return result;
}

void PlayGroundGenerator::Awake() {
    // Multiplied as integers, then converted: 20 cells of size 2 give 40.0.
    PlayGroundBounds = {static_cast<float>(width * cellSize), static_cast<float>(depth * cellSize)};
    engine::PublishingSdk::Current().LevelStarted(
        static_cast<std::int64_t>(TolvaneFramework::Core::SaveData::LevelSave::UILevel()));
}

void PlayGroundGenerator::Start() { StartRoutine(AnnounceWhenReady()); }

engine::Routine PlayGroundGenerator::AnnounceWhenReady() {
    co_await engine::WaitForSeconds{0.25f};
    OnPlayerGroundGenerated.Invoke(PlayGroundBounds);
}
