#pragma once
// The full-screen iris between the board and the out-game view: a hole in a cover shrinks to
// nothing, the caller swaps what is behind it, the hole opens again. Every other view closes
// first and input is locked throughout. A fade that has not ended 2.5 s of real time after its
// start is finished by force, so the screen never stays covered.

#include <functional>
#include <memory>
#include <optional>

#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/tween/SequenceHandle.h"
#include "game/ui/ViewController.h"

namespace game {

class UITransition : public ViewController {
public:
    // The hole's full and closed sizes, the length of each half and the real-time limit.
    static constexpr float kOpenSize = 3000;
    static constexpr float kIrisSeconds = 0.5f;
    static constexpr int kTimeoutMs = 2500;

    // The iris hole; the cover is drawn around it.
    engine::Ref<engine::RectTransform> mask;

    // Covers the screen, runs onFade while covered, holds fadeTime seconds (game time), uncovers
    // and runs onComplete.
    void Fade(float fadeTime, std::function<void()> onFade, std::function<void()> onComplete);
    bool isFading() const { return tw_.IsActive(); }

    bool IsTransitionView() const override { return true; }

    // Lays the transition out under a parent, hidden.
    static UITransition* Build(engine::Transform* parent);

protected:
    void OnClose() override;

private:
    // What one fade shares between its sequence and its watch.
    struct Run {
        std::function<void()> onComplete;
        bool ended = false;
    };
    engine::Task<> FadeRoutine(float fadeTime, std::function<void()> onFade,
                               std::shared_ptr<Run> run, engine::CancellationToken token);
    void EndStep(Run& run);
    void SetMaskSize(float size);

    engine::SequenceHandle tw_;
    std::optional<engine::CancellationTokenSource> timeoutCts_;
};

} // namespace game
