// The settings screen and the developer tool in the screen registry: switches stored at once
// and silencing their part, the pages and the mail by language, a social link's one reward,
// and the developer tool's lock, code and clock.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/PlatformModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/PlayerView.h"
#include "game/data/GameSound.h"
#include "game/data/SettingConfig.h"
#include "game/data/SoundManager.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/UserController.h"
#include "game/services/SettingLinks.h"
#include "game/services/Setting_Modal.h"
#include "game/services/UIDevTool.h"
#include "game/ui/AnimatedLayoutGroup.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/library/UI_Controller.h"
#include "tests/game/ui/ScreensFixture.h"

#include <fmt/format.h>

#ifndef QUILLORY_DEV_TOOL_CODE
// A build that defines no code gets the empty string, and the developer tool tests then check that
// the tool is absent or skip themselves.
#define QUILLORY_DEV_TOOL_CODE ""
#endif

namespace game_test {
namespace {

using game::Setting_Modal;
using game::SettingConfig;
using game::ToggleType;
using game::UserAPI;

// Builds the settings screen and the developer tool on the shared views, for every test below. The
// stored data is loaded first, then the sound manager, and only then the screens; the single step
// gives the engine one frame with them before a test starts.
struct SettingsScreen : game::uitest::ScreensFixture {
    Setting_Modal* screen = nullptr;
    SettingsScreen() {
        UserAPI::LoadAllData();
        // As the start-up's sound step does: the stored switches, then the toggle channel.
        game::SoundManager::Instance().Initialize();
        screen = Setting_Modal::Build(*views, nullptr);
        game::UIDevTool::Build(*views);
        engine.Step(1.0 / 60);
    }
    // Opens the screen by the same controller call the tests use for a second opening, and runs 40
    // frames before checking it. A failed ASSERT returns from this helper only, so the calling
    // test runs on, already marked as failed.
    void Open() {
        views->uiController->OpenSetting();
        driver.Frames(40);
        ASSERT_TRUE(screen->isOpen());
        ASSERT_TRUE(Setting_Modal::IsOpenSetting());
    }
    // The frame after the tap lets its effect arrive before the next tap or check.
    void Tap(const std::string& path) {
        ASSERT_TRUE(driver.Tap(path)) << path;
        driver.Frames(1);
    }
    engine::LocalDevice& device() { return engine.Module<engine::PlatformModule>().device(); }
};

TEST_F(SettingsScreen, EachSwitchIsStoredAtOnceAndSilencesItsPart) {
    EXPECT_TRUE(SettingConfig::SFX()) << "a fresh install has every switch on";
    Open();
    Tap("//setting/Panel/toggle_SFX/btnToggle");
    Tap("//setting/Panel/toggle_VIBE/btnToggle");
    // The default of -1 tells a stored 0 from a key that was never written, which is how the BGM
    // line below shows that its switch was left alone.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SFX", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("VIBE", -1), 0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("BGM", -1), -1) << "untouched switches stay unstored";

    // Both counts are running totals, so the test compares them with their values from just before
    // the calls.
    const int before = device().hapticCount();
    const auto effects = game::SoundManager::Instance().Report()["effectsPlayed"];
    game::GameSound::Vibrate(game::GameSound::VibeOptions::Pop);
    game::GameSound::PlayEffect("spawn");
    EXPECT_EQ(device().hapticCount(), before);
    EXPECT_EQ(game::SoundManager::Instance().Report()["effectsPlayed"], effects)
        << "no effect was played";

    // Switching vibration on again and counting exactly one more shows that the silence above came
    // from the switch and not from a device that never counts.
    Tap("//setting/Panel/toggle_VIBE/btnToggle");
    game::GameSound::Vibrate(game::GameSound::VibeOptions::Pop);
    EXPECT_EQ(device().hapticCount(), before + 1);
}

TEST_F(SettingsScreen, IsALibraryPanelThatOpensOnceAndClosesByTheBackKey) {
    auto& panels = *views->uiController;
    EXPECT_EQ(Setting_Modal::Current(), screen);
    EXPECT_FALSE(game::UI_Controller::IsSettingOpen());
    Open();
    panels.OpenSetting();
    driver.Frames(2);
    ASSERT_EQ(panels.activateUIs().size(), 1u) << "a second tap on the gear opens nothing more";
    EXPECT_TRUE(game::UI_Controller::IsSettingOpen());
    EXPECT_EQ(screen->canvas()->sortingOrder(), 10);
    ASSERT_NE(screen->GetDim(), nullptr) << "the panel has its backdrop";

    // The confirm modal opens above it and the back key takes that first.
    Tap("//setting/Panel/btnCloudSave");
    // The open panels are listed in the order they opened, with the newest last. The back key
    // takes them from that end: two panels, then the settings alone, then none.
    ASSERT_EQ(panels.activateUIs().size(), 2u);
    EXPECT_EQ(panels.activateUIs().back(), game::UIType::MessageModal);
    driver.Back();
    EXPECT_TRUE(Setting_Modal::IsOpenSetting());
    driver.Back();
    EXPECT_FALSE(Setting_Modal::IsOpenSetting());
    EXPECT_FALSE(driver.IsActive("//setting"));
    EXPECT_TRUE(panels.activateUIs().empty());
}

TEST_F(SettingsScreen, PagesAndTheSupportMailFollowTheLanguage) {
    // Fixed links stand in for the shipped ones, so the expected addresses do not change with the
    // assets. The order of subjectNames matters, as the mail picks its subject from this list by
    // language.
    game::SettingLinks links = game::SettingLinks::Parse(
        R"({"supportMail": "help@example.org", "privacyUrl": "https://p.example.org",
            "termsUrl": "https://t.example.org",
            "subjectNames": ["KO", "EN", "ZH", "JA"]})",
        "test");
    struct Case {
        game::LangCodes lang;
        const char* privacy;
        const char* subject;
    };
    // The two links fall back differently. Cn reads the English page but has its own mail subject,
    // while Tw uses English for both.
    const Case cases[] = {{game::LangCodes::En, "https://p.example.org-en", "EN"},
                          {game::LangCodes::Kr, "https://p.example.org-kr", "KO"},
                          {game::LangCodes::Jp, "https://p.example.org-jp", "JA"},
                          {game::LangCodes::Cn, "https://p.example.org-en", "ZH"},
                          {game::LangCodes::Tw, "https://p.example.org-en", "EN"}};
    for (const auto& c : cases) {
        // The language is set straight in the run's state, without the drop box, and the links
        // must follow it on the next call.
        run_.Get<game::LanguageDropBox::RunState>().current = c.lang;
        EXPECT_EQ(Setting_Modal::PolicyLink(links, 0), c.privacy);
        // Searching backwards from position 0 can only match at the very start, so this is a test
        // for the prefix.
        EXPECT_EQ(Setting_Modal::PolicyLink(links, 1).rfind("https://t.example.org-", 0), 0u);
        auto mail = Setting_Modal::FeedbackLink(links);
        EXPECT_EQ(
            mail.rfind(std::string("mailto:help@example.org?subject=") + c.subject + "&body=", 0),
            0u)
            << mail;
        // A plus is refused as well as a space, because in a mailto link it stands for itself and
        // would show up in the mail's text.
        EXPECT_EQ(mail.find_first_of(" \n+"), std::string::npos) << "fully escaped";
    }
}

