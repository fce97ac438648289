/*
 * Decides access from the path's keys alone: the second key must be an id the caller acts as,
 * reads then pass, and writes and removals are checked against the reserved patterns.
 */
#include "engine/platform/DatabaseRules.h"

#include <algorithm>

namespace engine {

DatabaseRules DatabaseRules::Default() {
    return DatabaseRules(
        {Reserved{{"PostBox", "$id"}, true}, Reserved{{"rewards", "$id", "rewarded"}, false}},
        {"rewards"});
}

bool DatabaseRules::Allows(const std::set<std::string>& ids, DatabaseAccess access,
                           const std::vector<std::string>& keys) const {
    if (keys.size() < 2 || keys[0] == kOwnersNode || !ids.contains(keys[1])) {
        return false;
    }
    if (access == DatabaseAccess::Read) {
        return true;
    }
    for (const auto& r : reserved_) {
        // Comparing only the shared length catches paths above and below a reserved place. Writing
        // "rewards/u1" is refused, while "rewards/u1/clicks" differs at the third key and passes.
        size_t n = std::min(r.pattern.size(), keys.size());
        bool related = true;
        for (size_t i = 0; i < n && related; ++i) {
            related = r.pattern[i] == "$id" || r.pattern[i] == keys[i];
        }
        if (related && !(access == DatabaseAccess::Remove && r.playerMayRemove)) {
            return false;
        }
    }
    return true;
}

} // namespace engine
