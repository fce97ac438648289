#pragma once
// The weekday event passes, as their records in the save's event-pass section say.

#include <optional>

#include "engine/time/DateTime.h"
#include "game/data/EventPass.h"
#include "game/data/EventPassType.h"

namespace game {

class EventPassManager {
public:
    // Where the passes sit in the save's event-pass section.
    static constexpr const char* kPassesKey = "event_passes";

    // The record of a type, or null.
    const EventPass* GetEventPass(EventPassType type) const;
    // Running: processing and `now` before its end time.
    bool IsActive(EventPassType type, engine::DateTime now) const;
    // The first running pass: true with its type, else false with None.
    bool TryGetActivate(EventPassType& type, engine::DateTime now) const;
};

} // namespace game
