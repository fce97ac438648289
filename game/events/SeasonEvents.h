#pragma once
// The season event of this run: the calendar's active theme with its settings, its stock and its
// mission ladder, whether the player may play it now, and its close. Once the clock passes the
// close time the season is marked closed in the save record (a clock turned back does not open
// it again), its open board screen closes, and a grand prize that was earned but not claimed is
// paid, once. It answers the main board's merges that feed the stock.

#include <cstdint>
#include <functional>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/event/Event.h"
#include "game/board/EventStockLinks.h"
#include "game/data/tables/EventTypeData.h"
#include "game/events/EventBoardItemDisplay.h"
#include "game/events/EventMission.h"

namespace game {

class EventScheduleManager;
class GameTables;

class SeasonEvents : public IEventStockLinks {
public:
    SeasonEvents();
    ~SeasonEvents() override;

    // Writes the save record (the board's cells, the stock and the ladder are in it).
    static void Save();
    // Clears an edition's progress from the record when the theme starts over: the mission's
    // completion mark and the board's first-setup mark.
    static void ResetRecord(const EventTypeDataSO& settings);

    // The run's, or nullptr.
    static SeasonEvents* Current();

    // Takes the active theme once the calendar and the save record are up; a theme without
    // settings stays closed (logged).
    void Start(EventScheduleManager& calendar, const GameTables& tables);
    // The per-second check of the close; raises onChanged when the season closes.
    void Tick();

    ContentsType ActiveType() const;
    EventScheduleManager* Calendar() const { return calendar_; }
    const EventTypeDataSO* Settings() const { return settings_; }
    // Open, not finished or closed, and the player's level reached the theme's.
    bool IsOpen() const;
    std::string LeftTime() const;
    // The key of this edition's first visit of the board.
    std::string FirstOpenKey() const;
    EventBoardItemDisplay* Display() const { return display_.get(); }
    EventMission* Mission() const { return mission_.get(); }

    // The board view's side button that opens the event's board: shown while the season is
    // open;
    // fed icons fly to it.
    void BindButton(engine::GameObject* button);
    void UpdateButton();
    engine::Ref<engine::GameObject> button;
    // What the button opens (the event's page once its screens are up; the board until then).
    std::function<void()> openEntry;
    // The per-second check, held for the run by the start-up step that subscribes it.
    engine::Subscription tick;
    engine::Event<> onChanged{"SeasonEvents.onChanged"};
    // Raised by every per-second check, after the button was decided.
    engine::Event<> onSecond{"SeasonEvents.onSecond"};

    // IEventStockLinks
    int32_t FeedingEventGroup() override;
    engine::Transform* StockTarget() override { return button ? &button->transform() : nullptr; }
    void AddStockItem(int32_t group, int32_t value, int32_t qty) override;

    nlohmann::ordered_json Report() const;

private:
    EventScheduleManager* calendar_ = nullptr;
    const EventTypeDataSO* settings_ = nullptr;
    std::unique_ptr<EventBoardItemDisplay> display_;
    std::unique_ptr<EventMission> mission_;
    engine::Subscription report_;
    engine::Subscription click_;
    bool closed_ = false;
};

} // namespace game
