/*
 * Forwards the given segment pointer, unchanged, to the static event's subscribers.
 */
#include "game/trails/TrailEventChannel.h"

void TrailEventChannel::TriggerSegmentRising(TailPart* segment) {
    OnSegmentRising.Invoke(segment);
}
