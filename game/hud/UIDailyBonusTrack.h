#pragma once
// The daily bonus track's screen: a horizontal row of reward cells claimed in order, a
// countdown on the cell that waits for its minute, a video button on every third cell and a
// progress bar of the day's claims. The rules live in DailyBonusTrack; the screen asks it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/hud/DailyBonusTrack.h"
#include "game/ui/ViewController.h"

namespace engine {
class ScrollRect;
}

namespace game {

class UIViews;
class UIDailyBonusTrack;

class RewardTrackProgress : public engine::Component {
public:
    engine::Ref<engine::Text> progressText;
    engine::Ref<engine::Image> progressSlider;
    void InitializeProgress(int total) { totalRewards_ = total; }
    void ProgressUpdate(int rewardIndex);

private:
    int totalRewards_ = 0;
};

class UIDailyBonusTrackCell : public engine::Component {
public:
    engine::Ref<engine::Button> goReceiveBtn;
    engine::Ref<engine::Button> goAdBtn;
    engine::Ref<engine::Text> txtQty;
    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::GameObject> goCheckMark;
    engine::Ref<engine::Text> txtRemainTime;

    void SetItem(int idx, const RewardProperty& row, bool ad);
    void Activate();
    void DeActivate();
    void SetReceived();
    void SetRemainTime(int64_t finishTicks);
    int Index() const { return index_; }
    bool IsAd() const { return ad_; }

    static UIDailyBonusTrackCell* Build(engine::Transform* parent, int index,
                                        UIDailyBonusTrack& screen);

protected:
    void Update() override;

private:
    void SetButtons(bool show, bool enable);
    void ScaleTo(float scale);

    UIDailyBonusTrack* screen_ = nullptr;
    int64_t finishTime_ = 0;
    bool ad_ = false;
    int index_ = 0;
    engine::SubscriptionSet clicks_;
};

class UIDailyBonusTrack : public ViewController {
public:
    static constexpr const char* kName = "dailyBonusTrack";

    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::GameObject> cellContainer;
    engine::Ref<RewardTrackProgress> rewardTrackProgress;
    // The track's video placement, by its name in the ad settings.
    std::string placementKey;

    void UpdateUI();
    void ScrollToCurrentCell();
    // A cell's buttons: a plain cell pays at once, a video cell after its video.
    void OnClickBtn(UIDailyBonusTrackCell& cell);

    static UIDailyBonusTrack* Build(UIViews& views, DailyBonusTrack& model);

protected:
    void Init() override;
    void OnWillOpen() override;
    void OnEnable() override;

private:
    void OnReceiveReward(UIDailyBonusTrackCell& cell);

    DailyBonusTrack* model_ = nullptr;
    std::vector<engine::Ref<UIDailyBonusTrackCell>> cells_;
    engine::Subscription nextDay_;
    engine::SubscriptionSet clicks_;
    bool adRunning_ = false;
};

} // namespace game
