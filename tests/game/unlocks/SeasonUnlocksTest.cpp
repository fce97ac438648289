// The seasons in the feature unlocks: the season event's theme flag and start screen on the
// street, the yearly edition's fresh start, the season pass's unlock and start popup, and the
// last screen of a season pass that ended with progress.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/UserAPI.h"
#include "game/unlocks/GameUnlockContents.h"
#include "tests/game/ui/ScreensFixture.h"

namespace game::uitest {
namespace {

// The shipped Christmas edition of this winter.
const engine::DateTime kClose(2026, 12, 31, 23, 59, 59);

// Plays the season event and the season pass with plain fields and counters, hands them to the
// unlock checks as callbacks and compares the stored flags and the screens asked for. The
// callbacks read the fields through `this`, so a case changes a field and the next check sees it
// without new wiring. Flags, finished tutorials and levels live in the shared user record, which
// each table case replaces with an empty one. The counters are set back per case too, since
// starting the unlocks already runs a check.
struct SeasonUnlocksTest : ScreensFixture {
    GameMode mode = GameMode::OutGame;
    engine::SubscriptionSet registered;

    // The season event as it hands itself in.
    ContentsType theme = ContentsType::Christmas;
    bool eventOpen = true;
    int startScreens = 0;

    // The season pass.
    SeasonPassState pass{SeasonPassType::Christmas, true, kClose};
    bool passOpen = true;
    int resets = 0;
    int startPopups = 0;
    // Kept instead of called, so that a test decides when the start popup reports that it is on
    // screen. The season event's start screen below reports at once.
    std::function<void()> didOpen;
    int started = 0;
    std::optional<SeasonPassType> lastWithProgress;
    int endedScreens = 0;

    SeasonUnlocksTest() { UserAPI::LoadAllData(); }

    GameUnlockContents& unlocks() { return GameUnlockContents::Instance(); }

