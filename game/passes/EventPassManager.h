#pragma once
// The two weekday event passes, EnergyFever (Friday, Sunday) and Mileage (Thursday, Saturday):
// from player level 9, one at a time, 24 hours a run, ended by time or by the player's finish.
// The records live in the save's event-pass section. A run's points raise its level along the
// type's table; a level can also be bought with diamonds. Every change of a run is saved.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/event/Event.h"
#include "engine/json/OrderedMap.h"
#include "engine/time/DateTime.h"
#include "game/data/EventPass.h"
#include "game/data/EventPassType.h"
#include "game/passes/EventPassSO.h"

namespace game {

class EventPassManager {
public:
    // Where the passes sit in the save's event-pass section.
    static constexpr const char* kPassesKey = "event_passes";
    static constexpr int32_t kUnlockLevel = 9;
    static constexpr double kRunHours = 24;

    // The built-in passes, then the stored runs, then the expiry sweep.
    EventPassManager();

    // The record of a type, or null.
    const EventPass* GetEventPass(EventPassType type) const;
    // Running: processing and `now` before its end time.
    bool IsActive(EventPassType type, engine::DateTime now) const;
    bool IsActive(EventPassType type) const;
    // The first running pass (its end second still counts): true with its type, else None.
    bool TryGetActivate(EventPassType& type, engine::DateTime now) const;
    bool TryGetActivate(EventPassType& type) const;
    // The pass that may start now: level 9, none running, today one of its days, and it did
    // not end a run today.
    bool TryGetAvailable(EventPassType& type) const;

    // Starts a run (24 hours from now unless an end is given); true when this type runs now.
    bool TryActivateEventPass(EventPassType type);
    bool TryActivateEventPass(EventPassType type, engine::DateTime endTime);
    void UpdatePass(EventPassType type, const EventPass& pass);

    // Ends every run whose time is up and re-arms every idle type's start popup.
    void DeactivateExpiredPasses();
    // Ends or idles a pass. An ended run (`expired`) shows its end popup once its owner is
    // there; `needChangeEndTime` ends it now (the player finished it).
    void DeactivateEventPass(EventPassType type, bool expired, bool needChangeEndTime);

    // One point of the running pass of `type`; true when it reached a new level. At the last
    // level points no longer count. The surplus over a target is kept toward the next one.
    bool AddPoint(EventPassType type, const EventPassSO& table);
    // The next level for its diamonds; false (nothing spent) when there is none, the run is
    // over or the diamonds are short.
    bool BuyLevel(EventPassType type, const EventPassSO& table);

    // The start popup of a type may open (armed until it opens; every deactivation re-arms).
    static bool CanOpenStartPopup(EventPassType type);
    static void SetCanOpenStartPopup(EventPassType type, bool value);

    // What an ended run shows: the end popup's owner hands it in; ends found before it was
    // there are shown then.
    void SetEndHandler(std::function<void(EventPassType)> handler);

private:
    void LoadEventPasses();
    void SaveEventPasses();
    EventPass* Find(EventPassType type);

    engine::OrderedMap<EventPassType, EventPass> eventPasses_;
    std::vector<EventPassType> pendingEnds_;
    std::function<void(EventPassType)> endHandler_;
    engine::Subscription report_;
};

} // namespace game
