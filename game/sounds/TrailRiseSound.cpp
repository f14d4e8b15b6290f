/*
 * Hears rising segments through a shared channel and plays for those that pass the owner, interval
 * and distance checks in turn.
 */
#include "game/sounds/TrailRiseSound.h"

#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/trails/TailPart.h"
#include "game/trails/TailSpawner.h"
#include "game/trails/TrailEventChannel.h"

void TrailRiseSound::Awake() {
    engine::Audio::Prepare(sound);
    TrailEventChannel::OnSegmentRising.Subscribe(this, &TrailRiseSound::TrailEventChannelOnOnSegmentRising);
}

void TrailRiseSound::OnDestroy() {
    TrailEventChannel::OnSegmentRising.Unsubscribe(this, &TrailRiseSound::TrailEventChannelOnOnSegmentRising);
}

void TrailRiseSound::TrailEventChannelOnOnSegmentRising(TailPart* segment) {
    if (!segment || !sound || !IsActiveAndEnabled()) return;
    // Comparing hierarchy roots finds the car's own trail wherever the spawner sits under it; a
    // segment without an owner goes on to the next checks.
    if (TailSpawner* owner = segment->Owner(); owner && owner->transform().Root() == transform().Root())
        return;
    const double now = engine::Time::GameTimePrecise();
    if (now - lastPlayed_ < interval) return;
    const engine::Vec3 offset = segment->transform().Position() - transform().Position();
    // Compares squares to spare a root: at radius 2.5, an offset of 2 and 1.5 gives 6.25 and still
    // plays.
    if (offset.x * offset.x + offset.z * offset.z > radius * radius) return;
    // Set only when a sound plays, so a distant segment does not silence a near one.
    lastPlayed_ = now;
    engine::Audio::Play(*sound, volume);
}
