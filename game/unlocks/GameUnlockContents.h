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
// the overlay's close runs the next check. A spotlight starts only in its own view, with no
// switch of view under way and no other screen open (a screen's close runs the next check), so
// it neither lands on the wrong view nor takes the taps of a screen the player is using.
//
// The seasons: the running season event and the season pass hand in what their rows need
// while they run. After the features of the building view's check, the season event's theme
// flag opens (four floors, the event open) with its start screen once per edition, and then
// the season pass opens (level 10) with its start popup once per season; a season event's
// start screen shown in that check leaves the pass for the next one. After the board's check,
// a season pass that ended with progress shows its screen once per run and is reset when it
// closes. A theme's flag and its start screen's mark are cleared when a new year's edition of
// its event starts; a pass's unlock mark when a new season of it starts.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/event/Event.h"
#include "engine/time/DateTime.h"
#include "game/data/ContentsType.h"
#include "game/data/GameMode.h"
#include "game/data/MergeItemType.h"
#include "game/data/SeasonPassState.h"
#include "game/data/SeasonPassType.h"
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
        // Its spotlight waits for the end of the first-play tutorial (its button shows before).
        bool afterFirstPlay = false;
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

    // Season themes. A theme's flag is the flag of the same name (Sports: Sport); none for any
    // other value.
    static std::optional<UnLockContent> ThemeFlag(ContentsType theme);
    // The theme's flag is set and its event is open today.
    bool GetIsUnlockEvent(ContentsType theme) const;
    // GetIsUnlockEvent of the active season's theme; false when none is active.
    bool UnLockEvents() const;
    // Clears the theme's flag; a theme without one is logged and nothing changes.
    void ResetSeasonEventUnlocked(ContentsType theme);
    // A new year's edition of the theme (by the year of its close) starts afresh, once: its
    // start screen's mark and its flag are cleared and `resetAll` clears the event's saved
    // state. A record whose edition had already begun (`editionStarted`) only gets the mark.
    // True when it reset.
    bool ResetSeasonEvent(ContentsType theme, engine::DateTime closeTime,
                          const std::function<void()>& resetAll, bool editionStarted = false);
    // The tutorial mark of a theme's start screen, and of a theme's edition.
    static std::string SeasonStartKey(ContentsType theme);
    static std::string SeasonEditionKey(ContentsType theme, engine::DateTime closeTime);

    // The running season event, as it hands itself in.
    struct SeasonEvent {
        // The calendar's active theme (None when none) and whether a theme's event is open
        // today (its edition runs, it has not closed and its package was not bought).
        std::function<ContentsType()> activeTheme;
        std::function<bool(ContentsType)> chance;
        // Opens the season's start screen; `didOpen` runs once it has opened (a screen the
        // screen queue dropped on the way, with a switch of view, never calls it).
        std::function<void(std::function<void()> didOpen)> openStart;
    };
    [[nodiscard]] engine::Subscription SetSeasonEvent(SeasonEvent season);
    // The season event's row of the building view's check.
    void CheckUnlockEventContents(GameMode mode);
    bool isSeasonEventUnlocked() const { return seasonEventUnlocked_; }

    // Season passes: the unlock mark of a pass (the save's season-pass section, by the lower
    // case name), and whether the pass is unlocked and open today.
    static bool PassUnlock(SeasonPassType type);
    static void SetPassUnlock(SeasonPassType type, bool unlocked);
    bool GetIsUnlockPass(SeasonPassType type) const;
    static std::string SeasonPassStartKey(SeasonPassType type);
    static constexpr int32_t kSeasonPassLevel = 10;

    // The season pass, as it hands itself in.
    struct SeasonPass {
        // The calendar's current season pass (nullptr when none), whether a pass is open
        // today, and its once-per-season prefix ("yyMMdd" of its close).
        std::function<const SeasonPassState*()> currentState;
        std::function<bool(SeasonPassType)> chance;
        std::function<std::string(SeasonPassType)> visitedPrefix;
        // Whether the pass has its screens.
        std::function<bool(SeasonPassType)> hasScreens;
        // Clears the pass's purchases, progress, cells and quest progress, and its mark.
        std::function<void(SeasonPassType)> reset;
        // Opens the start popup; `didOpen` runs when it has opened.
        std::function<void(SeasonPassType, std::function<void()> didOpen)> openStart;
        // Raised when a pass opens whose start popup was seen before.
        std::function<void(SeasonPassType)> started;
        // The last pass with progress (level above 0), if any.
        std::function<std::optional<SeasonPassType>()> lastWithProgress;
        // Opens the screen of a pass that has ended, which resets the pass when it closes.
        // False when it cannot open.
        std::function<bool(SeasonPassType)> openEnded;
    };
    [[nodiscard]] engine::Subscription SetSeasonPass(SeasonPass pass);
    // The season pass's rows: its unlock in the building view, the last season's screen on
    // the board.
    void UnlockSeasonPass();
    void CheckLastSeasonPass();
    bool isPassOpened() const { return passOpened_; }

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
    // Whether the feature's spotlight may start now; false marks the check to run again once a
    // screen closes.
    bool SpotlightMayStart(const Feature& feature);
    void SetFlag(UnLockContent flag);
    void SaveSoon();

    void UnlockSeasonEvent(ContentsType theme);
    void ResetSeasonPass(const SeasonPassState& state);
    static bool FocusUp();
    static bool ViewSwitching();

    std::vector<Entry> features_;
    uint64_t nextId_ = 1;
    std::shared_ptr<SeasonEvent> season_;
    std::shared_ptr<SeasonPass> seasonPass_;
    // A season event's start screen opened in the current check.
    bool seasonEventUnlocked_ = false;
    // The screen of an ended season pass was shown in this run.
    bool passOpened_ = false;
    engine::Subscription report_;
    std::function<GameMode()> currentMode_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool savePending_ = false;
    bool waitingForScreens_ = false;
    bool initialized_ = false;
    engine::SubscriptionSet subscriptions_;
};

} // namespace game
