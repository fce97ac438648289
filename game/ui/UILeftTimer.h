#pragma once
// The remaining time of an offer or an event on up to four labels (days, hours, minutes,
// seconds): leading parts that are zero stay empty, the rest show two digits. Screens call
// SetTimerText with the time left, every second.

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Text.h"

namespace game {

class UILeftTimer : public engine::Component {
public:
    enum class TimerType : int32_t { Day = 0, Hour = 1, Minute = 2, Second = 3 };

    // Laid out with the screen; any subset of the keys.
    std::map<TimerType, engine::Ref<engine::Text>> timerText;

    // A row's optional parts: the mark after a part (the "D" after the days, the ":" after the
    // hours and minutes) shows only while that part has text, and with `collapseEmpty` a part
    // without text is hidden, so a row laid out with a layout group closes up.
    std::map<TimerType, engine::Ref<engine::GameObject>> separators;
    bool collapseEmpty = false;

    void SetTimerText(engine::TimeSpan remaining);

    // A countdown row centred in a rect: the days with "D" (when `withDays`), then hours,
    // minutes and seconds parted by ":", each part its own label.
    static UILeftTimer* BuildRow(std::string name, engine::Transform* parent, engine::Vec2 size,
                                 engine::Vec2 position, int fontSize, engine::Color color,
                                 bool withDays = true);
};

} // namespace game
