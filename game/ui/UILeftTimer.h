#pragma once
// The remaining time of an offer or an event on up to four labels (days, hours, minutes,
// seconds): leading parts that are zero stay empty, the rest show two digits. Screens call
// SetTimerText with the time left, every second.

#include <cstdint>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/time/TimeSpan.h"
#include "engine/ui/Text.h"

namespace game {

class UILeftTimer : public engine::Component {
public:
    enum class TimerType : int32_t { Day = 0, Hour = 1, Minute = 2, Second = 3 };

    // Laid out with the screen; any subset of the keys.
    std::map<TimerType, engine::Ref<engine::Text>> timerText;

    void SetTimerText(engine::TimeSpan remaining);
};

} // namespace game
