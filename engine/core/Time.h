#pragma once
// Frame time: scaled game time, unscaled real time, the fixed step and the frame count.

#include <cstdint>

namespace engine {

struct Time {
    float deltaTime = 0;         // scaled, clamped to maximumDeltaTime
    float unscaledDeltaTime = 0; // real seconds of this frame
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    double time = 0;         // scaled seconds since start
    double unscaledTime = 0; // real seconds since start
    double fixedTime = 0;
    double realtimeSinceStartup = 0;
    int64_t frameCount = 0;
    bool inFixedTimeStep = false;

    // The running engine's time; valid while an Engine exists.
    static Time& Get();
};

} // namespace engine