    // Wires the shared instance. A test that needs the state of a new run calls Wire with an
    // instance of its own.
    void Start() { Wire(unlocks(), registered); }
    // Hands the season's rows to `into` and starts it.
    void Wire(GameUnlockContents& into, engine::SubscriptionSet& held) {
        GameUnlockContents::SeasonEvent season;
        season.activeTheme = [this] { return theme; };
        // Open just for the current theme, so asking about another season gets a no even while
        // `eventOpen` is true.
        season.chance = [this](ContentsType t) { return t == theme && eventOpen; };
        season.openStart = [this](std::function<void()> opened) {
            ++startScreens;
            // Reporting at once lets the check finish the start screen's key before it returns,
            // which the tests rely on when they read that key directly afterwards.
            opened();
        };
        held += into.SetSeasonEvent(std::move(season));

        GameUnlockContents::SeasonPass rows;
        // Null means that no season is running. Otherwise the address of the live field goes out,
        // so it must outlive the instance that was wired with it.
        rows.currentState = [this]() -> const SeasonPassState* {
            return pass.type == SeasonPassType::None ? nullptr : &pass;
        };
        rows.chance = [this](SeasonPassType t) { return t == pass.type && passOpen; };
        // The close date 2026-12-31 becomes "261231", the first part of the mark that a started
        // season leaves in the log.
        rows.visitedPrefix = [](SeasonPassType) { return kClose.ToString("yyMMdd"); };
        rows.hasScreens = [](SeasonPassType) { return true; };
        rows.reset = [this](SeasonPassType) { ++resets; };
        rows.openStart = [this](SeasonPassType, std::function<void()> opened) {
            ++startPopups;
            didOpen = std::move(opened);
        };
        rows.started = [this](SeasonPassType) { ++started; };
        rows.lastWithProgress = [this] { return lastWithProgress; };
        rows.openEnded = [this](SeasonPassType) {
            ++endedScreens;
            return true;
        };
        held += into.SetSeasonPass(std::move(rows));
        // Init comes last because it runs a first check of its own: the season rows and `mode`
        // have to be in place by then.
        into.Init([this] { return mode; });
    }
    // Replaces the building record with ids 1 to `count`, each at level 1. Clearing first matters
    // when a case has fewer floors than the one before.
    static void Floors(int count) {
        auto& floors = UserAPI::GetMetaData().BuildProcess;
        floors.clear();
        for (int id = 1; id <= count; ++id) {
            floors[id].Level = 1;
        }
    }
    // Reads the stored flag alone. GetIsUnlockEvent also asks whether the event is open now, so
    // the two can differ.
    static bool Flag(UnLockContent flag) { return GameUnlockContents::IsUnlocked(flag); }
};

TEST_F(SeasonUnlocksTest, ASeasonThemeOpensOnTheStreetWithItsStartScreenOnce) {
    struct Case {
        const char* name;
        ContentsType theme;
        int floors;
        bool open;
        GameMode mode;
        bool startSeen;
        UnLockContent flag;
        bool opens;
        int startScreens;
    };
    // The first row meets every condition, and each of the next three breaks one: 3 floors instead
    // of 4, a closed event, the wrong view. The seen start screen stops the screen but not the
    // unlock.
    const Case cases[] = {
        {"four floors, open", ContentsType::Christmas, 4, true, GameMode::OutGame, false,
         UnLockContent::Christmas, true, 1},
        {"three floors", ContentsType::Christmas, 3, true, GameMode::OutGame, false,
         UnLockContent::Christmas, false, 0},
        {"closed today", ContentsType::Christmas, 4, false, GameMode::OutGame, false,
         UnLockContent::Christmas, false, 0},
        {"on the board", ContentsType::Christmas, 4, true, GameMode::InGame, false,
         UnLockContent::Christmas, false, 0},
        {"start screen seen", ContentsType::Christmas, 4, true, GameMode::OutGame, true,
         UnLockContent::Christmas, true, 0},
        {"sports reads its own flag", ContentsType::Sports, 5, true, GameMode::OutGame, false,
         UnLockContent::Sport, true, 1},
    };
    theme = ContentsType::Christmas;
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Flags stay set once opened, so without an empty record the Christmas flag from the first
        // row would make the closed rows fail.
        UserAPI::GetAllData() = UserData{};
        Floors(c.floors);
        theme = c.theme;
        eventOpen = c.open;
        mode = c.mode;
        startScreens = 0;
        const std::string startKey = GameUnlockContents::SeasonStartKey(c.theme);
        if (c.startSeen) {
            GameUnlockContents::FinishTutorial(startKey);
        }
        unlocks().CheckUnlockContents(c.mode);
        EXPECT_EQ(Flag(c.flag), c.opens);
        EXPECT_EQ(unlocks().GetIsUnlockEvent(c.theme), c.opens);
        EXPECT_EQ(unlocks().UnLockEvents(), c.opens);
        EXPECT_EQ(startScreens, c.startScreens);
        // The key ends up finished in two ways: it was finished before the check, or the theme
        // opened and its start screen reported itself.
        EXPECT_EQ(GameUnlockContents::IsFinishTutorial(startKey), c.startSeen || c.opens);
        // The next check shows nothing again.
        unlocks().CheckUnlockContents(c.mode);
        EXPECT_EQ(startScreens, c.startScreens);
    }
    // An open flag reads closed while its event is not open.
    eventOpen = false;
    EXPECT_TRUE(Flag(UnLockContent::Sport));
    EXPECT_FALSE(unlocks().GetIsUnlockEvent(ContentsType::Sports));
    EXPECT_FALSE(GameUnlockContents::ThemeFlag(ContentsType::None));
}

TEST_F(SeasonUnlocksTest, ANewYearsEditionStartsItsThemeAfreshOnce) {
    struct Case {
        const char* name;
        bool editionDone;
        bool editionStarted;
        bool resets;
    };
    const Case cases[] = {
        {"a new edition", false, false, true},
        {"an edition reset before", true, false, false},
        {"an edition the record had begun", false, true, false},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserAPI::GetAllData() = UserData{};
        Floors(4);
        // Last winter's edition was opened and its start screen seen.
        UserAPI::GetContentsData().UnLockContents[UnLockContent::Christmas] = true;
        GameUnlockContents::FinishTutorial(GameUnlockContents::SeasonStartKey(theme));
        const std::string edition = GameUnlockContents::SeasonEditionKey(theme, kClose);
        // The key joins the theme with the year of the close date, so one edition has one key and
        // can be told from the next.
        EXPECT_EQ(edition, "christmas/2026");
        if (c.editionDone) {
            GameUnlockContents::FinishTutorial(edition);
        }
        int cleared = 0;
        // The result tells whether a reset took place, and the callback is where the event's own
        // progress is cleared, so it must run exactly when the result is true. The last argument
        // says that the record already belongs to this edition.
        EXPECT_EQ(unlocks().ResetSeasonEvent(
                      theme, kClose, [&cleared] { ++cleared; }, c.editionStarted),
                  c.resets);
        EXPECT_EQ(cleared, c.resets ? 1 : 0);
        EXPECT_EQ(Flag(UnLockContent::Christmas), !c.resets);
        // Marked in all three cases, also where nothing was cleared. Without the mark, the call
        // below, which leaves out the last argument, would wipe an edition already begun.
        EXPECT_TRUE(GameUnlockContents::IsFinishTutorial(edition));
        // Once per edition.
        EXPECT_FALSE(unlocks().ResetSeasonEvent(theme, kClose, [&cleared] { ++cleared; }));

        // The next street check opens the theme again, with its start screen when it reset.
        startScreens = 0;
        // A reset clears both the flag and the start screen's key, so the theme opens with its
        // screen again. Without a reset both are still set and the check shows nothing.
        unlocks().CheckUnlockContents(GameMode::OutGame);
        EXPECT_TRUE(Flag(UnLockContent::Christmas));
        EXPECT_EQ(startScreens, c.resets ? 1 : 0);
    }
}

TEST_F(SeasonUnlocksTest, TheSeasonPassOpensAtLevelTenOnTheStreetOncePerSeason) {
    struct Case {
        const char* name;
        int level;
        bool open;
        bool startSeen;
        // A season event's start screen comes in the same check.
        bool eventStarts;
        bool unlocked;
        int startPopups;
    };
    const Case cases[] = {
        {"level 9", 9, true, false, false, false, 0},
        {"level 10", 10, true, false, false, true, 1},
        {"start popup seen last season", 10, true, true, false, true, 0},
        {"closed today", 10, false, false, false, false, 0},
        {"behind a season's start screen", 12, true, false, true, false, 0},
    };
    Start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserAPI::GetAllData() = UserData{};
        // The event is open in every case, so the floors decide: 4 open the theme and bring its
        // start screen, 1 keeps it shut and out of the pass's way.
        Floors(c.eventStarts ? 4 : 1);
        UserAPI::GetLevelData().Level = c.level;
        passOpen = c.open;
        eventOpen = true;
        startPopups = 0;
        started = 0;
        resets = 0;
        // Drops the callback of the case before, which would otherwise be called again below in a
        // case that opened no popup.
        didOpen = nullptr;
        const std::string key = GameUnlockContents::SeasonPassStartKey(pass.type);
        EXPECT_EQ(key, "season_pass/daily_christmas");
        if (c.startSeen) {
            GameUnlockContents::FinishTutorial(key);
        }
        unlocks().CheckUnlockContents(GameMode::OutGame);
        EXPECT_EQ(GameUnlockContents::PassUnlock(pass.type), c.unlocked);
        EXPECT_EQ(unlocks().GetIsUnlockPass(pass.type), c.unlocked);
        EXPECT_EQ(startPopups, c.startPopups);
        // `started` runs when the pass unlocks without its popup, here because the popup was
        // already seen. With the popup, the start is announced by its report instead.
        EXPECT_EQ(started, c.startSeen ? 1 : 0);
        // The season's fresh start ran once the level was reached, whatever came after.
        EXPECT_EQ(resets, c.level >= 10 && !c.eventStarts ? 1 : 0);
        if (didOpen) {
            int raised = 0;
            // Subscribed after the check and before the report, so a count of 1 shows that the
            // report itself raises the event.
            auto sub = GameEvents::OnSeasonPassStart().Subscribe([&raised] { ++raised; });
            didOpen();
            EXPECT_EQ(raised, 1);
            EXPECT_TRUE(GameUnlockContents::IsFinishTutorial(key));
        }
        // The next check opens nothing more; a pass left behind a start screen opens now.
        unlocks().CheckUnlockContents(GameMode::OutGame);
        // In the last case the first check ended at the event's start screen. That screen is now
        // done, so this check goes on to the pass: popups go from 0 to 1 and resets from 0 to 1.
        EXPECT_EQ(startPopups, c.startPopups + (c.eventStarts ? 1 : 0));
        EXPECT_EQ(resets, c.level >= 10 ? 1 : 0) << "once per season";
    }

