/*
 * Drives a running engine from test code. Each frame moves the device clock first and then calls
 * the step function, so game code sees the new time within that frame. The pointer calls that take
 * a path turn it into a screen point with PointOf() and pass that to the overload taking a point.
 * Input goes to the engine's Input module, and the whole gestures run frames in between so that
 * the game can react. The reading calls look objects up afresh through ObjectPath and step no
 * frames.
 */
#include "engine/testing/TestDriver.h"

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/ObjectPath.h"
#include "engine/testing/PlayerView.h"
#include "engine/time/ClockModule.h"

namespace engine::testing {

// The default step keeps a reference to the engine, so the engine must outlive the driver.
// DeviceClock() is called for its side effect: with a manual clock in place, device time stands
// still between frames.
TestDriver::TestDriver(Engine& engine, StepFunction step)
    : engine_(engine), step_(std::move(step)) {
    if (!step_) {
        step_ = [&engine](double seconds) { engine.Step(seconds); };
    }
    DeviceClock();
}

void TestDriver::Step() {
    // Whole ticks per frame that add up to exactly one second every 60 frames.
    constexpr int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
    // The advance is the difference of two running totals, so rounding never piles up. With
    // 10,000,000 ticks a second the first three frames add 166,666, 166,667 and 166,667 ticks,
    // together exactly 500,000.
    int64_t before = clockFrames_ * kTicksPerSecond / 60;
    ++clockFrames_;
    int64_t after = clockFrames_ * kTicksPerSecond / 60;
    // Looked up again each frame because the module's clock can be replaced between frames; while
    // the system clock runs there is nothing to advance.
    if (ManualClock* manual = engine_.Module<ClockModule>().manualClock()) {
        manual->Advance(TimeSpan(after - before));
    }
    step_(kFrameSeconds);
}

void TestDriver::Frames(int count) {
    for (int i = 0; i < count && !engine_.quitRequested(); ++i) {
        Step();
    }
}

int TestDriver::FramesFor(double seconds) {
    // Written as a negation so that NaN also gives 0 frames, as zero and negative times do.
    if (!(seconds > 0)) {
        return 0;
    }
    // A hair of slack so that 0.5 s is 30 frames, not 31 from rounding of the division.
    double frames = std::ceil(seconds / kFrameSeconds - 1e-6);
    // The limit is tested on the double, since casting a value too large for int is undefined. An
    // infinite time ends up here too.
    return frames >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max()
                                                     : static_cast<int>(frames);
}

int TestDriver::Wait(double seconds) {
    int64_t before = engine_.time().frameCount;
    Frames(FramesFor(seconds));
    // Counted from the engine's own frame number, so a wait cut short by a quit reports the frames
    // that really ran.
    return static_cast<int>(engine_.time().frameCount - before);
}

bool TestDriver::RunUntil(const std::function<bool()>& condition, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        // Tested before the quit request, so a condition met in the very frame that asked to quit
        // still counts as held.
        if (condition()) {
            return true;
        }
        if (engine_.quitRequested()) {
            return false;
        }
        Step();
    }
    return condition();
}

ManualClock& TestDriver::DeviceClock() {
    ClockModule& clocks = engine_.Module<ClockModule>();
    if (ManualClock* manual = clocks.manualClock()) {
        return *manual;
    }
    // The manual clock starts at the replaced clock's current time, so the game sees no jump when
    // the driver takes over.
    return clocks.UseManualClock(clocks.clock().UtcNow());
}

void TestDriver::Clock(double seconds) {
    DeviceClock().AdvanceSeconds(seconds);
}

void TestDriver::Press(Vec2 point) {
    Input& input = engine_.Module<Input>();
    // The pointer is moved first so that it is already at the point when the button goes down.
    input.PointerMove(point);
    input.PointerDown(point);
}

void TestDriver::Move(Vec2 point) {
    engine_.Module<Input>().PointerMove(point);
}

void TestDriver::Release(Vec2 point) {
    engine_.Module<Input>().PointerUp(point);
}

void TestDriver::Tap(Vec2 point) {
    Press(point);
    Frames(1);
    Release(point);
    Frames(1);
}

