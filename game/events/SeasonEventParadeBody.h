#pragma once
// The parade ladder of a season event: reward cells claimed strictly in order. The first cell
// is ready; a free cell pays its items on a tap, a purchase cell is bought through the store;
// each claim readies the next cell. A cell's state is kept in the save record's log store under
// "{save key}_{cell}", beside what its claim paid, so a restart, a restore or a reinstall never
// pays a cell twice or loses one. A purchase cell whose product this edition already counts
// (a purchase granted at a later start after the game was closed mid-purchase) reads claimed.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "game/data/tables/EventTypeData.h"

namespace game {

class SeasonEventParadeBody {
public:
    explicit SeasonEventParadeBody(const SeasonEventParadeSO& paradeSO);

    // Reads the cells' states once: the first cell ready unless claimed, and purchase cells
    // already bought claimed. Later calls do nothing.
    void InitializeParade();
    // Every cell locked, the first ready.
    void ResetData();

    int32_t CellCount() const { return static_cast<int32_t>(paradeSO_.properties.size()); }
    const SeasonEventParadeProperty& Row(int32_t cell) const { return paradeSO_.properties[cell]; }
    EParadePurchasedDimType DimType() const { return paradeSO_.dimType; }
    ESeasonEventParadeClaimedType CellState(int32_t cell) const;
    // The first ready cell, or -1 when every cell is claimed (or there are none).
    int32_t ReadyCell() const;

    // Claims a ready cell: a free one pays its items at once (the icons start at `from`, the
    // pointer when zero); a purchase one starts its purchase, and `done` hears the outcome.
    // False, and nothing happens, for a cell that is not ready.
    using Done = std::function<void(bool)>;
    bool GetReward(int32_t cell, Done done = {});

    // Raised with the cell claimed.
    engine::Event<int32_t> onRewardClaimed{"SeasonEventParadeBody.onRewardClaimed"};

    nlohmann::ordered_json Report() const;

private:
    void SetState(int32_t cell, ESeasonEventParadeClaimedType state);
    void ProvideReward(int32_t cell, bool isPurchase);
    void HandleRewardClaim(int32_t cell);
    std::string Key(int32_t cell) const;

    SeasonEventParadeSO paradeSO_;
    bool initialized_ = false;
    bool buying_ = false;
};

} // namespace game
