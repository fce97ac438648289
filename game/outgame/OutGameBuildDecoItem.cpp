/*
 * Restores a decoration's placed flag from its floor's saved entry and runs its purchase. The
 * checks come first, then the gold is spent, and Equip marks the item as placed in memory and in
 * the record before it calls onEquipped. The experience is not part of that path: a separate call
 * to OnPlayPurchaseEffect pays it.
 */
#include "game/outgame/OutGameBuildDecoItem.h"

#include <string>

#include "engine/core/Log.h"
#include "game/data/GameActionType.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/outgame/OutGameAnalytics.h"

namespace game {

// Group 1 alone starts open; an item of a later group stays locked until SetAvailability opens it.
OutGameBuildDecoItem::OutGameBuildDecoItem(int32_t buildId, int32_t idx, int32_t group,
                                           int32_t cost, int32_t exp)
    : Idx(idx), Group(group), Cost(cost), Exp(exp), IsAvailable(group == 1), buildId_(buildId) {
    const auto& process = UserAPI::GetMetaData().BuildProcess;
    if (auto it = process.find(buildId); it != process.end()) {
        for (const auto& saved : it->second.DecoItems) {
            if (saved.Idx == idx) {
                Equipped = saved.Equipped;
                break;
            }
        }
    }
}

bool OutGameBuildDecoItem::Purchase() {
    if (Equipped || !IsAvailable) {
        return false;
    }
    auto* wallet = UserController::Instance();
    if (wallet == nullptr) {
        engine::Log::Warn("OutGame", "no wallet to pay decoration {} of floor {}", Idx, buildId_);
        return false;
    }
    if (UserAPI::GetAssetData().Gold < Cost) {
        return false;
    }
    // The gold is taken before the item is placed, so a refused spend leaves it unbought.
    if (Cost > 0 && !wallet->AddGold(-static_cast<int64_t>(Cost), true)) {
        return false;
    }
    auto* links = WalletLinks::TryGet();
    if (links && links->quests()) {
        links->quests()->SetDailyQuestProgress(GameActionType::OUTGAME_EQUIP_DECO_OBJECT, 1);
    }
    Equip();
    GameSound::PlayEffect("unlockExplosion", 0.2f);
    if (auto* analytics = IOutGameAnalytics::Current()) {
        // The event counts decorations from one: Idx 0 on floor 2 is logged as Quilly_Deco2_n1.
        analytics->LogEvent("Quilly_Deco" + std::to_string(buildId_) + "_n" +
                                std::to_string(Idx + 1),
                            {{"RunTime", analytics->RunTime()}});
    }
    return true;
}

void OutGameBuildDecoItem::Equip() {
    Equipped = true;
    auto& process = UserAPI::GetMetaData().BuildProcess;
    if (auto it = process.find(buildId_); it != process.end()) {
        auto& saved = it->second.DecoItems;
        bool found = false;
        for (auto& entry : saved) {
            if (entry.Idx == Idx) {
                entry.Equipped = true;
                found = true;
                break;
            }
        }
        // An item the floor's entry does not list yet is appended as placed. The entry itself is
        // looked up, never created here.
        if (!found) {
            saved.push_back({Idx, true});
        }
    }
    // Runs last, so the listener finds the item already marked as placed.
    if (onEquipped) {
        onEquipped(*this);
    }
}

void OutGameBuildDecoItem::OnPlayPurchaseEffect() {
    GameItemProvider::Provide(ItemType::Exp, Exp, {});
}

} // namespace game