TEST_F(SettingsScreen, ThePointRewardEntryShowsInItsTwoRegionsWithTheirMark) {
    struct Case {
        const char* region;
        bool entry, npay, paypay;
    };
    const Case cases[] = {
        {"KR", true, true, false}, {"JP", true, false, true}, {"US", false, false, false}};
    // The rows run on one screen without a rebuild, so each call must also undo the one before:
    // going from KR to JP has to hide the first mark and show the second.
    for (const auto& c : cases) {
        screen->ShowPointEntry(c.region);
        EXPECT_EQ(screen->pointBox->activeSelf(), c.entry) << c.region;
        // The follow links keep clear of the entry, and are centred on the page without it.
        using engine::testing::PlayerView;
        const auto row = PlayerView::ScreenRect(screen->socialRow->gameObject());
        if (c.entry) {
            EXPECT_FALSE(row.Overlaps(PlayerView::ScreenRect(*screen->pointBox))) << c.region;
        } else {
            const auto& page = screen->socialRow->transform().parent()->gameObject();
            EXPECT_NEAR(row.center().x, PlayerView::ScreenRect(page).center().x, 10) << c.region;
        }
        // Without the entry its marks are not checked, so the two false values in the US row are
        // never compared.
        if (c.entry) {
            EXPECT_EQ(screen->npayIcon->activeSelf(), c.npay) << c.region;
            EXPECT_EQ(screen->paypayIcon->activeSelf(), c.paypay) << c.region;
        }
    }
}

