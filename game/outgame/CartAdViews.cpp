/*
 * Reads, clears and raises one number through UserAPI's log data; with a cap of 3, the fourth
 * CountOne in a row returns false.
 */
#include "game/outgame/CartAdViews.h"

#include "game/data/UserAPI.h"

namespace game {

int CartAdViews::Count() {
    return static_cast<int>(UserAPI::GetLogData(kKey, 0));
}

void CartAdViews::Reset() {
    UserAPI::UpdateLogData(kKey, 0);
}

bool CartAdViews::CountOne(int cap) {
    const int count = Count();
    if (count >= cap) {
        return false;
    }
    UserAPI::UpdateLogData(kKey, count + 1);
    return true;
}

} // namespace game
