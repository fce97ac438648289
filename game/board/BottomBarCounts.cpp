/*
 * Keeps no copy of a count: Get reads the log each time, Add writes Get's value plus one, and
 * Reset writes nothing for keys already at zero.
 */
#include "game/board/BottomBarCounts.h"

#include "game/data/UserAPI.h"

namespace game {

int32_t BottomBarCounts::Get(const char* key) {
    return UserAPI::IsLoaded() ? static_cast<int32_t>(UserAPI::GetLogData(key, 0)) : 0;
}

void BottomBarCounts::Add(const char* key) {
    UserAPI::UpdateLogData(key, Get(key) + 1);
}

void BottomBarCounts::Reset(std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        if (Get(key) != 0) {
            UserAPI::UpdateLogData(key, 0);
        }
    }
}

} // namespace game
