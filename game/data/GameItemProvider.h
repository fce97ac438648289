#pragma once
// The one routine through which every reward of the game is granted, from orders, quests,
// passes, purchases, ads, gifts and boxes: it changes the wallet, the energy modes or the event
// box at once, and throws small icons from where the reward appears to its counter.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/time/TimeSpan.h"
#include "game/data/ItemType.h"

namespace game {

class GameItemProvider {
public:
    struct Params {
        // Where the icons start: a world position of the board, converted through the main
        // camera (a screen point while there is none); all zero means the pointer.
        engine::Vec3 ThrowStartPos{};
        // For a board item, its identity "group_value".
        std::string ItemValue;
        // Icon speed in world units per second; 0 or less means 9.
        float Spd = 0;
        // Board items fly to the event box's cell.
        bool ThrowingBoardItem = false;
    };

    static constexpr float kDefaultSpeed = 9;

    // Grants the reward; false when nothing was granted (a spend the wallet cannot cover, a
    // board item without a readable identity, a kind this routine does not grant).
    static bool Provide(ItemType itemType, int64_t qty, const Params& param);
    static bool Provide(ItemType itemType, int64_t qty);
    // Whether Provide grants this kind at all (packages and ad removal are the purchase
    // flow's to unpack); the operator tool refuses gifts of the others.
    static bool Grants(ItemType itemType);

    // One reward of a list: its kind, its quantity and, for a board item, its identity.
    struct Reward {
        ItemType type{};
        int64_t qty = 0;
        std::string value;
    };
    // Hears a reward of a list that was not granted, with its place in the list, so that the
    // payer logs it in its own words.
    using Refused = std::function<void(size_t index, const Reward& reward)>;

    // Pays a list of rewards in its order, each through Provide with `param` and its value as
    // the board item's identity; `refused` (when given) hears each one not granted. Returns how
    // many were granted.
    static size_t ProvideList(const std::vector<Reward>& rewards);
    static size_t ProvideList(const std::vector<Reward>& rewards, const Params& param,
                              const Refused& refused = {});
    // The same for a table's list, `project` turning each row into its Reward.
    template <class List, class Project>
    static size_t ProvideRows(const List& list, Project project) {
        return ProvideRows(list, project, Params{});
    }
    template <class List, class Project>
    static size_t ProvideRows(const List& list, Project project, const Params& param,
                              const Refused& refused = {}) {
        std::vector<Reward> rewards;
        for (const auto& row : list) {
            rewards.push_back(project(row));
        }
        return ProvideList(rewards, param, refused);
    }
    // A reward list kept as three columns of a table row: kinds, quantities and values, a
    // missing quantity 0 and a missing value empty.
    static std::vector<Reward> Columns(const std::vector<ItemType>& types,
                                       const std::vector<int32_t>& qtys,
                                       const std::vector<std::string>& values);

    // How many icons a reward of qty throws before the per-kind caps.
    static int IconCount(int64_t qty);
    // The end of a mode after adding to it: from its end while it runs, else from now.
    static int64_t ExtendedEnd(int64_t endTicks, engine::TimeSpan add);
};

} // namespace game
