#pragma once
// The street's row of shop floors: one frame a screen wide per opened floor, side by side in
// the scrolled content, made once and kept by floor id. It keeps the drag inside the row and
// snaps to the last floor when a drag ends close to it, zooms on a purchase, pops the next
// floor in when one opens and scrolls to it, answers the badge questions (can anything be
// bought, how many work items wait to be collected), refreshes the work items' timers at
// every fixed step while the street shows, and only keeps the frames near the visible part
// shown while the row moves.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace engine {
class RectTransform;
}

namespace game {

class OutGameBuild;
class OutGameBuildDecoItem;
class OutGameBuildFrame;
class HolyCat;
class OutGameBuilds;
class SnapScrollRect;

class OutGameController : public engine::Component {
public:
    // One frame is one screen of the street.
    static constexpr float kFrameWidth = 720;
    static constexpr float kFrameHeight = 1280;
    // A drag that ends closer than this share of a frame to the last floor snaps to it.
    static constexpr float kSnapShare = 0.2f;
    // While the row moves, frames farther than this from the visible part are hidden.
    static constexpr float kActivationReach = kFrameWidth * 2000.f / 1080.f;
    // The purchase zoom: the scale, each leg's length and the pause between.
    static constexpr float kZoomScale = 1.1f;
    static constexpr float kZoomSeconds = 0.75f;
    static constexpr float kZoomPause = 0.25f;
    // The path of a floor's frame template.
    static std::string FrameTemplate(int32_t id);

    // Raised when the row starts (true) and stops (false) moving, and at the purchase zoom's
    // start (true) and end (false): the street's edge hide follows them.
    engine::Event<bool> onScrollingHide{"OutGameController.onScrollingHide"};
    engine::Event<bool> onZoom{"OutGameController.onZoom"};
    // The row's content and how many floors it holds (the elevator button scrolls it).
    engine::RectTransform* Content() const { return content_.get(); }
    int BuildCount() const;

    // Builds the row from the model; once.
    void Init(OutGameBuilds& builds, engine::RectTransform& content, SnapScrollRect& scroll);

    const std::map<int32_t, engine::Ref<OutGameBuildFrame>>& FrameCache() const { return frames_; }
    OutGameBuildFrame* Frame(int32_t id) const;
    bool IsScrolling() const { return isScrolling_; }
    SnapScrollRect* Scroll() const { return scroll_.get(); }
    // The auto-collect cat flying along the row, once the street has one.
    HolyCat* Cat() const { return cat_.get(); }
    void SetCat(HolyCat* cat);
    float MaxScrollPosition() const { return maxScrollPosition_; }
    // The content's x: 0 shows the first floor, -kFrameWidth * k floor k + 1.
    float ContentX() const;

    // Positions every floor's frame, making the missing ones from their templates (a floor
    // without one is left out and the row closes up); the newest floor pops in.
    void UpdateBuildFrames();
    void UpdateScrollLimits();
    void UpdateScrollSize();
    void ScrollToLatest();
    // Moves to the index-th floor (from 1) and then runs the callback; only while the street
    // shows.
    void OnMoveScrollRect(int index, std::function<void()> callback);
    // Enlarges the target around the last floor and back; input is locked meanwhile.
    void ZoomWithScroll(float targetScale, engine::Transform& target, float duration,
                        std::function<void()> onPaused, std::function<void()> onCompleted);
    bool IsZooming() const { return zooming_; }
    // The pop-in of a new frame.
    void TweenFrame(OutGameBuildFrame& frame, std::function<void()> onComplete);

    // Something on an opened floor's unlocked rows that the player's gold can buy.
    bool IsPurchasableAnything() const;
    // Work items waiting to be collected on the floors whose manager works.
    int GetPossibleRewardCount() const;

    // On entering the street: opens the next floor when the last one's reward was taken
    // but the next did not open (the game ended in between).
    void DidEnter();
    bool CheckBuildPossible() const;
    // Opens the next floor with its pop-in and tells the game; false when none opened.
    bool AddNextBuild();

    // The taps of the frames.
    void OnPurchaseDecoItem(OutGameBuildFrame& frame, OutGameBuildDecoItem& item);
    // Hires the floor's manager; false when nothing was charged.
    bool OnHireManager(OutGameBuildFrame& frame);
    void OnCollectWork(OutGameBuildFrame& frame, int32_t workType);
    // Collects a ready work item as a tap would; false when it was not ready.
    bool CollectReady(OutGameBuildFrame& frame, int32_t workType);
    void OnCompleteReward(OutGameBuildFrame& frame);
    // The build screens the frames' buttons open; each acts through the taps above, so it
    // charges and pays once. Without the screen registered the tap acts at once.
    void OpenHireScreen(OutGameBuildFrame& frame);
    void OpenCompleteReward(OutGameBuildFrame& frame);
    void OpenWorkItem(OutGameBuildFrame& frame, int32_t workType);

    // Turns the purchase zoom off (the developer tool's switch).
    bool effectOff = false;

    // The street's controller of this run, while its view exists.
    static OutGameController* Current();

protected:
    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void HandleScroll(bool dragging);
    void HandleScrolling(bool moving);
    void HandleScrollValueChanged();
    void CheckForLastBuildSnap();
    void SnapToLastBuild();
    void UpdateFrameActivation(float offset);
    void Opened(int32_t id);
    void EndZoom();
    void WatchBuild(OutGameBuild& build);

    OutGameBuilds* builds_ = nullptr;
    engine::Ref<engine::RectTransform> content_;
    engine::Ref<SnapScrollRect> scroll_;
    engine::Ref<HolyCat> cat_;
    std::map<int32_t, engine::Ref<OutGameBuildFrame>> frames_;
    int32_t lastAddedId_ = 0;
    float maxScrollPosition_ = 0;
    bool isScrolling_ = false;
    bool activationRunning_ = false;
    // The content's x the frames were last shown or hidden for.
    float activationX_ = 0;
    bool zooming_ = false;
    std::function<void()> zoomCompleted_;
    engine::SubscriptionSet subscriptions_;
};

} // namespace game
