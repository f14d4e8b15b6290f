#pragma once
// Frame time as components read it. Inside a fixed step DeltaTime reads the
// fixed step, as physics code expects.
#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();          // scaled, capped; the fixed step inside FixedUpdate
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static float GameTime();           // scaled seconds since start
    static double GameTimePrecise();
    static float UnscaledTime();
    static std::int64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
    static bool InFixedStep();
    static int TargetFrameRate();      // -1: uncapped
    static void SetTargetFrameRate(int framesPerSecond);

    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;
};

// The numbers behind Time, advanced by the World's frame.
struct TimeState {
    double time = 0.0;
    double fixedTime = 0.0;
    double unscaledTime = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = Time::kDefaultFixedDeltaTime;
    float timeScale = 1.0f;
    std::int64_t frameCount = 0;
    bool inFixedStep = false;
    int targetFrameRate = -1;
    // The most whole fixed steps a frame may leave due for the frames after it. 0: a frame runs every
    // step due, so the physics clock stays within a step of the frame's. N > 0 paces a real-time run
    // whose frames come unevenly: a frame runs one step while no more than N are left due, and when
    // more would be, runs the steps over N too; the physics clock stays within N + 1 steps of the
    // frame's, game speed is kept, and a frame without a step due takes one of those left.
    int deferredFixedStepLimit = 0;
};

} // namespace engine