TEST_F(SettingsScreen, ASocialLinkGivesItsRewardOnceOnTheReturnToTheGame) {
    auto* wallet =
        engine::GameObject::Create("UserController")->AddComponent<game::UserController>();
    game::LevelUpExpData table;
    table.properties.push_back({1, 10});
    wallet->InitUserController(table);
    Open();
    const auto dia = UserAPI::GetAssetData().Dia;
    const auto links = game::SettingLinks::FromAssets();
    // With a reward of zero the balance checks below would pass even if nothing were ever given.
    ASSERT_GT(links.socialRewardQty, 0);
    EXPECT_TRUE(driver.IsActive("//setting/Panel/socials/btnSocial_0/rewardIndicator"));
    Tap("//setting/Panel/socials/btnSocial_0");
    // One tap is followed by three trips out of the game and back. The balance must rise by one
    // reward, not three.
    for (int i = 0; i < 3; ++i) {
        driver.Pause();
        driver.Frames(2);
        driver.Resume();
        driver.Frames(2);
    }
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + links.socialRewardQty);
    EXPECT_FALSE(driver.IsActive("//setting/Panel/socials/btnSocial_0/rewardIndicator"));
    // A second tap with another trip must add nothing either, now that the reward mark is gone.
    Tap("//setting/Panel/socials/btnSocial_0");
    driver.Pause();
    driver.Resume();
    driver.Frames(2);
    EXPECT_EQ(UserAPI::GetAssetData().Dia, dia + links.socialRewardQty) << "given for good";
}

struct DevTool : SettingsScreen {
    // Null in a build without a code, which the tests below use to tell whether there is a tool to
    // test.
    game::DevAlert* alert() { return game::DevAlert::Current(); }
    // Presses one pad key per character, so the text must hold digits only, and then confirms. It
    // does not check whether the pad accepted the code.
    void Enter(const std::string& digits) {
        for (char d : digits) {
            Tap("//devAlert/Panel/key_" + std::string(1, d));
        }
        Tap("//devAlert/Panel/btnConfirm");
        driver.Frames(2);
    }
    void OpenPad() {
        // The loop includes LockCount itself and so taps LockCount + 1 times, the first count that
        // opens the pad.
        for (int i = 0; i <= game::Dev_Locker::LockCount; ++i) {
            Tap("//setting/Panel/txtVersion");
        }
        driver.Frames(2);
    }
};

TEST_F(DevTool, OpensOnlyWithTheCodeAfterMoreThanTwentyTaps) {
    const std::string code = QUILLORY_DEV_TOOL_CODE;
    // This branch checks that the tool is absent and returns, where the other tool tests skip.
    if (code.empty()) {
        EXPECT_EQ(alert(), nullptr) << "a build without a code has no tool";
        return;
    }
    Open();
    // Stops exactly at LockCount to pin the edge: the counter is full and the pad still closed,
    // and the single tap after it opens the pad.
    for (int i = 0; i < game::Dev_Locker::LockCount; ++i) {
        Tap("//setting/Panel/txtVersion");
    }
    driver.Frames(2);
    EXPECT_EQ(screen->txtVersion->gameObject().GetComponent<game::Dev_Locker>()->currentCount(),
              game::Dev_Locker::LockCount);
    EXPECT_FALSE(alert()->isOpen()) << "twenty taps do nothing";
    Tap("//setting/Panel/txtVersion");
    driver.Frames(2);
    ASSERT_TRUE(alert()->isOpen());

    // A code that is too short clears the digits but leaves the pad open, so the next try starts
    // from nothing without tapping the version again.
    Enter(code.substr(0, 6));
    EXPECT_TRUE(alert()->isOpen()) << "six digits keep the pad open";
    EXPECT_EQ(alert()->enteredCount(), 0u);
    // The wrong code must differ from the real one whatever this build uses, so ones are entered
    // if the real code is all zeros. A full but wrong code closes the pad and shows no tool
    // button.
    Enter(code == "0000000" ? "1111111" : "0000000");
    EXPECT_FALSE(alert()->isOpen());
    EXPECT_FALSE(driver.IsActive("//btnDev"));

    OpenPad();
    Enter(code + "12");
    EXPECT_TRUE(driver.IsActive("//btnDev")) << "digits past the seventh are dropped";
    Tap("//btnDev");
    driver.Frames(2);
    EXPECT_TRUE(views->Find(game::UIDevTool::kName)->isOpen());

    // The code is nowhere in the player's files.
    UserAPI::SaveAllData(false);
    EXPECT_EQ(engine::PlayerPrefs::GetString("USERDATA").find(code), std::string::npos);
    for (const auto& file : std::filesystem::recursive_directory_iterator(data.path)) {
        if (file.is_regular_file()) {
            // Read as binary, so the search sees the bytes as they are stored, whatever the file's
            // format.
            std::ifstream in(file.path(), std::ios::binary);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            EXPECT_EQ(text.find(code), std::string::npos) << file.path();
        }
    }
}

