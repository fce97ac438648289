#pragma once
// The season event's mini popup, offered once a day on arriving at the street: the event's
// countdown and a button that sends the player to the event's board. Sent from the street, the
// player also finds 10 of the event's first items in the stock.

#include "game/events/EventPackageBase.h"

namespace game {

class UISeasonEventInstant : public EventPackageBase {
public:
    static constexpr const char* kName = "seasonEventInstant";
    static constexpr int32_t kGoMergeItems = 10;
    static UISeasonEventInstant* Build(UIViews& views);

    int popupType() const override;
    void OnClickGoMerge();

    // Opens the event's board once the board view shows (the order bar's event cell).
    std::function<void()> openBoard;

protected:
    void OnWillOpen() override;
    bool Available() const override { return true; }
};

} // namespace game
