#pragma once
// The rules behind the bar under the board (UIGameBottom, which only shows them and forwards
// the taps): what a selected item offers, selling and discarding it (with its undo), exchanging a
// sale item, handing in a quest item, charging a generator's battery (the first charge ever is
// free, then for diamonds or by a rewarded ad three times a day), a timed generator's unlock
// (started, finished for diamonds, by an ad three times a day, or reset), and popping or
// discarding a bubble. The daily ad counts live in the save record's log and start again each
// day with the bar's day period.

#include <cstdint>
#include <functional>
#include <memory>

#include "game/data/DateLifeCycle.h"

namespace game {

class BoardItemBehaviour;
class BoardOriginItemBattery;
class BoardOriginItemBehaviour;

class BottomBarController {
public:
    static constexpr int32_t kChargeFreeCount = 1;
    static constexpr int32_t kChargeAdFreeCount = 3;
    static constexpr const char* kChargeFreeKey = "charge_free_view";
    static constexpr const char* kChargeKey = "charge_ad_view";
    static constexpr int32_t kUnlockAdCount = 3;
    static constexpr const char* kUnlockKey = "unlock_ad_view";
    static constexpr const char* kDayPeriodKey = "BOTTOM_DLC";
    // The spotlight on the first free charge: its log flag.
    static constexpr const char* kBatteryFreeTutorial = "tutorial_battery_free";
    // Diamonds it costs to discard a bubble, and the lowest bubble level that may be.
    static constexpr int32_t kBubbleDiscardCost = 1;
    static constexpr int32_t kBubbleDiscardLevel = 5;

    BottomBarController();
    ~BottomBarController();
    BottomBarController(const BottomBarController&) = delete;
    BottomBarController& operator=(const BottomBarController&) = delete;

    // The running bar's rules (the bar makes its own current while it lives), or none.
    static BottomBarController* Current();
    void MakeCurrent();
    void DropCurrent();

    // Today's ad uses and the one free charge, from the save record's log.
    static int32_t ChargeFreeView();
    static int32_t ChargeAdView();
    static int32_t UnLockAdView();

    // The once-a-second check of the day period: true when a new day set the ad counts back.
    bool UpdateEverySecond();
    // While a rewarded ad of the bar shows, no other starts.
    bool AdShowing() const;

    // What the selected item offers.
    static bool CanDiscard(const BoardItemBehaviour& item);
    static bool CanSell(const BoardItemBehaviour& item);
    static bool CanHandIn(const BoardItemBehaviour& item);
    static bool IsResource(const BoardItemBehaviour& item);
    // Whether the first free charge's spotlight was shown (its flag is set when tapped).
    static bool BatteryTourSeen();
    // The spotlight's tap: its flag, the free charge (`charge`, when the bar still lives), then
    // the record is saved.
    static void TakeBatteryTour(const std::function<void()>& charge);

    // Sells the item for its price (the undo keeps it) and takes it off the board; false when it
    // has no price.
    static bool Sell(BoardItemBehaviour& item);
    // Takes the item off the board; the undo keeps it.
    static void Discard(BoardItemBehaviour& item);
    // Puts the last sold or discarded item back; true when one came back.
    static bool Undo();
    // Exchanges a sale item for a level-1 item of one of two chains (into the event box, or onto
    // the board without one); false when the item is no sale item.
    // `taken` runs once the item left the board, before the new one comes.
    static bool Exchange(BoardItemBehaviour& item, const std::function<void()>& taken);
    // Hands a finished quest item to its quest on the order bar; true when a quest took it (it
    // then leaves the board).
    static bool HandIn(BoardItemBehaviour& item);

    // Charges an empty battery: free the first time ever, then for diamonds. The battery charged,
    // or null when none was.
    static BoardOriginItemBattery* Charge(BoardOriginItemBehaviour& origin);
    // Charges by a rewarded ad (three a day); `charged` runs after the charge for a generator
    // still on the board. False when no ad started.
    bool ChargeByAd(BoardOriginItemBehaviour& origin,
                    std::function<void(BoardOriginItemBehaviour&)> charged);

    // Starts a timed generator's unlock, or finishes a running one for diamonds.
    static void Unlock(BoardOriginItemBehaviour& lock);
    // Unlocks by a rewarded ad (three a day); `done` runs after the ad paid, with the generator
    // (null when it is gone). False when no ad started.
    bool UnlockByAd(BoardOriginItemBehaviour& lock,
                    std::function<void(BoardOriginItemBehaviour*)> done);

    // Pops a bubble: a rewarded ad for an ad bubble, `cost` diamonds for another; `popped` runs
    // after a pop with the item. False when nothing happened now.
    bool PopBubble(BoardItemBehaviour& item, int32_t cost,
                   std::function<void(BoardItemBehaviour&)> popped);
    // Whether a bubble may be discarded (not an ad bubble, and of a high enough level).
    static bool CanDiscardBubble(const BoardItemBehaviour& item);
    // Discards a bubble for kBubbleDiscardCost diamonds: its time runs out at once.
    static void DiscardBubble(BoardItemBehaviour* item);

private:
    struct State {
        bool adShowing = false;
        std::unique_ptr<DateLifeCycle> dayPeriod;
    };
    static void StartDayPeriod(State& state);
    static void CountAdUse(const char* key);
    static void SaveCell(BoardItemBehaviour& item);

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace game