TEST_F(DevTool, TheClockButtonsMoveTheGameClockByWholeDays) {
    if (alert() == nullptr) {
        GTEST_SKIP() << "this build has no developer tool";
    }
    auto* tool = views->Get<game::UIDevTool>(game::UIDevTool::kName);
    // Opens the tool directly, so this test needs neither the taps nor the code.
    tool->OpenImmediate();
    driver.Frames(2);
    Tap("//devTool/Panel/page_0/btnNextTimer");
    Tap("//devTool/Panel/page_0/btnNextTimer");
    Tap("//devTool/Panel/page_0/btnPrevTimer");
    // Two days forward and one back leave an offset of one day, which shows that the buttons add
    // to the offset and do not just set it.
    EXPECT_EQ(game::TimeProvider::GetOffset(), engine::TimeSpan(1, 0, 0, 0));
    // Read after the taps, so the expected date includes the offset. Month and day are padded to
    // two digits, as in 2030.03.05.
    auto now = game::TimeProvider::Now();
    EXPECT_EQ(tool->txtDate->text(),
              fmt::format("{:04}.{:02}.{:02}", now.Year(), now.Month(), now.Day()));
    Tap("//devTool/Panel/page_0/btnResetTimer");
    // Reset returns the offset to zero from any value, not by one day's step.
    EXPECT_EQ(game::TimeProvider::GetOffset(), engine::TimeSpan(0));
}

TEST_F(DevTool, PagesTurnRoundInBothDirections) {
    if (alert() == nullptr) {
        GTEST_SKIP() << "this build has no developer tool";
    }
    auto* tool = views->Get<game::UIDevTool>(game::UIDevTool::kName);
    tool->OpenImmediate();
    driver.Frames(2);
    // There are two pages, numbered 0 and 1. Next goes from 0 to 1 and round to 0, and from there
    // Prev goes to 1.
    Tap("//devTool/Panel/btnNextPage");
    EXPECT_TRUE(driver.IsActive("//devTool/Panel/page_1"));
    EXPECT_FALSE(driver.IsActive("//devTool/Panel/page_0"));
    Tap("//devTool/Panel/btnNextPage");
    EXPECT_EQ(tool->currentPage(), 0) << "the last page is followed by the first";
    Tap("//devTool/Panel/btnPrevPage");
    EXPECT_EQ(tool->currentPage(), 1) << "and the first is preceded by the last";
}

// Needs no engine or screen, because the name is worked out from the enum value alone; it
// therefore also runs in a build without a code.
TEST(DevToolPackage, TheSeasonPackageIsNamedAfterItsTheme) {
    using game::ContentsType;
    using game::UIDevTool;
    EXPECT_EQ(UIDevTool::SeasonEventPackageId(ContentsType::Christmas), "qz_christmas_dia_pkg");
    // A theme of two words gets an underscore between them, and None gives an empty id, not a
    // package named after it.
    EXPECT_EQ(UIDevTool::SeasonEventPackageId(ContentsType::NightCity), "qz_night_city_dia_pkg");
    EXPECT_EQ(UIDevTool::SeasonEventPackageId(ContentsType::None), "");
}

} // namespace
} // namespace game_test
