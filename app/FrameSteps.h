#pragma once
// The time step of each frame of a replay: the recorded steps, in order, while there are any, then the
// run's own. After each recorded frame the game time reached is checked against the recording.
#include "app/InputScript.h"

#include <string>
#include <vector>

namespace app {

class FrameSteps {
public:
    FrameSteps(std::vector<ScriptedFrame> frames, std::string source)
        : frames_(std::move(frames)), source_(std::move(source)) {}

    // The file brings frame steps.
    bool Recorded() const { return !frames_.empty(); }
    // The step of the next frame: the next recorded one, or fallback once they are used up.
    float Next(float fallback);
    // After a frame: one warning the first time a recorded frame ends at another game time than recorded.
    void Check(double gameTime);

private:
    std::vector<ScriptedFrame> frames_;
    std::string source_;
    std::size_t next_ = 0;
    bool lastRecorded_ = false;
    bool warned_ = false;
};

} // namespace app
