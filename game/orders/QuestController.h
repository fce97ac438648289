#pragma once
// The running side of the daily quests: the per-second check of the day's end.

namespace game {

class QuestController {
public:
    // Called once a second by the game scene. The daily reset hangs on the "daily_quest" day
    // period, which comes with the game clock's reset periods; until then a day never ends here.
    void UpdateEverySecond() {}
};

} // namespace game
