/*
 * Decides what the bottom bar may do with a board item and carries it out: sell, discard,
 * exchange, hand in, charge, unlock or pop a bubble. Actions follow one pattern: check the item,
 * take the payment or show an ad, then change the item. Ads finish later, so their callbacks hold
 * only a weak reference to the bar's State and a Ref to the item, and check both before use. One
 * adShowing flag in State is shared by the three ad actions, so only one ad runs per bar. Ad uses
 * are counted by key and cleared when the day period expires.
 */
#include "game/board/BottomBarController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardOriginItemBattery.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/BottomBarCounts.h"
#include "game/board/IBoardServices.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameEffect.h"
#include "game/data/GameLog.h"
#include "game/data/GameSound.h"
#include "game/data/RandomPicker.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"

namespace game {

namespace {

// The placements of the bar's rewarded ads.
constexpr const char* kChargePlacement = "bottom_bar_1";
constexpr const char* kUnlockPlacement = "bottom_bar_2";
constexpr const char* kBubblePlacement = "bottom_bar_3";
// What a sale item is exchanged for: one of these chains at level 1, even odds.
constexpr int32_t kSalesGroups[] = {202, 500};

BottomBarController* current = nullptr;

// Shared by IsResource and CanDiscard, so both agree on which kinds are resources.
bool IsResourceKind(MergeItemType kind) {
    return kind == MergeItemType::Energy || kind == MergeItemType::Star ||
           kind == MergeItemType::Gold || kind == MergeItemType::Dia;
}

// Removal goes through the cell, so an item that is on no cell is left alone.
void RemoveFromBoard(BoardItemBehaviour& item) {
    if (item.WrappedCell) {
        item.WrappedCell->RemoveItem();
    }
}

// The undo keeps the item, where it stood and the gold it brought.
void SaveUndoAction(BoardItemBehaviour& item, int32_t gold) {
    // Has to run while the item still has its cell, that is before RemoveFromBoard; without a cell
    // no undo is saved and an earlier one stays.
    auto* board = BoardController::Current();
    if (board == nullptr || !item.WrappedCell) {
        return;
    }
    board->Mgr().Undo().SaveAction(
        {item.Prop(), item.WrappedCell->X(), item.WrappedCell->Y(), gold});
}

} // namespace

BottomBarController::BottomBarController() = default;

BottomBarController::~BottomBarController() {
    DropCurrent();
}

BottomBarController* BottomBarController::Current() {
    return current;
}

void BottomBarController::MakeCurrent() {
    current = this;
}

void BottomBarController::DropCurrent() {
    // A bar destroyed after a newer one called MakeCurrent must not clear the newer one's pointer.
    if (current == this) {
        current = nullptr;
    }
}

// --- the daily counts -----------------------------------------------------------------------

int32_t BottomBarController::ChargeFreeView() {
    // Neither daily reset names this key, so used free charges do not come back with a new day as
    // the ad counts do.
    return BottomBarCounts::Get(kChargeFreeKey);
}

int32_t BottomBarController::ChargeAdView() {
    return BottomBarCounts::Get(kChargeKey);
}

int32_t BottomBarController::UnLockAdView() {
    return BottomBarCounts::Get(kUnlockKey);
}

// Returns true only when the counts were just reset, so a caller can tell when the offers have
// changed.
bool BottomBarController::UpdateEverySecond() {
    if (!UserAPI::IsLoaded()) {
        return false;
    }
    // The day's period starts with the first ad use; until then there is nothing to reset.
    if (!state_->dayPeriod && !UserAPI::GetLifeCycle().dateCycle.contains(kDayPeriodKey)) {
        return false;
    }
    // After a restart the saved cycle exists but the object does not, so it is built here before
    // the expiry test.
    StartDayPeriod(*state_);
    if (!state_->dayPeriod->CheckExpired()) {
        return false;
    }
    BottomBarCounts::Reset({kChargeKey, kUnlockKey});
    // Moves the end date on; otherwise the period would still be expired at the next call and wipe
    // the counts again.
    state_->dayPeriod->RefreshEndDate();
    return true;
}

void BottomBarController::StartDayPeriod(State& state) {
    if (!state.dayPeriod) {
        state.dayPeriod =
            std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, kDayPeriodKey, [] {
                BottomBarCounts::Reset({kChargeKey, kUnlockKey});
            });
    }
}

