#pragma once
// The spawn rules of one generator group. The board keeps one per group, shared by every level
// of that generator, and asks it which item a tap throws. The rules in their order: a customer
// quest's item now and then, the extra chains that live events attach to the generator, the
// fixed item list of the generator's row, and otherwise a chain by its weights (gated by the
// player's level, with a nudge toward the first open order for young players) at a level by
// the built-in level weights, shifted by an out-game luck ability and by power mode.

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <vector>

#include "game/board/BoardSpawnRates.h"

namespace game {

struct BoardItemProperty;
struct Order;
struct WorkItemAbility;

// One extra chain a live event attaches to a generator: the event-item row id, the chain it
// spawns and its chance in percent.
struct SpawnInfo {
    int32_t id = 0;
    int32_t group = 0;
    int32_t rate = 0;
};

// The item a tap throws, before the caller fits its level to the chain.
struct SpawnPick {
    int32_t group = 0;
    int32_t value = 0;
    friend bool operator==(const SpawnPick&, const SpawnPick&) = default;
};

// What the rules read of the orders and customer quests; each is optional.
struct SpawnSources {
    // The chain of a customer quest that wants serving now (its own chance already rolled).
    std::function<std::optional<int32_t>()> customQuestGroup;
    // The leftmost order of the order bar that cannot be completed yet.
    std::function<const Order*()> firstOpenOrder;
};

class BoardOriginItem {
public:
    // Players up to this level get the first open order's chain at double weight.
    static constexpr int32_t kOrderBiasMaxLevel = 6;
    // Groups from here on are event generators: no customer quests, no power-mode level.
    static constexpr int32_t kEventGroupStart = 9000;

    explicit BoardOriginItem(int32_t group) : group_(group) {}

    int32_t group() const { return group_; }
    int32_t OriginGroup() const { return group_; }

    // The item a tap of the generator whose row is `prop` throws, for a player of `userLv`;
    // none when the row names nothing to spawn. A chain list that the player's level shuts
    // entirely, or a level without weights, is logged and gives the lowest item that is there.
    std::optional<SpawnPick> Spawn(const BoardItemProperty& prop, int32_t userLv, bool powerMode,
                                   std::mt19937_64& random, const SpawnSources& sources = {});

    // Event spawns: added once per event id, never removed during a run.
    void AddEventSpawn(int32_t eventId, int32_t spawnGroup, int32_t rate);
    std::vector<SpawnInfo> GetEventSpawns() const { return eventSpawns_; }

    // The out-game work item whose ability boosts this generator: a value upgrade or doubling.
    void SetAbilityWorkItem(const WorkItemAbility* item);
    // The level of a bound doubling ability; 0 without one.
    int32_t GetDoublingLevel() const;
    // The chain of the last item of the order that is not there yet; 0 when all are.
    static int32_t GetAddSpawnGroupID(const Order& firstOrder);

    BoardSpawnRates& SpawnRates() { return spawnRates_; }

private:
    std::optional<SpawnPick> PickEventSpawn(bool powerMode, std::mt19937_64& random) const;
    std::optional<SpawnPick> PickFixedItem(const BoardItemProperty& prop,
                                           std::mt19937_64& random) const;
    int32_t PickValue(const BoardItemProperty& prop, bool powerMode, std::mt19937_64& random);
    std::optional<int32_t> PickGroup(const BoardItemProperty& prop, int32_t userLv,
                                     std::mt19937_64& random, const SpawnSources& sources) const;

    int32_t group_;
    std::vector<SpawnInfo> eventSpawns_;
    BoardSpawnRates spawnRates_;
    const WorkItemAbility* upgradeItem_ = nullptr;
    const WorkItemAbility* doublingItem_ = nullptr;
};

} // namespace game
