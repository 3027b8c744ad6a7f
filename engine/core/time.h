#pragma once
#include <cstdint>

namespace engine {

// Frame time. Game-time delta = real delta x time scale; real delta is unscaled.
struct Time {
    double timeScale = 1.0;
    double deltaTime = 0;          // game seconds of this frame
    double unscaledDeltaTime = 0;  // real seconds of this frame
    double time = 0;               // game seconds since start
    double realtimeSinceStartup = 0;
    double fixedDeltaTime = 1.0 / 60.0;   // physics step, game seconds
    double maximumDeltaTime = 1.0 / 3.0;  // longest game delta one frame may take
    double fixedAccumulator = 0;
    std::uint64_t frameCount = 0;
};

}  // namespace engine
