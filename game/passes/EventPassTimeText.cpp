/*
 * Formats the time left, showing an ended run as zero; 23:59:59 still has seconds, while exactly
 * 24 hours gives "1D 00:00".
 */
#include "game/passes/EventPassTimeText.h"

#include <fmt/format.h>

namespace game {

std::string EventPassTimeText(engine::TimeSpan left) {
    if (left <= engine::TimeSpan::Zero()) {
        return "00:00:00";
    }
    if (left.Days() < 1) {
        return fmt::format("{:02}:{:02}:{:02}", left.Hours(), left.Minutes(), left.Seconds());
    }
    return fmt::format("{}D {:02}:{:02}", left.Days(), left.Hours(), left.Minutes());
}

} // namespace game
