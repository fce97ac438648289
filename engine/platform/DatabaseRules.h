#pragma once
// Who may touch what in the realtime database. A player reads, writes and removes only below
// "<node>/<id>" for an id it acts as (its signed-in game-service id, and the records of a
// claimable node that its installation created first); the reserved places (the post box's
// gifts, the offer wall's "rewarded" mark) are written only by the operator side, and a player
// may at most remove some of them (a gift it has claimed).

#include <set>
#include <string>
#include <vector>

namespace engine {

enum class DatabaseAccess { Read, Write, Remove };

class DatabaseRules {
public:
    // A reserved place; "$id" stands for any key.
    struct Reserved {
        std::vector<std::string> pattern;
        bool playerMayRemove = false;
    };

    // The game's rules: "PostBox/$id" (gifts; a player may remove them) and
    // "rewards/$id/rewarded" (the partner's mark); "rewards" records belong to the
    // installation that wrote one first.
    static DatabaseRules Default();
    explicit DatabaseRules(std::vector<Reserved> reserved, std::set<std::string> claimable = {})
        : reserved_(std::move(reserved)), claimable_(std::move(claimable)) {}

    // Where the database keeps which installation owns a claimable record; never the game's.
    static constexpr const char* kOwnersNode = "_owners";
    bool IsClaimable(const std::string& node) const { return claimable_.contains(node); }

    // A write or removal touches the whole subtree at the path, so a write above a reserved
    // place is refused too.
    bool Allows(const std::set<std::string>& ids, DatabaseAccess access,
                const std::vector<std::string>& keys) const;

private:
    std::vector<Reserved> reserved_;
    std::set<std::string> claimable_;
};

} // namespace engine
