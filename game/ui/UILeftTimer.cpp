/*
 * Splits a remaining time into days, hours, minutes and seconds and writes each part to its label,
 * where that label exists. BuildRow makes one layout row of labels and marks and fills the same
 * two maps that SetTimerText works from, so one call updates texts and visibility together.
 * BuildRow sets no time itself, so its caller must follow it with SetTimerText.
 */
#include "game/ui/UILeftTimer.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "game/ui/UIFactory.h"

namespace game {

void UILeftTimer::SetTimerText(engine::TimeSpan remaining) {
    // Past the end the countdown rests at zero rather than counting negative parts.
    if (remaining < engine::TimeSpan::Zero()) {
        remaining = engine::TimeSpan::Zero();
    }
    const int days = remaining.Days();
    const int hours = remaining.Hours();
    const int minutes = remaining.Minutes();
    const int seconds = remaining.Seconds();
    for (auto& [type, label] : timerText) {
        if (!label) {
            continue;
        }
        std::string text;
        // A part is written when it or a larger one is above zero, so zeros inside the time stay:
        // 1 day, 0 hours, 5 minutes, 9 seconds gives "1", "00", "05", "09", while 5 minutes 9
        // seconds leaves the first two empty. Seconds are written in every case, so the end reads
        // "00".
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
        // Taken before the move below, which leaves the string's content unspecified.
        const bool shown = !text.empty();
        label->SetText(std::move(text));
        if (collapseEmpty) {
            label->gameObject().SetActive(shown);
        }
        if (auto it = separators.find(type); it != separators.end() && it->second) {
            it->second->SetActive(shown);
        }
    }
}

UILeftTimer* UILeftTimer::BuildRow(std::string name, engine::Transform* parent, engine::Vec2 size,
                                   engine::Vec2 position, int fontSize, engine::Color color,
                                   bool withDays) {
    auto* row = UIFactory::Rect(std::move(name), parent, size, position);
    auto* layout = row->AddComponent<engine::HorizontalLayoutGroup>();
    layout->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // The group only positions the parts; each keeps the width it is given below.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(false);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    auto* timer = row->AddComponent<UILeftTimer>();
    timer->collapseEmpty = true;
    // Wide enough for two of the widest digits of the game's fonts.
    const float digitWidth = static_cast<float>(fontSize) * 0.7f;
    // At font size 30 a digit counts as 21 wide, which gives 42 for a two-digit part, 33.6 for the
    // "D" and 12.6 for a ":".
    auto part = [&](const char* partName, float width, std::string_view mark) {
        auto* label =
            UIFactory::Label(partName, &row->transform(), {width, size.y}, {}, "", fontSize, color);
        if (!mark.empty()) {
            label->SetText(std::string(mark));
        }
        return label;
    };
    if (withDays) {
        timer->timerText[TimerType::Day] = part("txtDay", digitWidth * 2, "");
        timer->separators[TimerType::Day] = &part("markDay", digitWidth * 1.6f, "D")->gameObject();
    }
    timer->timerText[TimerType::Hour] = part("txtHour", digitWidth * 2, "");
    timer->separators[TimerType::Hour] = &part("markHour", digitWidth * 0.6f, ":")->gameObject();
    timer->timerText[TimerType::Minute] = part("txtMinute", digitWidth * 2, "");
    timer->separators[TimerType::Minute] =
        &part("markMinute", digitWidth * 0.6f, ":")->gameObject();
    timer->timerText[TimerType::Second] = part("txtSecond", digitWidth * 2, "");
    return timer;
}

} // namespace game
