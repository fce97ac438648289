#pragma once
// The SDL libraries for the life of the back end: video and events, image decoding and fonts.
// Headless runs use SDL's dummy video driver so no display is needed.

#include <string>

namespace engine {

class SdlContext {
public:
    // Throws std::runtime_error when SDL's video cannot start.
    explicit SdlContext(bool headless);
    ~SdlContext();
    SdlContext(const SdlContext&) = delete;
    SdlContext& operator=(const SdlContext&) = delete;

    bool headless() const { return headless_; }

private:
    bool headless_;
};

} // namespace engine