// Static, because an ad can finish after its bar is gone: the use is still counted then, only the
// day period is not started here.
void BottomBarController::CountAdUse(const char* key) {
    if (auto* bar = Current()) {
        StartDayPeriod(*bar->state_);
    }
    BottomBarCounts::Add(key);
}

bool BottomBarController::AdShowing() const {
    return state_->adShowing;
}

// --- what an item offers --------------------------------------------------------------------

bool BottomBarController::IsResource(const BoardItemBehaviour& item) {
    return IsResourceKind(item.Prop().mergeItemType);
}

// The basic rule allows a level 1 item that can still be upgraded and is no tool, generator,
// resource or magic pot. A plain level 2 item is therefore refused.
bool BottomBarController::CanDiscard(const BoardItemBehaviour& item) {
    const auto& row = item.Prop();
    int32_t level = row.value;
    bool upgradable = item.IsUpgradePossible();
    bool discard = level == 1 && upgradable && !item.IsMagicToolItem() && !item.IsOrigin() &&
                   !IsResourceKind(row.mergeItemType) && !item.IsMagicPot();
    int32_t group = row.group;
    // These cases only add to the basic rule. A level 2 generator without an unlock time passes,
    // and so does group 9150 at any level.
    if (((group == 9001 || group == 9002) && upgradable) || (group >= 9101 && group <= 9199) ||
        item.IsMagicToolItem() ||
        (item.IsOrigin() && (level == 1 || level == 2) && row.unlockDuration < 1)) {
        discard = true;
    }
    return discard;
}

bool BottomBarController::CanSell(const BoardItemBehaviour& item) {
    const auto& row = item.Prop();
    auto kind = row.mergeItemType;
    // Rows marked as sales are kept out because they go through Exchange instead.
    return !row.sales && item.SalePrice() >= 1 &&
           (kind == MergeItemType::Object || kind == MergeItemType::CustomerQuest);
}

bool BottomBarController::CanHandIn(const BoardItemBehaviour& item) {
    // Only the top of a quest chain can be handed in; HandIn tests the same again before it acts.
    return item.Prop().mergeItemType == MergeItemType::CustomerQuest && !item.IsUpgradePossible();
}

bool BottomBarController::BatteryTourSeen() {
    return UserAPI::GetLogData(kBatteryFreeTutorial, 0) == 1;
}

void BottomBarController::TakeBatteryTour(const std::function<void()>& charge) {
    // The flag is set before the charge runs and the save comes last, so one save covers both.
    UserAPI::UpdateLogData(kBatteryFreeTutorial, 1);
    charge();
    UserAPI::SaveAllData(false);
}

// --- selling, discarding, exchanging --------------------------------------------------------

bool BottomBarController::Sell(BoardItemBehaviour& item) {
    int32_t price = item.SalePrice();
    // An item without a price stays on the board, and the saved undo is not overwritten.
    if (price == 0) {
        return false;
    }
    SaveUndoAction(item, price);
    if (auto* wallet = UserController::Instance()) {
        wallet->AddGold(price, true);
    }
    RemoveFromBoard(item);
    return true;
}

void BottomBarController::Discard(BoardItemBehaviour& item) {
    // With a gold of 0, undoing a discard takes nothing from the wallet.
    SaveUndoAction(item, 0);
    RemoveFromBoard(item);
}

bool BottomBarController::Undo() {
    auto* board = BoardController::Current();
    // False also when the undo itself refuses, for example with no free cell.
    return board != nullptr && board->Mgr().Undo().Undo(*board);
}

bool BottomBarController::Exchange(BoardItemBehaviour& item, const std::function<void()>& taken) {
    auto* board = BoardController::Current();
    if (board == nullptr || !item.Prop().sales) {
        return false;
    }
    // The weights are 50 and 50, so each chain comes up half the time.
    RandomPicker<int32_t> picker({kSalesGroups[0], kSalesGroups[1]}, {50, 50});
    int32_t group = picker.PickRandomValue(engine::Engine::Current().random());
    // The position is read before the removal, as the throw below starts from it.
    engine::Vec3 from = item.transform().position();
    RemoveFromBoard(item);
    // The caller hears that the item is gone before the replacement is handed out.
    taken();
    // The exchanged item joins the event box; without one it lands on the board.
    auto* links = WalletLinks::TryGet();
    if (links != nullptr && links->eventBox() != nullptr) {
        links->eventBox()->AddEventItem(group, 1);
    } else {
        board->ThrowItem(group, 1, 0, from);
    }
    return true;
}

