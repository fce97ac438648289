#pragma once
// Plays the game as a player would, without a window: steps frames at a fixed 1/60 s, moves
// game time and the device clock with them (and the clock alone on request), presses, drags and
// taps at points or on objects named by path, presses the back key, pauses and resumes, and reads
// what is on the screen.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/event/Event.h"
#include "engine/render/Bitmap.h"
#include "engine/ui/OpenScreens.h"

namespace engine {
class Engine;
class GameObject;
class ManualClock;
} // namespace engine

namespace engine::testing {

class TestDriver {
public:
    // The fixed frame length, and how many frames the movement of a drag takes.
    static constexpr double kFrameSeconds = 1.0 / 60.0;
    static constexpr int kDragMoveFrames = 10;
    // Runs one frame of the given length; the app passes its own so frames are also drawn.
    using StepFunction = std::function<void(double seconds)>;

    // Without a step function, frames are Engine::Step alone.
    explicit TestDriver(Engine& engine, StepFunction step = {});

    // Time. Frames stop early once the game has been asked to quit.
    void Frames(int count);
    // Runs enough whole frames to cover the seconds; returns how many ran.
    int Wait(double seconds);
    static int FramesFor(double seconds);
    // Steps until the condition holds (checked before each frame and after the last), at most
    // maxFrames frames; whether it held.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames);
    // The device clock: a manual one (the one already in use, or one put in at the system's
    // time when the driver starts) that moves on with every frame the driver runs.
    ManualClock& DeviceClock();
    // Moves the device clock by the seconds (negative turns it back); game time is untouched.
    void Clock(double seconds);

    // The pointer at screen points (origin bottom-left). Press, Move and Release queue input
    // for the next frame; Tap and Drag run the frames a player's gesture takes.
    void Press(Vec2 point);
    void Move(Vec2 point);
    void Release(Vec2 point);
    // Press, a frame, release, a frame.
    void Tap(Vec2 point);
    // Press, a frame, moveFrames moves a frame each, release on the target, a frame.
    void Drag(Vec2 from, Vec2 to, int moveFrames = kDragMoveFrames);
    // The same on objects; false, with nothing done, unless every object is found, active and
    // on the screen.
    bool Press(std::string_view path);
    bool Move(std::string_view path);
    bool Release(std::string_view path);
    bool Tap(std::string_view path);
    bool Drag(std::string_view fromPath, std::string_view toPath, int moveFrames = kDragMoveFrames);
    // Where a tap on the object at this path lands, when it is found, active and on the screen.
    std::optional<Vec2> PointOf(std::string_view path) const;

    // The phone's back key, then a frame.
    void Back();
    // Text typed on the keyboard (into the focused text field), then a frame.
    void Type(std::string_view utf8);
    // The application going to the background and coming back.
    void Pause();
    void Resume();
    // Quits as the player would.
    void Quit();

    // Reading the screen.
    GameObject* Find(std::string_view path) const;
    bool IsActive(std::string_view path) const;
    std::optional<std::string> TextOf(std::string_view path) const;
    std::optional<Rect> ScreenRect(std::string_view path) const;
    // The open screens' names, front last, from the provider the game set.
    std::vector<std::string> OpenScreenNames() const;
    // Sets the provider for as long as this driver lives.
    void SetScreensProvider(OpenScreens::Provider provider);
    // The last drawn frame (drawn now when frames are not drawn every step); empty without a
    // drawing back end.
    Bitmap Screenshot() const;
    // Writes the last frame as PNG, creating its folder; false (and a log line) when it cannot.
    bool SaveScreenshot(const std::filesystem::path& file) const;

    Engine& engine() const { return engine_; }

private:
    // One frame; the device clock moves on by the frame's length first.
    void Step();

    Engine& engine_;
    StepFunction step_;
    Subscription screensProvider_;
    int64_t clockFrames_ = 0;
};

} // namespace engine::testing
