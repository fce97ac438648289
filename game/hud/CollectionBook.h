#pragma once
// The collection book's rules: every merge chain of the item table in four tabs (objects,
// recharging generators, generators that do not recharge, every other kind) and the customers
// in a fifth. An item created once, or a customer met once, is discovered; each discovery
// pays one diamond once, claimed by a tap. The item rewards are the item book's own records,
// so a reward claimed in either book is claimed in both.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/tables/CharacterData.h"
#include "game/data/tables/ItemData.h"

namespace game {

class CollectionBook {
public:
    static constexpr int kTabCount = 5;
    static constexpr int kCharacterTab = 4;
    static constexpr int kRewardDia = 1;

    CollectionBook(const ItemData& items, const CharacterData& characters);
    static CollectionBook* TryGet();

    // The groups of an item tab (0 to 3), each once, in table order.
    const std::vector<int32_t>& Groups(int tab) const;
    // Every row of a chain, in table order.
    std::vector<const BoardItemProperty*> ChainRows(int32_t group) const;
    // The customers the book lists: customers and special guests, in table order.
    const std::vector<const CharacterProperty*>& Characters() const;

    static bool Discovered(const BoardItemProperty& row);
    static bool RewardTaken(const BoardItemProperty& row);
    static bool Met(const CharacterProperty& row);
    static bool RewardTaken(const CharacterProperty& row);
    static bool IsRewardPossible(const BoardItemProperty& row);
    static bool IsRewardPossible(const CharacterProperty& row);
    bool GroupRewardPossible(int32_t group) const;
    bool GroupDiscovered(int32_t group) const;
    // A tab has a discovery whose diamond waits.
    bool IsRewardPossible(int tab) const;

    // Pays a discovery's diamond and marks it; false, and nothing paid, for one not discovered
    // or paid before.
    static bool TakeReward(const BoardItemProperty& row);
    static bool TakeReward(const CharacterProperty& row);

    nlohmann::ordered_json Report() const;

private:
    // The tabs are sorted out at the first question, once the tables are loaded.
    void EnsureBuilt() const;

    const ItemData& items_;
    const CharacterData& characterTable_;
    mutable size_t builtRows_ = 0;
    mutable size_t builtCharacters_ = 0;
    mutable std::vector<std::vector<int32_t>> tabs_;
    mutable std::vector<const CharacterProperty*> characters_;
};

} // namespace game
