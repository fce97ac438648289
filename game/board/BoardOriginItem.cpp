/*
 * Picks what a generator spawns, as a chain and a level. Spawn tries its sources in a fixed order:
 * the quest chain, the event spawns, the row's fixed item list, and last a level and a chain drawn
 * separately. The object keeps the event spawns, ability items and level rates of its group, while
 * the generator's row, the player level and the random engine come in with each call.
 * AddEventSpawn and SetAbilityWorkItem fill that state and affect later spawns.
 */
#include "game/board/BoardOriginItem.h"

#include <algorithm>
#include <numeric>

#include "engine/core/Log.h"
#include "game/board/BoardManager.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/Order.h"
#include "game/data/RandomPicker.h"
#include "game/data/WorkItemAbility.h"
#include "game/data/tables/ItemData.h"

namespace game {

namespace {

constexpr const char* kSource = "BoardOriginItem";
// Generators of a higher group than this are not offered the quest chain.
constexpr int32_t kMaxQuestGroup = 8999;

// The level of quest and event spawns, which have no level draw: power mode makes it 2 instead of
// 1.
int32_t BaseValue(bool powerMode) {
    return powerMode ? 2 : 1;
}

} // namespace

std::optional<SpawnPick> BoardOriginItem::Spawn(const BoardItemProperty& prop, int32_t userLv,
                                                bool powerMode, std::mt19937_64& random,
                                                const SpawnSources& sources) {
    // A row marked `destroy` skips the quest chain as well. An empty answer from the callback is
    // no failure; the next source is tried.
    if (!prop.destroy && prop.group <= kMaxQuestGroup && sources.customQuestGroup) {
        if (auto questGroup = sources.customQuestGroup()) {
            return SpawnPick{*questGroup, BaseValue(powerMode)};
        }
    }
    if (!eventSpawns_.empty()) {
        engine::Log::Info(kSource, "event spawns");
        // No pick means that the draw fell to the generator's own rules.
        if (auto pick = PickEventSpawn(powerMode, random)) {
            return pick;
        }
    }
    if (!prop.spawnItems.empty()) {
        // A fixed list is final: if its entry cannot be read, nothing spawns and the chains below
        // are not tried.
        return PickFixedItem(prop, random);
    }
    // The level is drawn before the chain. Swapping the two would change the results for a given
    // random seed.
    int32_t value = PickValue(prop, powerMode, random);
    auto group = PickGroup(prop, userLv, random, sources);
    if (!group) {
        return std::nullopt;
    }
    return SpawnPick{*group, value};
}

std::optional<SpawnPick> BoardOriginItem::PickEventSpawn(bool powerMode,
                                                         std::mt19937_64& random) const {
    std::vector<int> values;
    std::vector<float> weights;
    int32_t sum = 0;
    for (size_t i = 0; i < eventSpawns_.size(); ++i) {
        values.push_back(static_cast<int>(i));
        // Negative rates count as 0, both as a weight and in the sum. Rates of 20 and 30 leave a
        // weight of 50 for no event spawn; rates of 80 and 60 leave 0 and are weighed against each
        // other.
        weights.push_back(static_cast<float>(std::max(0, eventSpawns_[i].rate)));
        sum += std::max(0, eventSpawns_[i].rate);
    }
    // The chance to fall through to the generator's own rules; rates of 100 or more leave
    // none (a negative weight would starve the spawns listed last).
    values.push_back(-1);
    weights.push_back(static_cast<float>(std::clamp(100 - sum, 0, 100)));
    int index = RandomPicker<int>(std::move(values), std::move(weights)).PickRandomValue(random);
    if (index < 0) {
        return std::nullopt;
    }
    return SpawnPick{eventSpawns_[static_cast<size_t>(index)].group, BaseValue(powerMode)};
}

std::optional<SpawnPick> BoardOriginItem::PickFixedItem(const BoardItemProperty& prop,
                                                        std::mt19937_64& random) const {
    std::vector<float> weights;
    for (size_t i = 0; i < prop.spawnItems.size(); ++i) {
        // An item without a rate of its own gets weight 0, and rates beyond the list are ignored.
        weights.push_back(
            i < prop.spawnValueRates.size() ? static_cast<float>(prop.spawnValueRates[i]) : 0.f);
    }
    int index = RandomPicker<int>(std::move(weights)).PickRandomIndex(random);
    // A negative index from the picker falls back to the first item.
    const std::string& text = prop.spawnItems[static_cast<size_t>(std::max(index, 0))];
    auto identity = ItemIdentity::Parse(text);
    if (!identity) {
        engine::Log::Error(kSource, "generator {} lists \"{}\", which is no item; nothing spawns",
                           ItemIdentity::Text(prop.group, prop.value), text);
        return std::nullopt;
    }
    // The entry sets both chain and level, so "101_3" spawns level 3 of chain 101 and power mode
    // adds nothing.
    return SpawnPick{identity->group, identity->value};
}

int32_t BoardOriginItem::PickValue(const BoardItemProperty& prop, bool powerMode,
                                   std::mt19937_64& random) {
    std::vector<float> weights;
    // A generator with a timed unlock brings its level weights in its own row; the others take
    // theirs from the rate table.
    if (prop.unlockDuration != 0) {
        for (int32_t rate : prop.spawnValueRates) {
            weights.push_back(static_cast<float>(rate));
        }
    } else {
        // The rate table is shared by the levels of the group, so both settings must be renewed
        // before GetRates, or the weights of the previous generator would be used.
        spawnRates_.SetLevel(prop.value);
        spawnRates_.SetLuckyLevel(upgradeItem_ ? upgradeItem_->AbilityLevel : 0);
        weights = spawnRates_.GetRates();
    }
    int32_t value = 1;
    if (weights.empty()) {
        engine::Log::Error(kSource, "generator {} has no level weights; it spawns level 1",
                           ItemIdentity::Text(prop.group, prop.value));
    } else {
        // Weights are listed from level 1 up, so index 2 means level 3.
        value = RandomPicker<int>(std::move(weights)).PickRandomIndex(random) + 1;
    }
    // Power mode lifts the drawn level by one, from 3 to 4 for instance, and also the fallback
    // level 1. Groups from kEventGroupStart on are left as drawn.
    if (powerMode && prop.group < kEventGroupStart) {
        ++value;
    }
    return value;
}

std::optional<int32_t> BoardOriginItem::PickGroup(const BoardItemProperty& prop, int32_t userLv,
                                                  std::mt19937_64& random,
                                                  const SpawnSources& sources) const {
    const auto& ids = prop.spawnGroupIds;
    const auto& rates = prop.spawnGroupRates;
    const auto& gates = prop.spawnUserLvs;
    std::vector<int32_t> kept;
    std::vector<float> keptRates;
    for (size_t i = 0; i < ids.size(); ++i) {
        // A chain without a gate is open to everyone. With gates 1, 5 and 10, a level 6 player
        // keeps the first two chains. Rates are copied alongside so that both lists keep the same
        // positions.
        if (i >= gates.size() || gates[i] <= userLv) {
            kept.push_back(ids[i]);
            keptRates.push_back(i < rates.size() ? static_cast<float>(rates[i]) : 0.f);
        }
    }
    if (kept.empty()) {
        if (ids.empty()) {
            return std::nullopt;
        }
        // Every chain waits for a higher level: the one that opens first still spawns.
        size_t lowest = 0;
        for (size_t i = 1; i < ids.size() && i < gates.size(); ++i) {
            // The strict comparison keeps the chain listed first when gates are equal.
            if (gates[i] < gates[lowest]) {
                lowest = i;
            }
        }
        engine::Log::Error(kSource,
                           "generator {}: every chain is above player level {}; it spawns chain "
                           "{}",
                           ItemIdentity::Text(prop.group, prop.value), userLv, ids[lowest]);
        return ids[lowest];
    }
    // When the two lists differ in length, the weights are not used and the even draw below
    // decides.
    if (ids.size() == rates.size()) {
        if (userLv <= kOrderBiasMaxLevel && sources.firstOpenOrder) {
            if (const Order* order = sources.firstOpenOrder()) {
                int32_t wanted = GetAddSpawnGroupID(*order);
                auto it = std::find(kept.begin(), kept.end(), wanted);
                if (wanted != 0 && it != kept.end()) {
                    // Doubles the weight of the chain the order still needs: weights of 30 and 70
                    // become 60 and 70, which lifts its share from 30 to about 46 percent. A chain
                    // still closed to the player is not in `kept` and gets no boost.
                    keptRates[static_cast<size_t>(it - kept.begin())] *= 2;
                }
            }
        }
        // Both lists are passed without a move because the even draw below still needs `kept`. A
        // result of 0 counts as no pick and leads there.
        int32_t id = RandomPicker<int32_t>(kept, keptRates).PickRandomValue(random);
        if (id != 0) {
            return id;
        }
    }
    std::uniform_int_distribution<size_t> any(0, kept.size() - 1);
    return kept[any(random)];
}

void BoardOriginItem::AddEventSpawn(int32_t eventId, int32_t spawnGroup, int32_t rate) {
    // The first registration of an event id stands; a repeat is ignored even with another chain or
    // rate, and raises no event.
    bool known = std::any_of(eventSpawns_.begin(), eventSpawns_.end(),
                             [eventId](const SpawnInfo& s) { return s.id == eventId; });
    if (known) {
        return;
    }
    eventSpawns_.push_back({eventId, spawnGroup, rate});
    // The spawn is stored before the event is raised, so listeners already find it in effect.
    // Without a current GameEvents it is stored silently.
    if (GameRun::FindCurrent<GameEvents>() != nullptr) {
        GameEvents::OnAddedEventSpawn().Raise(group_, spawnGroup);
    }
}

// Null is ignored and does not clear an ability. The pointer is kept without ownership, so the
// item must outlive this object; its level is read at each use, which lets a later upgrade count.
// A second item of the same type replaces the first, and other types are dropped.
void BoardOriginItem::SetAbilityWorkItem(const WorkItemAbility* item) {
    if (item == nullptr) {
        return;
    }
    if (item->AbilityTypes == WorkItemAbility::kUpgradeSpawnItemValue) {
        upgradeItem_ = item;
    } else if (item->AbilityTypes == WorkItemAbility::kDoubling) {
        doublingItem_ = item;
    }
}

// 0 without a doubling item. Spawn does not apply the doubling itself.
int32_t BoardOriginItem::GetDoublingLevel() const {
    return doublingItem_ ? doublingItem_->AbilityLevel : 0;
}

// Scans from the back, so of several unfinished items the one listed last is returned. 0 means
// that all are done, and PickGroup then boosts no chain.
int32_t BoardOriginItem::GetAddSpawnGroupID(const Order& firstOrder) {
    for (auto it = firstOrder.Items.rbegin(); it != firstOrder.Items.rend(); ++it) {
        if (!it->Success) {
            return it->Group;
        }
    }
    return 0;
}

} // namespace game
