#pragma once
// Decides when each feature opens for the player. A feature registers its unlock here: the flag
// it sets in the save record, the view whose check opens it, its own rule (a level, something
// to buy, ...), the button that leads to it and its first-time spotlight. The checks run at
// start-up and again on the game's events (level up, gold, merge, a new floor, a switch of
// view); each check takes the registered features of the view it is for, in registration
// order. A flag, once set, is never cleared; a button shows while its flag is set and stays
// hidden while its feature does not exist (nothing registered it). A spotlight is announced
// once: its tutorial mark in the save record says it was tapped, and the record is written
// right after a flag or a mark changes, so a restart neither loses an unlock nor shows its
// spotlight again. One spotlight at a time: while the overlay is up every check waits, and
// the overlay's close runs the next check.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "game/data/GameMode.h"
#include "game/data/MergeItemType.h"
#include "game/data/UnLockContent.h"

namespace game {

class UIFocus;

class GameUnlockContents {
public:
    // One of the run's instances.
    static GameUnlockContents& Instance();

    GameUnlockContents();
    ~GameUnlockContents();
    GameUnlockContents(const GameUnlockContents&) = delete;
    GameUnlockContents& operator=(const GameUnlockContents&) = delete;

    // A feature's unlock, as its subsystem registers it.
    struct Feature {
        UnLockContent flag = UnLockContent::OutGame;
        // The view whose check opens it and shows its button.
        GameMode mode = GameMode::InGame;
        // Its own rule besides the view; none opens it at the first check of its view.
        std::function<bool()> due;
        // The button that leads to it (it may not exist yet: nullptr).
        std::function<engine::GameObject*()> button;
        // The first-time spotlight: its tutorial mark, the balloon's string ids and the hole.
        // No key: the feature opens without one.
        std::string tutorial;
        std::string message;
        std::string title;
        float hole = 300;
        // Once open, whether its spotlight may show now; none: at once.
        std::function<bool()> ready;
        // What a tap on the spotlight does once its mark is set (open the feature, ...). A
        // feature without a button runs it once, when it opens.
        std::function<void()> onTap;
    };
    // The game's own rule for a feature that opens by the player's level: the inventory at 1
    // and the daily bonus track at 2 on the board, the collection book at 3 and the pass at 4
    // in the building view, each with its spotlight's key and texts. The feature adds its
    // button and its tap. Any other flag comes back with no rule.
    // Power mode opens once the item book holds the first kettle generator.
    static Feature Preset(UnLockContent flag);
    static constexpr const char* kPowerModeItem = "700_3";
    // Adds the feature to its view's check; dropping the subscription takes it out.
    [[nodiscard]] engine::Subscription Register(Feature feature);

    // Hands in the view that is showing, subscribes to the game's events and runs the first
    // check. Once per run.
    void Init(std::function<GameMode()> currentMode);
    GameMode GetMode() const;
    // One full check for that view.
    void CheckUnlockContents(GameMode mode);

    // The flags (false when absent).
    static bool IsUnlocked(UnLockContent flag);
    static bool unlockOutGame() { return IsUnlocked(UnLockContent::OutGame); }
    static bool unlockShop() { return IsUnlocked(UnLockContent::Shop); }
    static bool unlockStarterPack() { return IsUnlocked(UnLockContent::StarterPack); }
    static bool unlockPass() { return IsUnlocked(UnLockContent::Pass); }
    static bool unlockCollection() { return IsUnlocked(UnLockContent::Collection); }
    static bool unlockInven() { return IsUnlocked(UnLockContent::Inven); }
    static bool unlockPowerMode() { return IsUnlocked(UnLockContent::PowerMode); }
    static bool unlockDailyBonusTrack() { return IsUnlocked(UnLockContent::DailyBonus); }
    static bool unlockDailyGift() { return IsUnlocked(UnLockContent::DailyGift); }
    static bool unlockStarGift() { return IsUnlocked(UnLockContent::StarGift); }
    static bool unlockFixedOrder() { return IsUnlocked(UnLockContent::FixedOrder); }
    static bool unlockFreeDiaGift() { return IsUnlocked(UnLockContent::FreeDia); }

    // The street's qualifying decoration purchase opens the free-diamond gift, once.
    void UnlockFreeDiaGift();
    // The name of a magic tool kind in the board's first-sight popup keys; empty for the magic
    // pot and every other kind.
    static std::string UnLockMagicItems(MergeItemType type);

    // Tutorial marks: "finish_tutorial/" + name in the record's counters, done when it is 1.
    static bool IsFinishTutorial(const std::string& name);
    static void FinishTutorial(const std::string& name);

    // Points the overlay at `target` with its balloon and opens it; the tap runs `action` and
    // marks `key` done. False when there is no overlay or no target.
    bool DelayFocus(const std::string& key, const std::string& message, const std::string& title,
                    engine::GameObject* target, float hole, std::function<void()> action);
    // Pops a hidden button in (from scale 0 to 1, after a short delay); the caller shows it.
    static void UnlockEffect(engine::GameObject& button);

private:
    struct Entry {
        uint64_t id;
        Feature feature;
    };
    // One feature's step of a check; true when it opened its spotlight.
    bool Step(const Feature& feature, bool spotlightFree);
    static UIFocus* Focus();
    void SetFlag(UnLockContent flag);
    void SaveSoon();

    std::vector<Entry> features_;
    uint64_t nextId_ = 1;
    std::function<GameMode()> currentMode_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool savePending_ = false;
    bool initialized_ = false;
    engine::SubscriptionSet subscriptions_;
};

} // namespace game
