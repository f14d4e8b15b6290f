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
};

} // namespace engine
