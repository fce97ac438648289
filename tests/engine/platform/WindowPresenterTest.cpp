/*
 * Shows WindowPresenter's dialogs in a running engine, taps their buttons as a player would, and
 * compares what reaches the callback. Each test follows the same path: show, let frames pass, look
 * objects up by path, tap, let frames pass again, check the answer. The sheets share the path
 * //PlatformSheet, so one has to be closed before the next is shown, or a lookup could find the
 * wrong one. Many callbacks write to locals by reference, so those locals must outlive the open
 * sheet.
 */
#include "PlatformFixture.h"

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/platform/WindowPresenter.h"
#include "engine/testing/ObjectPath.h"
#include "engine/testing/PlayerView.h"
#include "engine/testing/TestDriver.h"

using namespace engine;
using namespace platform_test;
using engine::testing::ObjectPath;
using engine::testing::TestDriver;

namespace {

struct WindowPresenterTest : PlatformTest {
    std::unique_ptr<WindowPresenter> presenter = std::make_unique<WindowPresenter>();
    // Member initialisers run before SetUp, so the base fixture must already have built its engine
    // by this point.
    TestDriver driver{*engine};

    // The presenter goes while the engine is still running, and the step lets the objects it drops
    // be cleaned up.
    void TearDown() override {
        presenter.reset();
        Step();
    }
    // False both for an object that does not exist and for one hidden by itself or by a parent, so
    // a closed sheet may be either.
    bool Shown(const char* path) {
        GameObject* go = ObjectPath::Find(path);
        return go && go->activeInHierarchy();
    }
};

} // namespace

TEST_F(WindowPresenterTest, PurchaseSheetAnswersWithThePlayersChoice) {
    struct Case {
        const char* button;
        PurchaseSheetChoice choice;
    };
    const Case cases[] = {{"//btnBuy", PurchaseSheetChoice::Buy},
                          {"//btnPending", PurchaseSheetChoice::Pending},
                          {"//btnCancel", PurchaseSheetChoice::Cancel}};
    for (const auto& c : cases) {
        // A vector, not a single value, so that a callback called twice is caught as well as one
        // never called.
        std::vector<PurchaseSheetChoice> answers;
        presenter->ShowPurchaseSheet({"qz_dia_01", "Diamond pouch", "$0.99"},
                                     [&](PurchaseSheetChoice ch) { answers.push_back(ch); });
        driver.Frames(2);
        ASSERT_TRUE(Shown("//PlatformSheet/Panel/Price")) << c.button;
        EXPECT_EQ(
            engine::testing::PlayerView::TextOf(*ObjectPath::Find("//PlatformSheet/Panel/Price")),
            "$0.99");
        ASSERT_TRUE(driver.Tap(c.button)) << c.button;
        driver.Frames(2);
        EXPECT_EQ(answers, std::vector<PurchaseSheetChoice>{c.choice});
        EXPECT_EQ(presenter->openSheets(), 0u);
        EXPECT_FALSE(Shown("//PlatformSheet"));
    }
}

TEST_F(WindowPresenterTest, TestAdRewardsOnlyAfterItsCountdown) {
    // The first pass closes the ad early and must get false; the second waits for the countdown
    // and must get true.
    for (bool waitForEnd : {false, true}) {
        std::vector<bool> answers;
        presenter->ShowTestAd({"mediation", "shop", 5, true},
                              [&](bool watched) { answers.push_back(watched); });
        driver.Frames(2);
        // Two frames have already passed, so slightly less than 5 seconds may remain; the text
        // must not round that down to 4.
        EXPECT_EQ(engine::testing::PlayerView::TextOf(
                      *ObjectPath::Find("//PlatformSheet/Panel/Countdown")),
                  "Reward in 5");
        if (waitForEnd) {
            // A little over the 5 seconds, so the result does not hang on the exact frame where
            // the countdown ends.
            driver.Wait(5.1);
            EXPECT_EQ(engine::testing::PlayerView::TextOf(
                          *ObjectPath::Find("//PlatformSheet/Panel/Countdown")),
                      "Reward earned");
        }
        ASSERT_TRUE(driver.Tap("//btnClose"));
        driver.Frames(2);
        // The braces make a list of one element holding waitForEnd, not a vector of that length.
        EXPECT_EQ(answers, std::vector<bool>{waitForEnd});
    }
}

