#pragma once
// The seven-day check-in screens: one cell per day of the week with its rewards, a done mark on
// the days taken and a claim button on today's. The daily gift repeats; the star gift runs one
// week and, the first time it closes, leads the player through the second shop floor (hire its
// manager, collect its gold); the dim-sum gift is a one-week gift of a seasonal event. The rules
// live in DailyCheckIn; the screens ask it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/hud/DailyCheckIn.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;
class UIDailyAbstract;

class UIDailyGiftCell : public engine::Component {
public:
    engine::Ref<engine::Text> txtDay;
    engine::Ref<engine::GameObject> rewards;
    engine::Ref<engine::GameObject> goCompleteMark;
    engine::Ref<engine::Button> btnReceive;

    // Binds and draws a day.
    void SetGift(const GiftProperty& row);
    const GiftProperty* Gift() const { return prop_; }
    void VisibleCompleteMark(bool visible);
    void VisibleBtn(bool visible);
    void SetReceiveEnable(bool enable);

    static UIDailyGiftCell* Build(engine::Transform* parent, int day, UIDailyAbstract& screen);

private:
    friend class UIDailyAbstract;
    void OnClickReceive();

    UIDailyAbstract* screen_ = nullptr;
    const GiftProperty* prop_ = nullptr;
    engine::Subscription click_;
};

class UIDailyAbstract : public ViewController {
public:
    engine::Ref<engine::GameObject> rootCell;
    std::vector<engine::Ref<UIDailyGiftCell>> cells;

    DailyCheckIn& Model() const { return *model_; }
    int popupType() const override { return static_cast<int>(model_->kind().popupType); }
    // Draws every day's state from the check-in.
    void UpdateCells();
    // The claim of a day's cell; true when it paid.
    bool Receive(UIDailyGiftCell& cell);

protected:
    void OnWillOpen() override;
    // Lays out the screen under the registry: the page, its title and the seven day cells.
    void BuildPage(const std::string& titleId);

    DailyCheckIn* model_ = nullptr;
    engine::SubscriptionSet clicks_;
};

class UIDailyGift : public UIDailyAbstract {
public:
    static constexpr const char* kName = "dailyGift";
    static UIDailyGift* Build(UIViews& views, DailyCheckIn& model);
};

class UIDailyGift2 : public UIDailyAbstract {
public:
    static constexpr const char* kName = "starGift";
    static constexpr const char* LogKey = DailyCheckIn::kStarTourKey;
    static constexpr int MoveBuildId = 2;
    static UIDailyGift2* Build(UIViews& views, DailyCheckIn& model);

    // The tour of the second floor, once: the flag is set before anything shows.
    void StartStarTutorial();

protected:
    void OnEnable() override;

private:
    // The tour's five steps: the manager's hire button, the hire screen's button, the gold work
    // item's bubble, the gold work item again (its upgrade screen), that screen's list.
    void StepOneMoveRect(engine::GameObject& frame);
    void StepTwoHire(engine::GameObject& frame);
    void StepThreeGetGold(engine::GameObject& frame);
    void StepFourOpenUpgrade(engine::GameObject& frame);
    void StepFiveUpgrade();
    // Points the overlay at `target` with the step's message; a tap on the hole runs `action`.
    void Show(engine::GameObject& target, float radius, const char* messageId,
              std::function<void()> action, bool queued);

    engine::Subscription closeTour_;
};

class UIDailyDimSum : public UIDailyAbstract {
public:
    static constexpr const char* kName = "dimSumGift";
    static UIDailyDimSum* Build(UIViews& views, DailyCheckIn& model);

    // The event's time left, when an event fills it.
    engine::Ref<engine::Text> remainTimer;
    // Set while an event keeps the time left up to date.
    bool isUpdating = false;
    // The end of the event's week: once the time left reads zero, the screen closes and the
    // week's claims are cleared.
    void UpdateTime();

protected:
    void OnDisable() override;
};

} // namespace game