bool BottomBarController::HandIn(BoardItemBehaviour& item) {
    auto* links = IBoardLinks::Current();
    if (links == nullptr || !item.WrappedCell ||
        item.Prop().mergeItemType != MergeItemType::CustomerQuest || item.IsUpgradePossible()) {
        return false;
    }
    // Counted at once and only when a quest takes it; then the item leaves the board, so a
    // second tap finds nothing to hand in.
    engine::Vec3 from = GameEffect::WorldToScreen(item.transform().position());
    if (!links->HandInQuestItem(item.Prop(), from)) {
        return false;
    }
    RemoveFromBoard(item);
    return true;
}

// --- charging -------------------------------------------------------------------------------

BoardOriginItemBattery* BottomBarController::Charge(BoardOriginItemBehaviour& origin) {
    // The result is the battery that was charged, or null when nothing happened; a battery that is
    // not recharging is refused before anything is counted or paid.
    auto* battery = origin.Battery();
    if (battery == nullptr || !battery->Charging()) {
        return nullptr;
    }
    // Free charges are used up first, and diamonds are asked for only after that.
    if (ChargeFreeView() < kChargeFreeCount) {
        GameLog::UseContent("charge_battery");
        BottomBarCounts::Add(kChargeFreeKey);
        battery->Charge(true);
        return battery;
    }
    auto* wallet = UserController::Instance();
    // The battery is charged only once the wallet has accepted the cost.
    if (wallet != nullptr && wallet->AddDia(-origin.BatteryChargeDiaCost())) {
        battery->Charge(false);
        return battery;
    }
    return nullptr;
}

// True means the ad was requested, not that the battery is charged; that comes later through the
// charged callback.
bool BottomBarController::ChargeByAd(BoardOriginItemBehaviour& origin,
                                     std::function<void(BoardOriginItemBehaviour&)> charged) {
    auto* battery = origin.Battery();
    if (battery == nullptr || !battery->Charging() || ChargeAdView() >= kChargeAdFreeCount ||
        state_->adShowing) {
        return false;
    }
    // Set before the request, so that a callback arriving at once clears the flag instead of being
    // overwritten by it.
    state_->adShowing = true;
    std::weak_ptr<State> state = state_;
    engine::Ref<BoardOriginItemBehaviour> target(&origin);
    IBoardServices::RewardedAd(
        kChargePlacement,
        [state, target, charged] {
            if (auto live = state.lock()) {
                live->adShowing = false;
            }
            // The counter moves whether or not the generator is still there: the ad was seen.
            IBoardServices::SendEvent("Quilly_Generator_Ads");
            GameLog::UseContent("Ad_Charge_battery");
            CountAdUse(kChargeKey);
            // The generator may have been merged or removed during the ad, so it is checked again
            // before the charge.
            if (target && target->Battery()) {
                target->Battery()->Charge(false);
                charged(*target);
            }
        },
        [state] {
            if (auto live = state.lock()) {
                live->adShowing = false;
            }
        });
    return true;
}

// --- unlocking ------------------------------------------------------------------------------

void BottomBarController::Unlock(BoardOriginItemBehaviour& lock) {
    // A finish time of 0 means the countdown has not started: the first call starts it for free,
    // and a call while it runs pays diamonds to open the box at once.
    if (lock.FinishUnLockTime <= 0) {
        lock.StartUnlock();
        return;
    }
    auto* wallet = UserController::Instance();
    if (wallet != nullptr && wallet->AddDia(-lock.UnlockDiaCost())) {
        GameSound::PlayEffect("spawn", 0.5f);
        lock.UnlockItem(false);
    }
}

