/*
 * Runs a fade as one tween sequence watched by a coroutine. Fade ends any earlier fade, opens the
 * view, locks input and starts FadeRoutine, which builds the sequence and then waits for its last
 * step or a real-time deadline. The last step calls EndStep; if the deadline comes first, the
 * routine does the same closing work itself. Both share a Run, whose ended flag keeps onComplete
 * to one call.
 */
#include "game/ui/UITransition.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// Keeps an exception from a caller's callback out of the fade, so the steps after it, above all
// Close and InputRelease, still run.
void RunLogged(const std::function<void()>& f, const char* what) {
    if (!f) {
        return;
    }
    try {
        f();
    } catch (const std::exception& e) {
        engine::Log::Error("UITransition", "{}{}", what, e.what());
    } catch (...) {
        engine::Log::Error("UITransition", "{}an unknown failure", what);
    }
}

} // namespace

void UITransition::SetMaskSize(float size) {
    if (mask) {
        mask->SetSizeDelta({size, size});
    }
}

void UITransition::Fade(float fadeTime, std::function<void()> onFade,
                        std::function<void()> onComplete) {
    // The earlier fade has to finish before Open below, since its last step closes this same view.
    // tw_ is emptied first so that a close during the kill finds no active sequence to kill again.
    if (tw_.IsActive()) {
        auto previous = tw_;
        tw_ = {};
        previous.Kill(true);
    }
    // Ends the earlier routine's wait; it sees its token cancelled and returns without forcing an
    // end.
    if (timeoutCts_) {
        timeoutCts_->Cancel();
    }
    timeoutCts_.emplace();
    AllForceClose();
    Open();
    InputLock();
    SetMaskSize(kOpenSize);
    // A tween left on the hole would compete with the new one for its size.
    engine::Tweens::Kill(&transform());
    if (mask) {
        engine::Tweens::Kill(mask.get());
    }
    auto run = std::make_shared<Run>();
    run->onComplete = std::move(onComplete);
    FadeRoutine(fadeTime, std::move(onFade), run, timeoutCts_->Token()).BindTo(*this);
}

void UITransition::EndStep(Run& run) {
    if (run.ended) {
        return;
    }
    // Set before the callback and the close, so that a second call returns at once.
    run.ended = true;
    // The sequence is ending with this step; the close must not complete it again.
    tw_ = {};
    // Runs while the view is still open and input is still locked.
    RunLogged(run.onComplete, "Error in onComplete callback: ");
    Close();
    InputRelease();
}

engine::Task<> UITransition::FadeRoutine(float fadeTime, std::function<void()> onFade,
                                         std::shared_ptr<Run> run,
                                         engine::CancellationToken token) {
    try {
        engine::Ref<UITransition> self(this);
        std::weak_ptr<Run> weakRun = run;
        auto seq = engine::Tweens::Sequence();
        if (mask) {
            seq.Append(engine::Tweens::SizeDelta(*mask, {0, 0}, kIrisSeconds)
                           .SetEase(engine::Ease::InOutQuad));
        }
        seq.AppendCallback([onFade] { RunLogged(onFade, "Error in onFade callback: "); });
        seq.AppendInterval(fadeTime);
        if (mask) {
            seq.Append(engine::Tweens::SizeDelta(*mask, {kOpenSize, kOpenSize}, kIrisSeconds)
                           .SetEase(engine::Ease::InOutQuad));
        }
        // Holds the run weakly, so a last step that comes after the routine has let the run go
        // does nothing.
        seq.AppendCallback([self, weakRun] {
            auto r = weakRun.lock();
            if (self && r) {
                self->EndStep(*r);
            }
        });
        seq.SetTarget(transform());
        tw_ = seq;

        auto timeout = engine::CancellationTokenSource::CreateLinkedTokenSource({token});
        // With a mask the two halves take 0.5 s each, which leaves 1.5 s of the 2.5 s for fadeTime
        // at normal game speed. The limit is in real time, so it still comes when game time stands
        // still.
        timeout.CancelAfter(kTimeoutMs / 1000.0, engine::TimeKind::Real);
        auto ended = engine::Tasks::WaitUntil([run] { return run->ended; }, timeout.Token());
        bool inTime = co_await ended;
        // Only the deadline gets past here; a cancelled fade belongs to a close or to a newer
        // Fade, which a forced end would disturb.
        if (inTime || token.IsCancellationRequested()) {
            co_return;
        }
        engine::Log::Warn("UITransition", "Fade transition timed out, forcing completion");
        if (seq.IsActive()) {
            tw_ = {};
            seq.Kill(true);
        }
        SetMaskSize(kOpenSize);
        // Completing the sequence above may already have run EndStep.
        if (!run->ended) {
            run->ended = true;
            RunLogged(run->onComplete, "Error in forced onComplete callback: ");
            Close();
            InputRelease();
        }
        engine::Log::Info("UITransition", "Fade transition completed via timeout");
    } catch (const std::exception& e) {
        engine::Log::Error("UITransition", "Error in fade transition: {}", e.what());
        if (tw_.IsActive()) {
            auto active = tw_;
            tw_ = {};
            active.Kill(true);
        }
        SetMaskSize(kOpenSize);
        Close();
        InputRelease();
    }
}

void UITransition::OnClose() {
    // The routine is cancelled before the sequence is completed, so its deadline does not act on a
    // view that has closed.
    if (timeoutCts_) {
        timeoutCts_->Cancel();
        timeoutCts_.reset();
    }
    if (tw_.IsActive()) {
        auto active = tw_;
        tw_ = {};
        active.Kill(true);
    }
}

UITransition* UITransition::Build(engine::Transform* parent) {
    // Layout: the hole in the middle of the screen and four cover bars around it, each long
    // and wide enough to cover the whole view when the hole is closed.
    constexpr float kBar = 4000;
    const engine::Color kCover = engine::Color::FromRgba8(24, 22, 30);

    auto* root = UIFactory::Fill("transition", parent);
    auto* view = root->AddComponent<UITransition>();
    view->tweenType = TweenType::None;
    view->order = 1000;
    view->preventBackbutton = true;
    view->ignoreInputLock = true;
    view->ThisCanvas().SetSortingLayerName("Popup-1");

    auto* hole = UIFactory::Rect("mask", &root->transform(), {kOpenSize, kOpenSize});
    view->mask = hole->transform().rectTransform();
    struct Side {
        const char* name;
        engine::Vec2 anchor;
        engine::Vec2 pivot;
        engine::Vec2 size;
    };
    // Each pivot sits on the side facing the hole, so the bar's inner edge follows the hole's
    // edge: at a hole width of 1000 the left bar ends 500 left of the middle, at 0 in the middle
    // itself.
    const Side sides[] = {
        {"coverLeft", {0, 0.5f}, {1, 0.5f}, {kBar, kBar * 2}},
        {"coverRight", {1, 0.5f}, {0, 0.5f}, {kBar, kBar * 2}},
        {"coverTop", {0.5f, 1}, {0.5f, 0}, {kBar * 2, kBar}},
        {"coverBottom", {0.5f, 0}, {0.5f, 1}, {kBar * 2, kBar}},
    };
    for (const auto& side : sides) {
        auto* bar = engine::GameObject::CreateUI(side.name, &hole->transform());
        auto& rt = *bar->transform().rectTransform();
        rt.SetAnchors(side.anchor, side.anchor);
        rt.SetPivot(side.pivot);
        rt.SetSizeDelta(side.size);
        rt.SetAnchoredPosition({0, 0});
        bar->AddComponent<engine::Image>()->SetColor(kCover);
    }
    root->SetActive(false);
    return view;
}

} // namespace game