    // A new season of the same pass starts it afresh: the old unlock mark goes first.
    UserAPI::GetAllData() = UserData{};
    UserAPI::GetLevelData().Level = 10;
    passOpen = true;
    // An unlock and a seen popup from an earlier season, in a record with no mark for this one.
    // The check has to clear the unlock, set it again and call `started`, since the popup's key is
    // still finished.
    GameUnlockContents::SetPassUnlock(pass.type, true);
    GameUnlockContents::FinishTutorial(GameUnlockContents::SeasonPassStartKey(pass.type));
    resets = 0;
    started = 0;
    unlocks().CheckUnlockContents(GameMode::OutGame);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(GameUnlockContents::PassUnlock(pass.type));
    EXPECT_EQ(started, 1) << "unlocked again for this season";
    // The mark that this season's fresh start was done, built from the prefix "261231" and 2026.
    EXPECT_TRUE(GameLog::IsUsedContent("261231/2026"));
}

TEST_F(SeasonUnlocksTest, AnEndedSeasonPassWithProgressShowsOnTheBoardOncePerRun) {
    struct Case {
        const char* name;
        int level;
        GameMode mode;
        bool unlocked;
        bool stillOpen;
        bool progress;
        int screens;
    };
    // The first row meets every condition, and each other row breaks exactly one of them, so a
    // wrong count points at the condition at fault.
    const Case cases[] = {
        {"ended with progress", 10, GameMode::InGame, true, false, true, 1},
        {"still open", 10, GameMode::InGame, true, true, true, 0},
        {"never unlocked", 10, GameMode::InGame, false, false, true, 0},
        {"no progress", 10, GameMode::InGame, true, false, false, 0},
        {"level 9", 9, GameMode::InGame, true, false, true, 0},
        {"on the street", 10, GameMode::OutGame, true, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UserAPI::GetAllData() = UserData{};
        UserAPI::GetLevelData().Level = c.level;
        // Set before Wire, because the first check inside Init already asks for the view.
        mode = c.mode;
        GameUnlockContents::SetPassUnlock(pass.type, c.unlocked);
        passOpen = c.stillOpen;
        lastWithProgress = c.progress ? std::optional(pass.type) : std::nullopt;
        endedScreens = 0;
        // Each case is a run of its own.
        GameUnlockContents run;
        // Declared after `run`, so it is destroyed first and lets go of the rows while the
        // instance still exists.
        engine::SubscriptionSet held;
        Wire(run, held);
        run.CheckUnlockContents(c.mode);
        // Counts the check inside Init and the explicit one together, so a second showing would
        // already be seen here as 2.
        EXPECT_EQ(endedScreens, c.screens);
        EXPECT_EQ(run.isPassOpened(), c.screens > 0);
        run.CheckUnlockContents(c.mode);
        EXPECT_EQ(endedScreens, c.screens) << "once per run";
    }
}

} // namespace
} // namespace game::uitest