void TestDriver::Drag(Vec2 from, Vec2 to, int moveFrames) {
    Press(from);
    Frames(1);
    for (int i = 1; i <= moveFrames; ++i) {
        // Counting from 1 makes the last move land on the target: two moves go to 0.5 and 1.0 of
        // the way. With moveFrames 0 the loop, and so the division, is skipped.
        Move(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(moveFrames)));
        Frames(1);
    }
    Release(to);
    Frames(1);
}

std::optional<Vec2> TestDriver::PointOf(std::string_view path) const {
    GameObject* go = ObjectPath::Find(path);
    // An object also counts as inactive when one of its parents is.
    if (!go || !go->activeInHierarchy()) {
        return std::nullopt;
    }
    Vec2 point = PlayerView::ScreenPoint(*go);
    if (!PlayerView::OnScreen(point)) {
        return std::nullopt;
    }
    return point;
}

bool TestDriver::Press(std::string_view path) {
    auto point = PointOf(path);
    if (point) {
        Press(*point);
    }
    return point.has_value();
}

bool TestDriver::Move(std::string_view path) {
    auto point = PointOf(path);
    if (point) {
        Move(*point);
    }
    return point.has_value();
}

bool TestDriver::Release(std::string_view path) {
    auto point = PointOf(path);
    if (point) {
        Release(*point);
    }
    return point.has_value();
}

bool TestDriver::Tap(std::string_view path) {
    auto point = PointOf(path);
    if (!point) {
        return false;
    }
    Tap(*point);
    return true;
}

bool TestDriver::Drag(std::string_view fromPath, std::string_view toPath, int moveFrames) {
    auto from = PointOf(fromPath);
    auto to = PointOf(toPath);
    // Both ends are resolved before anything is pressed, so a missing target leaves no pointer
    // held down. The target's point is fixed here and does not follow an object that moves during
    // the drag.
    if (!from || !to) {
        return false;
    }
    Drag(*from, *to, moveFrames);
    return true;
}

void TestDriver::Back() {
    engine_.Module<Input>().KeyDown(KeyCode::Back);
    Frames(1);
}

void TestDriver::Type(std::string_view utf8) {
    engine_.Module<Input>().TypeText(std::string(utf8));
    Frames(1);
}

void TestDriver::Pause() {
    engine_.SetApplicationPaused(true);
}

void TestDriver::Resume() {
    engine_.SetApplicationPaused(false);
}

void TestDriver::Quit() {
    engine_.Quit();
}

GameObject* TestDriver::Find(std::string_view path) const {
    return ObjectPath::Find(path);
}

bool TestDriver::IsActive(std::string_view path) const {
    GameObject* go = ObjectPath::Find(path);
    return go && go->activeInHierarchy();
}

std::optional<std::string> TestDriver::TextOf(std::string_view path) const {
    GameObject* go = ObjectPath::Find(path);
    // An empty result can mean either that no object was found or that the object has no text to
    // read.
    return go ? PlayerView::TextOf(*go) : std::nullopt;
}

std::optional<Rect> TestDriver::ScreenRect(std::string_view path) const {
    GameObject* go = ObjectPath::Find(path);
    if (!go) {
        return std::nullopt;
    }
    return PlayerView::ScreenRect(*go);
}

std::vector<std::string> TestDriver::OpenScreenNames() const {
    return engine_.Module<OpenScreens>().Names();
}

void TestDriver::SetScreensProvider(OpenScreens::Provider provider) {
    screensProvider_ = engine_.Module<OpenScreens>().SetProvider(std::move(provider));
}

Bitmap TestDriver::Screenshot() const {
    auto& render = engine_.Module<RenderModule>();
    // When frames are stepped without drawing, the back end may hold an old picture or none, so
    // one is drawn before reading the pixels.
    if (!render.drawsEveryFrame()) {
        render.RenderFrame();
    }
    return render.backend().ReadPixels();
}

bool TestDriver::SaveScreenshot(const std::filesystem::path& file) const {
    Bitmap frame = Screenshot();
    if (frame.empty()) {
        Log::Error("TestDriver", "no drawn frame to save as {}", file.string());
        return false;
    }
    std::error_code ec;
    // A bare file name has no folder to create. An error from creating one is not tested here; it
    // shows as a failed SavePng below.
    if (file.has_parent_path()) {
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    if (!engine_.Module<RenderModule>().backend().SavePng(frame, file)) {
        Log::Error("TestDriver", "cannot write the screenshot to {}", file.string());
        return false;
    }
    return true;
}

} // namespace engine::testing