// As with ChargeByAd, true only says that the ad was requested. The done callback runs only while
// the bar still exists, and its pointer is null if the box has gone.
bool BottomBarController::UnlockByAd(BoardOriginItemBehaviour& lock,
                                     std::function<void(BoardOriginItemBehaviour*)> done) {
    if (UnLockAdView() >= kUnlockAdCount || state_->adShowing) {
        return false;
    }
    state_->adShowing = true;
    std::weak_ptr<State> state = state_;
    engine::Ref<BoardOriginItemBehaviour> target(&lock);
    IBoardServices::RewardedAd(
        kUnlockPlacement,
        [state, target, done] {
            IBoardServices::SendEvent("Quilly_box_unlock_Ads");
            CountAdUse(kUnlockKey);
            // The countdown may have opened the box while the ad was playing, so the lock is
            // tested again; the ad use has been counted either way.
            if (target && target->LockItem) {
                GameSound::PlayEffect("spawn", 0.5f);
                target->UnlockItem(true);
            }
            auto live = state.lock();
            if (!live) {
                return;
            }
            // Cleared before done runs, so a refresh made there already sees that no ad is
            // showing.
            live->adShowing = false;
            done(target.get());
        },
        [state] {
            if (auto live = state.lock()) {
                live->adShowing = false;
            }
        });
    return true;
}

// --- bubbles --------------------------------------------------------------------------------

bool BottomBarController::CanDiscardBubble(const BoardItemBehaviour& item) {
    // Type 1 bubbles, the ones popped by an ad, cannot be discarded for diamonds.
    return item.BubbleType != 1 && item.Value() >= kBubbleDiscardLevel;
}

void BottomBarController::SaveCell(BoardItemBehaviour& item) {
    // An item that is on no cell has nothing to save.
    if (auto* board = BoardController::Current(); board && item.WrappedCell) {
        board->SaveData(item.WrappedCell->X(), item.WrappedCell->Y(), false);
    }
}

// For a type 1 bubble true means the ad was requested and cost is ignored; for the others it means
// the bubble was paid for and popped.
bool BottomBarController::PopBubble(BoardItemBehaviour& item, int32_t cost,
                                    std::function<void(BoardItemBehaviour&)> popped) {
    if (!item.IsBubble()) {
        return false;
    }
    if (item.BubbleType == 1) {
        if (state_->adShowing) {
            return false;
        }
        state_->adShowing = true;
        // Taken before the ad starts and held at 0 or more, so a bubble already past its end never
        // gets a negative remainder.
        int64_t remain = std::max<int64_t>(0, item.RemainBubbleTicks());
        item.SetPlayAd(true);
        std::weak_ptr<State> state = state_;
        engine::Ref<BoardItemBehaviour> target(&item);
        IBoardServices::RewardedAd(
            kBubblePlacement,
            [state, target, popped] {
                if (auto live = state.lock()) {
                    live->adShowing = false;
                }
                if (!target) {
                    return;
                }
                target->SetPlayAd(false);
                // The bubble state is cleared and saved before popped runs, so the callback sees a
                // plain item.
                target->SetBubble(0, 1, true);
                SaveCell(*target);
                popped(*target);
            },
            [state, target, remain] {
                if (auto live = state.lock()) {
                    live->adShowing = false;
                }
                if (!target) {
                    return;
                }
                // The time the failed ad took does not count against the bubble.
                target->SetPlayAd(false);
                // With 20 seconds left at the start, an ad that fails after 30 seconds leaves a
                // bubble that again has 20 seconds from now.
                target->SetBubble(TimeProvider::Now().Ticks() + remain, 1);
            });
        return true;
    }
    auto* wallet = UserController::Instance();
    if (wallet != nullptr && wallet->AddDia(-cost)) {
        item.SetBubble(0, 0, false);
        SaveCell(item);
        popped(item);
        return true;
    }
    return false;
}

void BottomBarController::DiscardBubble(BoardItemBehaviour* item) {
    auto* wallet = UserController::Instance();
    // The payment is the last test in the chain, so a null item or one that is no longer a bubble
    // costs nothing.
    if (item == nullptr || !item->IsBubble() || wallet == nullptr ||
        !wallet->AddDia(-kBubbleDiscardCost)) {
        return;
    }
    // Its time runs out at once: the bubble turns into the expired-bubble item.
    item->BubbleFinishTime = 1;
}

} // namespace game
