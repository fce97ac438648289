/*
 * Sorts the item table's merge chains into tabs, tells which discoveries still have a reward
 * waiting, and pays them. Groups and Characters go through EnsureBuilt, which caches the sorting
 * until a table's row count changes. What the player has found or been paid is not cached: items
 * ask ItemDiscoveries and characters ask the user's collection data at each call. The tab and
 * group questions are built up from the row questions, so a rule changed for a row carries through
 * to the tabs and the report.
 */
#include "game/hud/CollectionBook.h"

#include <algorithm>

#include "game/board/BoardManager.h"
#include "game/data/GameEvents.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameLog.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/hud/ItemDiscoveries.h"

namespace game {

namespace {

// Two generator chains that stand in no generator tab.
constexpr int32_t kHiddenGenerators[] = {9001, 9002};

// Keeps the order of first appearance: rows with groups 5, 5, 7, 5 give the list 5, 7.
void AddOnce(std::vector<int32_t>& list, int32_t group) {
    if (std::find(list.begin(), list.end(), group) == list.end()) {
        list.push_back(group);
    }
}

} // namespace

CollectionBook::CollectionBook(const ItemData& items, const CharacterData& characters)
    : items_(items), characterTable_(characters) {}

// The check for empty tabs_ matters for the first call: with two empty tables the counts of 0
// would match the initial values and the tabs would never be made.
void CollectionBook::EnsureBuilt() const {
    // A table loaded again (a test's own rows) sorts the tabs again.
    if (builtRows_ == items_.properties.size() &&
        builtCharacters_ == characterTable_.properties.size() && !tabs_.empty()) {
        return;
    }
    builtRows_ = items_.properties.size();
    builtCharacters_ = characterTable_.properties.size();
    tabs_.assign(4, {});
    // These are pointers into the character table, so old ones must go before the new rows are
    // listed.
    characters_.clear();
    // Each row is placed on its own, so a chain whose rows differ in type or in the destroy flag
    // can stand in two tabs. Report allows for that.
    for (const auto& row : items_.properties) {
        // Group 0 marks a row that belongs to no chain; IsRewardPossible refuses it too.
        if (row.group == 0) {
            continue;
        }
        if (row.mergeItemType == MergeItemType::Object) {
            AddOnce(tabs_[0], row.group);
        } else if (row.mergeItemType == MergeItemType::Origin) {
            if (!row.destroy) {
                AddOnce(tabs_[1], row.group);
            } else if (std::find(std::begin(kHiddenGenerators), std::end(kHiddenGenerators),
                                 row.group) == std::end(kHiddenGenerators)) {
                AddOnce(tabs_[2], row.group);
            }
        } else {
            AddOnce(tabs_[3], row.group);
        }
    }
    for (const auto& row : characterTable_.properties) {
        if (row.id != 0 &&
            (row.type == CharacterType::Customer || row.type == CharacterType::Special)) {
            characters_.push_back(&row);
        }
    }
}

CollectionBook* CollectionBook::TryGet() {
    return GameRun::FindCurrent<CollectionBook>();
}

const std::vector<const CharacterProperty*>& CollectionBook::Characters() const {
    EnsureBuilt();
    return characters_;
}

// Any tab outside 0 to 3, the character tab included, gets a shared empty list. It is static so
// that the returned reference stays valid.
const std::vector<int32_t>& CollectionBook::Groups(int tab) const {
    EnsureBuilt();
    static const std::vector<int32_t> kNone;
    return tab >= 0 && tab < static_cast<int>(tabs_.size()) ? tabs_[static_cast<size_t>(tab)]
                                                            : kNone;
}

// Scans the whole table at each call and returns pointers into it, so the result must not be kept
// across a reload. An unknown group gives an empty list.
std::vector<const BoardItemProperty*> CollectionBook::ChainRows(int32_t group) const {
    std::vector<const BoardItemProperty*> rows;
    for (const auto& row : items_.properties) {
        if (row.group == group) {
            rows.push_back(&row);
        }
    }
    return rows;
}

bool CollectionBook::Discovered(const BoardItemProperty& row) {
    return ItemDiscoveries::Discovered(row);
}

bool CollectionBook::RewardTaken(const BoardItemProperty& row) {
    return ItemDiscoveries::RewardTaken(row);
}

bool CollectionBook::Met(const CharacterProperty& row) {
    return UserAPI::GetCollectionData().characterCollection.contains(row.id);
}

// Uses find so that asking does not add an entry to the saved map. A missing entry counts as not
// taken.
bool CollectionBook::RewardTaken(const CharacterProperty& row) {
    const auto& rewards = UserAPI::GetCollectionData().characterRewards;
    auto it = rewards.find(row.id);
    return it != rewards.end() && it->second;
}

bool CollectionBook::IsRewardPossible(const BoardItemProperty& row) {
    return row.group != 0 && Discovered(row) && !RewardTaken(row);
}

bool CollectionBook::IsRewardPossible(const CharacterProperty& row) {
    return row.id != 0 && Met(row) && !RewardTaken(row);
}

// A group with no rows answers false, since any_of over an empty list is false.
bool CollectionBook::GroupRewardPossible(int32_t group) const {
    auto rows = ChainRows(group);
    return std::any_of(rows.begin(), rows.end(),
                       [](const auto* row) { return IsRewardPossible(*row); });
}

bool CollectionBook::GroupDiscovered(int32_t group) const {
    auto rows = ChainRows(group);
    return std::any_of(rows.begin(), rows.end(), [](const auto* row) { return Discovered(*row); });
}

// The character tab has no groups and is asked row by row. An unknown tab gets the empty list from
// Groups and answers false.
bool CollectionBook::IsRewardPossible(int tab) const {
    if (tab == kCharacterTab) {
        const auto& characters = Characters();
        return std::any_of(characters.begin(), characters.end(),
                           [](const auto* row) { return IsRewardPossible(*row); });
    }
    const auto& groups = Groups(tab);
    return std::any_of(groups.begin(), groups.end(),
                       [this](int32_t group) { return GroupRewardPossible(group); });
}

// ItemDiscoveries checks, marks and pays; only a successful claim is logged here.
bool CollectionBook::TakeReward(const BoardItemProperty& row) {
    if (!ItemDiscoveries::TakeReward(row)) {
        return false;
    }
    GameLog::UseContent("collection_reward_receive");
    return true;
}

bool CollectionBook::TakeReward(const CharacterProperty& row) {
    if (!IsRewardPossible(row)) {
        return false;
    }
    // Marked before the diamond is given, so a second claim fails the check above. The change
    // event comes last, when listeners can see both the mark and the payment.
    UserAPI::GetCollectionData().characterRewards.insert_or_assign(row.id, true);
    GameLog::UseContent("collection_reward_receive");
    GameItemProvider::Provide(ItemType::Dia, kRewardDia);
    GameEvents::OnChangedCollectionSet().Raise();
    return true;
}

nlohmann::ordered_json CollectionBook::Report() const {
    int items = 0;
    int itemsFound = 0;
    int itemsPaid = 0;
    // A chain standing in two tabs is counted once, in the first tab that lists it.
    std::vector<int32_t> seen;
    for (int tab = 0; tab < 4; ++tab) {
        for (int32_t group : Groups(tab)) {
            if (std::find(seen.begin(), seen.end(), group) != seen.end()) {
                continue;
            }
            seen.push_back(group);
            for (const auto* row : ChainRows(group)) {
                ++items;
                itemsFound += Discovered(*row) ? 1 : 0;
                // Counted as paid only if also discovered, so the paid number cannot exceed the
                // discovered one. The characters below follow the same rule.
                itemsPaid += Discovered(*row) && RewardTaken(*row) ? 1 : 0;
            }
        }
    }
    int met = 0;
    int metPaid = 0;
    for (const auto* row : Characters()) {
        met += Met(*row) ? 1 : 0;
        metPaid += Met(*row) && RewardTaken(*row) ? 1 : 0;
    }
    nlohmann::ordered_json tabs = nlohmann::ordered_json::array();
    // Runs over kTabCount, not the four item tabs, so the last entry speaks for the characters.
    for (int tab = 0; tab < kTabCount; ++tab) {
        tabs.push_back(IsRewardPossible(tab));
    }
    return {{"items", items},       {"discovered", itemsFound},
            {"paid", itemsPaid},    {"customers", static_cast<int>(Characters().size())},
            {"met", met},           {"customersPaid", metPaid},
            {"claimableTabs", tabs}};
}

} // namespace game
