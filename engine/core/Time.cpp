/*
 * Answers time queries from the current World's clock, so switching Worlds switches the time read.
 * Inside a fixed step, delta time and game time both change to the fixed values, while the
 * unscaled readings stay as they are.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {
namespace {
TimeState& Clock() { return World::Current().Clock(); }
} // namespace

float Time::DeltaTime() {
    const TimeState& t = Clock();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return Clock().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return Clock().fixedDeltaTime; }
// Rounded to float, so small steps fade as the time grows; GameTimePrecise keeps the double.
float Time::GameTime() { return static_cast<float>(GameTimePrecise()); }
double Time::GameTimePrecise() {
    const TimeState& t = Clock();
    return t.inFixedStep ? t.fixedTime : t.time;
}
float Time::UnscaledTime() { return static_cast<float>(Clock().unscaledTime); }
std::int64_t Time::FrameCount() { return Clock().frameCount; }
float Time::TimeScale() { return Clock().timeScale; }
// A negative scale is stored as 0.
void Time::SetTimeScale(float scale) { Clock().timeScale = scale < 0.0f ? 0.0f : scale; }
bool Time::InFixedStep() { return Clock().inFixedStep; }
int Time::TargetFrameRate() { return Clock().targetFrameRate; }
void Time::SetTargetFrameRate(int framesPerSecond) { Clock().targetFrameRate = framesPerSecond; }

} // namespace engine
