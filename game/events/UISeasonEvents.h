#pragma once
// The screens of the running season event beside its board: the event page (the hub the
// event's button opens), the daily gift, the mini popup, the packages and the parade, with the
// order bar's event cell; and their models, the daily gift and the parade ladder. It offers
// the mini popup, the daily gift and the parade on arriving at the street, and clears a theme's
// saved state at the first start of each yearly run of the theme.

#include <cstdint>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/time/DateTime.h"
#include "game/events/UIEventPage.h"

namespace game {

class EventBoardItemDisplay;
class EventScheduleManager;
class SeasonDailyGift;
class SeasonEventParadeBody;
class SeasonEvents;
class UIDailySeasonEvent;
class UIOrderList;
class UIOrderListSeasonEventCell;
class UISeasonEventInstant;
class UISeasonEventPackage;
class UISeasonEventParade;
class UIViews;
struct EventTypeDataSO;

class UISeasonEvents {
public:
    UISeasonEvents();
    ~UISeasonEvents();
    // The run's, or nullptr.
    static UISeasonEvents* Current();

    // Builds the screens into the registry (the game scene's build).
    void Build(UIViews& views);
    // Hands the running season to the screens once it has started: the models, the event
    // button's page, the order bar's cell and the street's popups.
    void Start(SeasonEvents& season, UIOrderList* orderList);

    // Clears a theme's saved state when this yearly run of it starts (once per theme and year
    // of its close): popup flags, mission count, the board's first-visit mark, the packages'
    // counts, the daily gift, the stock and the parade. An edition whose board was visited
    // already (`editionStarted`, a record from before this rule) keeps its state. True when it
    // reset.
    static bool ResetAllIfDue(const EventTypeDataSO& settings, engine::DateTime closeTime,
                              EventBoardItemDisplay& display, bool editionStarted = false);
    static void ResetAll(const EventTypeDataSO& settings, EventBoardItemDisplay& display);

    // Opens one of the event's screens (the board by way of the main board).
    void OpenScreen(EValentineCellType type);
    void OpenBoard();

    SeasonEventParadeBody* Parade() const { return parade_.get(); }
    SeasonDailyGift* DailyGift() const { return dailyGift_.get(); }
    UIEventPage* Page() const { return page_.get(); }
    UISeasonEventPackage* Package() const { return package_.get(); }
    nlohmann::ordered_json Report() const;

private:
    std::unique_ptr<SeasonEventParadeBody> parade_;
    std::unique_ptr<SeasonDailyGift> dailyGift_;
    engine::Ref<UIEventPage> page_;
    engine::Ref<UIDailySeasonEvent> daily_;
    engine::Ref<UISeasonEventInstant> instant_;
    engine::Ref<UISeasonEventPackage> package_;
    engine::Ref<UISeasonEventParade> paradeView_;
    engine::Ref<UIOrderListSeasonEventCell> cell_;
    engine::SubscriptionSet subs_;
};

} // namespace game
