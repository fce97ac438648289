#pragma once
// The season event's board screen: the event's name and countdown, the mission strip with each
// mission's item, progress and reward, the grand prize, the 5 by 5 board and the generator that
// throws the stocked items onto it (a tap throws one, holding throws one every 0.1 s after
// 0.3 s). The screen closes itself when the season closes while it is open.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class EventBoardController;
class SeasonEvents;
class UIViews;

class UISeasonEventBoard : public ViewController {
public:
    static constexpr const char* kName = "seasonEventBoard";
    static constexpr float THROTTLING_ENTER_DELAY = 0.3f;
    static constexpr float THROTTLING_TIME = 0.1f;

    static UISeasonEventBoard* Build(UIViews& views);
    // Opens the screen when the season is open; false otherwise.
    static bool OpenScreen();

    // The generator: throws the next stocked item; false when the stock is empty or the board
    // is full (the stock keeps its item then).
    bool OnGenerate();
    void OnClickTotalReward();
    void Refresh();
    void ShowMessage(const std::string& stringId);

    engine::Ref<EventBoardController> controller;
    engine::Ref<engine::Text> txtTitle, txtTime, txtCount, txtMessage;
    engine::Ref<engine::Image> imgNext, imgTotalReward, missionProgress;
    engine::Ref<engine::GameObject> btnGenerator, btnTotalReward, missionRoot;

protected:
    void Init() override;
    void OnWillOpen() override;
    void OnClose() override;
    void Update() override;

private:
    void EnsureBoard();
    void BuildMissionCells();

    struct MissionView {
        engine::Ref<engine::Image> image;
        engine::Ref<engine::Text> goal;
        engine::Ref<engine::GameObject> dim;
        engine::Ref<engine::Image> reward;
        engine::Ref<engine::Text> rewardQty;
    };
    std::vector<MissionView> missionViews_;
    // The level strip: one cell per level of the event's items, the selected item's marked.
    void BuildLevelStrip();
    void UpdateHighlight(int32_t value);
    struct LevelCell {
        engine::Ref<engine::GameObject> highlight;
        int32_t value = 0;
    };
    std::vector<LevelCell> levelCells_;
    engine::Ref<engine::GameObject> levelStrip_;
    engine::SubscriptionSet subs_;
    double pressedFor_ = -1;
    double repeatIn_ = 0;
    double messageLeft_ = 0;
    double secondLeft_ = 0;
};

} // namespace game
