/*
 * Hides the screen behind four panels, opens them again, and publishes a per-run flag that says
 * the screen is covered. The completion event starts a time-out and Close side by side. Close's
 * end raises the flag and starts Open; Open's end switches the object off, which drops the
 * subscription and cancels the time-out. A failed animation or an expired time-out goes through
 * ForceCleanup to the same end state, so code waiting on the flag is released as well.
 */
#include "game/root/GameLetterCover.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RectTransform.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"

namespace game {

namespace {

// Above every screen and the loading canvas.
constexpr int kSortingOrder = 30000;
const engine::Color kCoverColor = engine::Color::FromRgba8(62, 48, 58);

} // namespace

bool GameLetterCover::IsLetterAction() {
    auto* state = GameRun::FindCurrent<RunState>();
    return state && state->isLetterAction;
}

void GameLetterCover::SetLetterAction(bool on) {
    GameRun::Current().Get<RunState>().isLetterAction = on;
}

void GameLetterCover::OnEnable() {
    completeInit_ = GameEvents::OnCompleteInitGame().Subscribe([this] { OnCompleteInitGame(); });
    // Clears what an earlier cover of the same run may have left, so a waiter does not take the
    // screen for covered before this one closes.
    SetLetterAction(false);
}

void GameLetterCover::OnDisable() {
    completeInit_.Reset();
    timeout_.Cancel();
}

void GameLetterCover::OnDestroy() {
    timeout_.Cancel();
    StopTweens(false);
}

void GameLetterCover::OnCompleteInitGame() {
    // An earlier time-out is cancelled before its source is replaced, so a repeated event leaves
    // one timer running. The timer starts ahead of the animation and so bounds Close and Open
    // together.
    timeout_.Cancel();
    timeout_ = engine::CancellationTokenSource();
    StartTask(*this, Timeout(timeout_.Token()));
    try {
        Close();
    } catch (const std::exception& e) {
        engine::Log::Error("GameLetterCover", "Error in letter cover animation: {}", e.what());
        ForceCleanup();
    }
}

engine::Task<> GameLetterCover::Timeout(engine::CancellationToken token) {
    auto delay = engine::Tasks::Delay(timeoutDuration, engine::TimeKind::Real, std::move(token));
    // A false result means the delay was cancelled, as OnDisable does once the cover has finished,
    // and no cleanup is wanted then. The default bound is 2 s of real time, against the 0.5 s +
    // 0.5 s that the two halves need.
    if (!co_await delay) {
        co_return;
    }
    engine::Log::Warn("GameLetterCover",
                      "Letter cover animation timed out after {}s, forcing completion",
                      timeoutDuration);
    ForceCleanup();
}

void GameLetterCover::Close() {
    auto sequence = engine::Tweens::Sequence();
    for (size_t i = 0; i < letterCovers.size(); ++i) {
        auto& panel = letterCovers[i]->transform();
        auto tween = i < 2 ? engine::Tweens::ScaleX(panel, 1, kHalfSeconds)
                           : engine::Tweens::ScaleY(panel, 1, kHalfSeconds);
        sequence.Join(tween);
    }
    engine::Ref<GameLetterCover> self(this);
    sequence.SetEase(engine::Ease::InOutQuad).SetTarget(*this).OnComplete([self] {
        if (self) {
            // The flag goes up while the screen is fully covered and before the first opening
            // step, so GameMain can take the loading canvas away behind the panels.
            SetLetterAction(true);
            self->Open();
        }
    });
}

void GameLetterCover::Open() {
    auto sequence = engine::Tweens::Sequence();
    for (size_t i = 0; i < letterCovers.size(); ++i) {
        auto& panel = letterCovers[i]->transform();
        auto tween = i < 2 ? engine::Tweens::ScaleX(panel, 0, kHalfSeconds)
                           : engine::Tweens::ScaleY(panel, 0, kHalfSeconds);
        sequence.Join(tween);
    }
    engine::Ref<GameLetterCover> self(this);
    sequence.SetEase(engine::Ease::InOutQuad).SetTarget(*this).OnComplete([self] {
        if (self) {
            self->gameObject().SetActive(false);
        }
    });
}

void GameLetterCover::StopTweens(bool complete) {
    engine::Tweens::Kill(static_cast<const engine::Object*>(this), complete);
    for (auto& panel : letterCovers) {
        if (panel) {
            engine::Tweens::Kill(&panel->transform(), complete);
        }
    }
}

void GameLetterCover::ForceCleanup() {
    if (!engine::MainThread::IsMainThread()) {
        engine::Log::Error("GameLetterCover", "ForceCleanup must be called from the main thread!");
        return;
    }
    // Completing the open sequence would switch the cover off from inside its callback; the
    // panels are set by hand below instead, so the tweens end without completing.
    StopTweens(false);
    for (auto& panel : letterCovers) {
        if (panel) {
            auto scale = panel->transform().localScale();
            panel->transform().SetLocalScale({0, 0, scale.z});
        }
    }
    // Set even when the panels never met, because GameMain's wait ends on this flag.
    SetLetterAction(true);
    if (gameObject().activeSelf()) {
        gameObject().SetActive(false);
    }
}

GameLetterCover* GameLetterCover::Build() {
    auto* root = engine::GameObject::CreateUI("GameLetterCover");
    root->SetActive(false);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetSortingOrder(kSortingOrder);
    auto* cover = root->AddComponent<GameLetterCover>();
    // Left and right halves close towards the middle along X; top and bottom along Y.
    struct PanelLayout {
        const char* name;
        engine::Vec2 anchorMin, anchorMax, pivot;
    };
    // The order matters: Close and Open treat indexes 0 and 1 as the X pair. Each pivot lies on
    // the outer edge, so coverLeft, anchored from 0 to 0.5 with pivot x 0, grows from the left
    // edge to the middle as its X scale goes from 0 to 1.
    const PanelLayout layouts[] = {
        {"coverLeft", {0, 0}, {0.5f, 1}, {0, 0.5f}},
        {"coverRight", {0.5f, 0}, {1, 1}, {1, 0.5f}},
        {"coverTop", {0, 0.5f}, {1, 1}, {0.5f, 1}},
        {"coverBottom", {0, 0}, {1, 0.5f}, {0.5f, 0}},
    };
    for (const auto& layout : layouts) {
        auto* panel = engine::GameObject::CreateUI(layout.name, &root->transform());
        auto& prt = *panel->transform().rectTransform();
        // Its half of the screen, scaled from the screen's edge (a stretch would take the
        // whole screen and its middle as the pivot).
        prt.SetAnchors(layout.anchorMin, layout.anchorMax);
        prt.SetPivot(layout.pivot);
        prt.SetSizeDelta({0, 0});
        prt.SetAnchoredPosition({0, 0});
        panel->AddComponent<engine::Image>()->SetColor(kCoverColor);
        auto scale = panel->transform().localScale();
        // The size is read before the panel is added, so it equals the panel's own index: 0 and 1
        // start flat along X, 2 and 3 along Y.
        bool alongX = cover->letterCovers.size() < 2;
        panel->transform().SetLocalScale(alongX ? engine::Vec3{0, scale.y, scale.z}
                                                : engine::Vec3{scale.x, 0, scale.z});
        cover->letterCovers.emplace_back(panel);
    }
    // Activated last, so OnEnable subscribes only when all four panels are in place.
    root->SetActive(true);
    return cover;
}

} // namespace game
