/*
 * Keeps one floor's state: its level, its decorations in groups, its gold and energy work, and its
 * character. Equipping a decoration calls back into OnEquippedDecoItem, which opens the next group
 * and, when a group is complete, raises the level and writes the floor into the player's metadata.
 * Groups open in order, each depending on the one before it.
 */
#include "game/outgame/OutGameBuild.h"

#include <algorithm>

#include "game/data/UserAPI.h"

namespace game {

namespace {

// Odd ids get the upgrade ability and even ids the doubling one. Only the gold work uses this; the
// energy work is built with none.
int32_t AbilityOf(int32_t id) {
    return id % 2 != 0 ? OutGameBuildWorkItem::kUpgradeSpawnItemValue
                       : OutGameBuildWorkItem::kDoubling;
}

// The entry at i of a list that may be shorter than the index list: its first entry stands
// for the missing ones, and an empty list means 0.
int32_t Parallel(const std::vector<int32_t>& list, size_t i) {
    if (list.empty()) {
        return 0;
    }
    // With costs {100, 200} and three decorations, the third costs 100.
    return i < list.size() ? list[i] : list[0];
}

} // namespace

// Keeps a pointer to `prop`, which must therefore outlive the floor. A level outside 1 to
// kMaxLevel is pulled to the nearer end.
OutGameBuild::OutGameBuild(const OutGameBuildProperty& prop, int32_t level, int32_t doublingRows)
    : prop_(&prop), level_(std::clamp(level, 1, kMaxLevel)),
      gold_(prop.id, OutGameBuildWorkItem::kWorkTypeGold, AbilityOf(prop.id), prop.GoldWork, prop,
            doublingRows),
      energy_(prop.id, OutGameBuildWorkItem::kWorkTypeEnergy, OutGameBuildWorkItem::kNone,
              prop.EnergyWork, prop, doublingRows),
      character_(prop) {
    InitializeDecoItems();
}

void OutGameBuild::InitializeDecoItems() {
    // Destroys the previous items, so pointers handed out by the getters before this call are no
    // longer valid.
    deco_.clear();
    const std::vector<int32_t>* idx[] = {&prop_->decoItems1, &prop_->decoItems2, &prop_->decoItems3,
                                         &prop_->decoItems4};
    const std::vector<int32_t>* costs[] = {&prop_->decoItemCosts1, &prop_->decoItemCosts2,
                                           &prop_->decoItemCosts3, &prop_->decoItemCosts4};
    const std::vector<int32_t>* exps[] = {&prop_->decoItemExps1, &prop_->decoItemExps2,
                                          &prop_->decoItemExps3, &prop_->decoItemExps4};
    for (int32_t g = 0; g < kGroupCount; ++g) {
        for (size_t i = 0; i < idx[g]->size(); ++i) {
            auto item = std::make_unique<OutGameBuildDecoItem>(
                prop_->id, (*idx[g])[i], g + 1, Parallel(*costs[g], i), Parallel(*exps[g], i));
            item->onEquipped = [this](OutGameBuildDecoItem& equipped) {
                OnEquippedDecoItem(equipped);
            };
            deco_.push_back(std::move(item));
        }
    }
    UpdateDecoItemsAvailability();
}

void OutGameBuild::UpdateDecoItemsAvailability() {
    for (int32_t g = 1; g <= kGroupCount; ++g) {
        // Looks only at the group just before. A group without items counts as fully purchased, so
        // it never blocks the next one.
        bool available = g == 1 || IsGroupFullyPurchased(g - 1);
        for (auto& item : deco_) {
            if (item->Group == g) {
                item->SetAvailability(available);
            }
        }
    }
}

bool OutGameBuild::IsGroupFullyPurchased(int32_t group) const {
    return std::all_of(deco_.begin(), deco_.end(), [group](const auto& item) {
        return item->Group != group || item->Equipped;
    });
}

void OutGameBuild::OnEquippedDecoItem(OutGameBuildDecoItem& decoItem) {
    UpdateDecoItemsAvailability();
    // Tested before the group, because the floor's last item also completes its group; the return
    // keeps that from raising the level twice. Listeners here run before LevelUp and see the old
    // level, while OnGroupCompleted runs after it.
    if (IsFullCompleted()) {
        if (OnFullCompleted) {
            OnFullCompleted(*this);
        }
        if (OnFullDeco) {
            OnFullDeco();
        }
        LevelUp();
        return;
    }
    if (IsGroupFullyPurchased(decoItem.Group)) {
        LevelUp();
        if (OnGroupCompleted) {
            OnGroupCompleted();
        }
    }
}

void OutGameBuild::LevelUp() {
    level_ = std::min(level_ + 1, kMaxLevel);
    auto& meta = UserAPI::GetMetaData();
    meta.LastLevel = level_;
    // Saved after the level changed, so the record holds the new one; at the top level the
    // decorations are still written.
    meta.BuildProcess.insert_or_assign(ID(), ToData());
}

std::vector<OutGameBuildDecoItem*> OutGameBuild::GetDecoItems(int32_t group) const {
    std::vector<OutGameBuildDecoItem*> out;
    for (const auto& item : deco_) {
        if (item->Group == group) {
            out.push_back(item.get());
        }
    }
    return out;
}

std::vector<OutGameBuildDecoItem*> OutGameBuild::GetActiveDecoItems() const {
    std::vector<OutGameBuildDecoItem*> out;
    for (const auto& item : deco_) {
        // Groups and levels share their numbering: level 2 gives the items of groups 1 and 2,
        // equipped or not.
        if (item->Group <= level_) {
            out.push_back(item.get());
        }
    }
    return out;
}

OutGameBuildDecoItem* OutGameBuild::GetDecoItem(int32_t idx) const {
    for (const auto& item : deco_) {
        if (item->Idx == idx) {
            return item.get();
        }
    }
    return nullptr;
}

bool OutGameBuild::IsFullCompleted() const {
    return std::all_of(deco_.begin(), deco_.end(), [](const auto& item) { return item->Equipped; });
}

bool OutGameBuild::IsCompleteReward() const {
    const auto& taken = UserAPI::GetMetaData().BuildCompleteReward;
    // Looks the floor up without adding an entry; a floor not in the map has not taken its reward.
    auto it = taken.find(ID());
    return it != taken.end() && it->second;
}

void OutGameBuild::CompleteReward() {
    auto& meta = UserAPI::GetMetaData();
    meta.BuildCompleteReward.insert_or_assign(ID(), true);
    meta.BuildProcess.insert_or_assign(ID(), ToData());
}

MetaData::OutGameBuildData OutGameBuild::ToData() const {
    MetaData::OutGameBuildData data;
    data.Level = level_;
    for (const auto& item : deco_) {
        data.DecoItems.push_back({item->Idx, item->Equipped});
    }
    return data;
}

void OutGameBuild::Update() {
    energy_.HandleWork();
    gold_.HandleWork();
}

} // namespace game
