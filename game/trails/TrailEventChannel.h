#pragma once
// The channel of trail segments: each segment announces the moment it starts to rise, so listeners
// near it (the player's car, for its sound) can answer without watching every segment.
#include "engine/core/Event.h"

class TailPart;

class TrailEventChannel {
public:
    TrailEventChannel() = delete;

    static inline engine::ChannelEvent<TailPart*> OnSegmentRising;

    // A segment has started to rise.
    static void TriggerSegmentRising(TailPart* segment);
};
