#pragma once
// A recorded match replayed straight against Bullet, as a careful user of the library would write
// it: the same bodies and colliders switched on and off, moved, rescaled and given new hulls in the
// same frames, the same steps, the computer cars' wall probes and the ground checks on their
// schedules, and the new contacts found from the manifolds. The floor our frame is measured against.
#include "MatchRecording.h"

#include <memory>

namespace matchbench {

class BareMatchFloor {
public:
    explicit BareMatchFloor(const MatchRecording& recording);
    ~BareMatchFloor();
    BareMatchFloor(const BareMatchFloor&) = delete;
    BareMatchFloor& operator=(const BareMatchFloor&) = delete;

    // Replays the next recorded frame; false once every frame has been replayed.
    bool StepFrame();
    long Enters() const;
    long Rays() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace matchbench