TEST_F(WindowPresenterTest, DialogsAndTheAudioIcon) {
    // Empty until the callback runs. An empty optional is not equal to false, so a missing answer
    // fails the check below instead of passing as a refusal.
    std::optional<bool> granted;
    presenter->ShowPermissionDialog({"android.permission.POST_NOTIFICATIONS"},
                                    [&](bool g) { granted = g; });
    driver.Frames(2);
    ASSERT_TRUE(driver.Tap("//btnDeny"));
    driver.Frames(2);
    EXPECT_EQ(granted, false);

    std::optional<UpdateDialogChoice> choice;
    presenter->ShowUpdateDialog(
        {.forced = true, .title = "Update", .message = "A new version is out", .confirm = "OK"},
        [&](UpdateDialogChoice c) { choice = c; });
    driver.Frames(2);
    // Checked while the sheet is open; after the tap the button would be gone in any case.
    EXPECT_FALSE(Shown("//btnNextTime")) << "a forced update cannot be put off";
    ASSERT_TRUE(driver.Tap("//btnConfirm"));
    driver.Frames(2);
    EXPECT_EQ(choice, UpdateDialogChoice::Confirm);

    presenter->ShowAudioIcon({"icon-1", 6, 10, 10, 80});
    driver.Frames(1);
    // The id given to ShowAudioIcon becomes the object's name, and the icon lives under its own
    // root, apart from the sheets.
    EXPECT_TRUE(Shown("//AudioIcon/icon-1"));
    presenter->HideAudioIcon("icon-1");
    driver.Frames(2);
    EXPECT_FALSE(Shown("//AudioIcon/icon-1"));
}

TEST_F(WindowPresenterTest, EveryDialogKeepsItsPartsInsideItsPanel) {
    // show opens one dialog and close names a button that ends it. The answers are ignored because
    // only the layout matters here.
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* close;
    };
    const std::vector<Case> cases = {
        {"permission",
         [&] {
             presenter->ShowPermissionDialog({"android.permission.POST_NOTIFICATIONS"},
                                             [](bool) {});
         },
         "//btnDeny"},
        {"forced update",
         [&] {
             presenter->ShowUpdateDialog({.forced = true, .title = "Update", .message = "New"},
                                         [](UpdateDialogChoice) {});
         },
         "//btnConfirm"},
        {"optional update",
         [&] {
             presenter->ShowUpdateDialog({.title = "Update", .message = "New"},
                                         [](UpdateDialogChoice) {});
         },
         "//btnNextTime"},
        {"purchase",
         [&] {
             presenter->ShowPurchaseSheet({"qz_dia_01", "Diamonds", "$0.99"},
                                          [](PurchaseSheetChoice) {});
         },
         "//btnCancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.show();
        driver.Frames(1);
        GameObject* panel = ObjectPath::Find("//PlatformSheet/Panel");
        ASSERT_NE(panel, nullptr);
        // Corner 0 is the lower left and corner 2 the upper right, so these two are enough to
        // bound an upright rectangle. The half unit of slack absorbs rounding in the layout.
        Vec3 outer[4];
        panel->transform().rectTransform()->GetWorldCorners(outer);
        for (auto* part : panel->GetComponentsInChildren<RectTransform>(true)) {
            Vec3 inner[4];
            part->GetWorldCorners(inner);
            EXPECT_GE(inner[0].y, outer[0].y - 0.5f) << part->gameObject().name() << " below";
            EXPECT_LE(inner[2].y, outer[2].y + 0.5f) << part->gameObject().name() << " above";
            EXPECT_GE(inner[0].x, outer[0].x - 0.5f) << part->gameObject().name();
            EXPECT_LE(inner[2].x, outer[2].x + 0.5f) << part->gameObject().name();
        }
        // The next case looks up the same panel path, so this dialog must be gone first.
        ASSERT_TRUE(driver.Tap(c.close));
        driver.Frames(2);
    }
}

TEST_F(WindowPresenterTest, ThePermissionDialogSpeaksTheDevicesLanguage) {
    struct Case {
        const char* language;
        const char* allow;
    };
    // zh and zh-hant must give different characters, so the script part of the tag counts. German
    // has no text of its own here and gets the English one.
    for (const Case& c : {Case{"en", "Allow"}, Case{"ko", "허용"}, Case{"ja", "許可"},
                          Case{"zh", "允许"}, Case{"zh-hant", "允許"}, Case{"de", "Allow"}}) {
        presenter->ShowPermissionDialog({"android.permission.POST_NOTIFICATIONS", c.language},
                                        [](bool) {});
        driver.Frames(1);
        EXPECT_EQ(engine::testing::PlayerView::TextOf(*ObjectPath::Find("//btnAllow/Label")),
                  c.allow)
            << c.language;
        ASSERT_TRUE(driver.Tap("//btnAllow"));
        driver.Frames(2);
    }
}
