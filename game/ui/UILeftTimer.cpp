#include "game/ui/UILeftTimer.h"

#include <fmt/format.h>

namespace game {

void UILeftTimer::SetTimerText(engine::TimeSpan remaining) {
    const int days = remaining.Days();
    const int hours = remaining.Hours();
    const int minutes = remaining.Minutes();
    const int seconds = remaining.Seconds();
    for (auto& [type, label] : timerText) {
        if (!label) {
            continue;
        }
        std::string text;
        switch (type) {
        case TimerType::Day:
            text = days > 0 ? std::to_string(days) : "";
            break;
        case TimerType::Hour:
            text = days > 0 || hours > 0 ? fmt::format("{:02}", hours) : "";
            break;
        case TimerType::Minute:
            text = days > 0 || hours > 0 || minutes > 0 ? fmt::format("{:02}", minutes) : "";
            break;
        case TimerType::Second:
            text = fmt::format("{:02}", seconds);
            break;
        }
        label->SetText(std::move(text));
    }
}

} // namespace game
