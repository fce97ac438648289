/*
 * Drives the shared message dialog through its setters, its buttons, the back key and closing from
 * code, and counts which action ran. Each test configures the popup, opens it with OpenImmediate,
 * ends it and then reads its state. The dialog is one reused object, so labels, actions and flags
 * left over from one use would show up in the next. Much of the checking is therefore about what a
 * close or a new message puts back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "game/ui/StringTables.h"

using namespace game;
using namespace game::uitest;

namespace {

struct UIMessagePopupTest : ScreensFixture {
    UIMessagePopup& popup() { return *views->messagePopup; }
    // Reads the text object directly, so it also works while the dialog is closed. Index 0 is the
    // confirm button and 1 the cancel button.
    std::string Label(int i) { return popup().txtBtnLabels[static_cast<size_t>(i)]->text(); }
};

// How the dialog ends, and which actions must have run.
enum class Ending { PressConfirm, PressCancel, BackKey, CloseFromCode, AllForceClose };

struct Case {
    const char* name;
    bool twoButtons;
    bool withConfirm;
    bool withCancel;
    // Decides whether a close without a button press runs the cancel action. The two back key
    // cases with two buttons differ in this flag alone: 1 cancel with it, 0 without. With one
    // button the back key runs the confirm action instead.
    bool closeCancel;
    Ending ending;
    int confirmRuns;
    int cancelRuns;
};

TEST_F(UIMessagePopupTest, EachWayOfClosingRunsTheRightAction) {
    const Case cases[] = {
        {"two, confirm pressed", true, true, true, true, Ending::PressConfirm, 1, 0},
        {"two, cancel pressed", true, true, true, true, Ending::PressCancel, 0, 1},
        {"two, back key", true, true, true, true, Ending::BackKey, 0, 1},
        {"two, back key, no close action", true, true, true, false, Ending::BackKey, 0, 0},
        {"two, closed from code", true, true, true, true, Ending::CloseFromCode, 0, 1},
        {"two, all views closed", true, true, true, true, Ending::AllForceClose, 0, 1},
        {"one, pressed", false, true, false, true, Ending::PressConfirm, 1, 0},
        {"one, back key", false, true, false, true, Ending::BackKey, 1, 0},
        {"none, back key", true, false, false, true, Ending::BackKey, 0, 0},
    };
    // The cases share one popup, so an action that outlived its case would be caught by the later
    // ones as well.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int confirms = 0, cancels = 0;
        if (c.withConfirm) {
            popup().SetConfirmAction([&] { ++confirms; });
        }
        if (c.withCancel) {
            popup().SetCancelAction([&] { ++cancels; });
        }
        (c.twoButtons ? popup().SetTwoButton() : popup().SetOneButton())
            .SetMessage("question")
            .SetCloseCancel(c.closeCancel)
            .OpenImmediate();
        // Taps need the opening to have settled and input to be on again.
        driver.Wait(0.6);
        switch (c.ending) {
        case Ending::PressConfirm:
            // A missed tap ends the whole test, remaining cases included, since the counts below
            // would mean nothing.
            ASSERT_TRUE(driver.Tap("UIViews/messagePopup/Panel/btnConfirm"));
            break;
        case Ending::PressCancel:
            ASSERT_TRUE(driver.Tap("UIViews/messagePopup/Panel/btnCancel"));
            break;
        case Ending::BackKey:
            driver.Back();
            break;
        case Ending::CloseFromCode:
            popup().Close();
            break;
        case Ending::AllForceClose:
            popup().AllForceClose();
            break;
        }
        EXPECT_FALSE(popup().isOpen());
        EXPECT_EQ(confirms, c.confirmRuns);
        EXPECT_EQ(cancels, c.cancelRuns);
        // Every close leaves the dialog clean for the next caller.
        EXPECT_TRUE(popup().closeCancel());
        EXPECT_FALSE(popup().onConfirm);
        // Opens and closes once more without setting actions. closeCancel is true again here, so a
        // cancel action that had survived would run now and raise, say, cancels from 1 to 2.
        popup().OpenImmediate();
        popup().Close();
        EXPECT_EQ(confirms, c.confirmRuns);
        EXPECT_EQ(cancels, c.cancelRuns);
    }
}

TEST_F(UIMessagePopupTest, OneButtonHidesTheCancelButton) {
    popup().SetOneButton().SetMessage("m").OpenImmediate();
    EXPECT_TRUE(driver.IsActive("UIViews/messagePopup/Panel/btnConfirm"));
    EXPECT_FALSE(driver.IsActive("UIViews/messagePopup/Panel/btnCancel"));
    popup().Close();
    // The one-button layout must not stick: the cancel button hidden by the first use has to come
    // back.
    popup().SetTwoButton().OpenImmediate();
    EXPECT_TRUE(driver.IsActive("UIViews/messagePopup/Panel/btnCancel"));
}

TEST_F(UIMessagePopupTest, LabelsAreResetByEachMessageAndEachClose) {
    auto& tables = StringTables::Current();
    popup().SetMessage(tables.Get("game_quit_desc"));
    // The labels must come after SetMessage, which puts the default ones back.
    popup().SetButtonLabel(tables.Get("btn_confirm"), tables.Get("game_quit_cancel"));
    popup().SetTwoButton().OpenImmediate();
    driver.Frames(2);
    // The default here is "Cancel", so this text shows that the custom label lasted through
    // SetTwoButton and OpenImmediate.
    EXPECT_EQ(driver.TextOf("UIViews/messagePopup/Panel/btnCancel/txtLabel"), "More games");
    EXPECT_EQ(driver.TextOf("UIViews/messagePopup/Panel/txtMsg"), tables.Get("game_quit_desc"));

    popup().SetButtonLabel("Yes", "No");
    popup().SetMessage("again");
    EXPECT_EQ(Label(0), "OK");
    EXPECT_EQ(Label(1), "Cancel");
    // Set again because SetMessage has just wiped them; this time Close has to do the resetting.
    popup().SetButtonLabel("Yes", "No");
    popup().Close();
    EXPECT_EQ(Label(1), "Cancel");
}

TEST_F(UIMessagePopupTest, AnActionMaySetUpTheDialogsNextUse) {
    bool secondConfirmed = false;
    // The action reopens the dialog that is running it. The popup must finish clearing its first
    // use before it calls the action, or the cleanup would wipe the second message and action.
    popup().SetConfirmAction([&] {
        // Replaces the action while it is still running, and the next statement still uses its
        // captures, so the popup must keep the running one alive until it returns.
        popup().SetConfirmAction([&] { secondConfirmed = true; });
        popup().SetOneButton().SetMessage("second").OpenImmediate();
    });
    popup().SetOneButton().SetMessage("first").OpenImmediate();
    driver.Wait(0.6);
    ASSERT_TRUE(driver.Tap("UIViews/messagePopup/Panel/btnConfirm"));
    EXPECT_TRUE(popup().isOpen());
    EXPECT_EQ(popup().txtMsg->text(), "second");
    driver.Wait(0.6);
    ASSERT_TRUE(driver.Tap("UIViews/messagePopup/Panel/btnConfirm"));
    EXPECT_TRUE(secondConfirmed);
}

} // namespace
