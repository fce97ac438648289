/*
 * Exercises LocalDevice: locale parsing, ids, link opening, haptics, relaunch and the update
 * dialog. The fixture builds each device over an ids file in the test's temporary directory, so
 * two devices made in one test read the same ids, as two runs of the game would. Links go to a
 * recording launcher, and dialogs go to a presenter that needs no player. Answers to requests come
 * through callbacks during a later engine step, so a test first checks that nothing has arrived,
 * then steps, then looks at the result.
 */
#include "PlatformFixture.h"

#include "engine/core/Log.h"
#include "engine/platform/AutoPresenter.h"
#include "engine/platform/LocalDevice.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/PrefsStore.h"

using namespace engine;
using namespace platform_test;

namespace {

struct DeviceTest : PlatformTest {
    std::vector<std::string> opened;
    std::unique_ptr<LocalDevice> Make(std::string region = "", std::string language = "") {
        LocalDevice::Options o;
        o.idsFile = dir.path / "device.json";
        o.region = std::move(region);
        o.language = std::move(language);
        // The lambda holds a pointer to the fixture, so a device must not outlive it; devices held
        // in locals of a test body end first. Returning true reports the launch as successful.
        o.launcher = [this](const std::string& url) {
            opened.push_back(url);
            return true;
        };
        return std::make_unique<LocalDevice>(std::move(o), std::make_shared<AutoPresenter>());
    }
};

} // namespace

TEST(LocaleTest, RegionAndLanguageComeFromTheLocale) {
    struct Case {
        const char* locale;
        const char* region;
        const char* language;
    };
    // Encoding and modifier are dropped, so "en_US.utf8@euro" gives US and en. Each part falls
    // back on its own: the three-letter territory of "de_CHE" yields the default US, yet the
    // language stays de.
    const Case cases[] = {{"ko_KR.UTF-8", "KR", "ko"},
                          {"ja_JP", "JP", "ja"},
                          {"en_US.utf8@euro", "US", "en"},
                          {"zh_TW.UTF-8", "TW", "zh"},
                          {"C", "US", "en"},
                          {"POSIX", "US", "en"},
                          {"", "US", "en"},
                          {"de_CHE.UTF-8", "US", "de"}};
    for (const auto& c : cases) {
        EXPECT_EQ(LocalDevice::RegionOfLocale(c.locale), c.region) << c.locale;
        EXPECT_EQ(LocalDevice::LanguageOfLocale(c.locale), c.language) << c.locale;
    }
}

TEST_F(DeviceTest, CommandLineRegionWinsAndIdsAreKept) {
    auto device = Make("kr", "ko");
    EXPECT_EQ(device->RegionCode(), "KR");
    EXPECT_EQ(device->SystemLanguage(), "Korean");
    EXPECT_FALSE(device->DeviceModel().empty());
    EXPECT_EQ(device->PlatformName(), "LinuxPlayer");

    std::string advertising, appSet;
    device->RequestAdvertisingId([&](std::string id, bool) { advertising = id; });
    device->RequestAppSetId([&](std::string id) { appSet = id; });
    EXPECT_TRUE(advertising.empty()) << "answered later";
    Step();
    // 36 characters is the length of a textual UUID: 32 hexadecimal digits and four hyphens.
    EXPECT_EQ(advertising.size(), 36u);
    EXPECT_EQ(appSet.size(), 36u);
    EXPECT_NE(advertising, appSet);
    std::string unique = device->UniqueDeviceId();

    // No region or language is passed this time, since only the ids file has to carry over. The
    // first device is still alive, so the ids must be on disk before it is destroyed.
    auto again = Make();
    std::string advertisingAgain;
    again->RequestAdvertisingId([&](std::string id, bool) { advertisingAgain = id; });
    Step();
    EXPECT_EQ(advertisingAgain, advertising);
    EXPECT_EQ(again->UniqueDeviceId(), unique);
}

TEST_F(DeviceTest, OnlyWebAndMailLinksAreOpened) {
    auto device = Make();
    struct Case {
        const char* url;
        bool opens;
    };
    // The scheme is matched without regard to case. A raw space or newline refuses the link while
    // an escaped %20 passes, and a bare "https:" with nothing behind it is refused too.
    const Case cases[] = {{"https://play.example.com/store?id=com.quillory.game", true},
                          {"HTTP://example.com", true},
                          {"mailto:help@example.com?subject=Hello%20there", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"--help", false},
                          {"https://example.com/ a", false},
                          {"https://example.com/\n--x", false},
                          {"https:", false},
                          {"", false}};
    for (const auto& c : cases) {
        // A new capture for each case starts the line count at zero; a refused link must log
        // exactly one line and an opened one none.
        LogCapture log;
        opened.clear();
        EXPECT_EQ(device->OpenUrl(c.url), c.opens) << c.url;
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
        EXPECT_EQ(log.lines().size(), c.opens ? 0u : 1u) << c.url;
    }
}

TEST_F(DeviceTest, HapticsAreCountedAndRelaunchEndsTheRun) {
    auto device = Make();
    device->Vibrate(HapticKind::Light);
    device->Vibrate(HapticKind::Light);
    device->Vibrate(HapticKind::Heavy);
    EXPECT_EQ(device->hapticCount(HapticKind::Light), 2);
    EXPECT_EQ(device->hapticCount(), 3);

    PlayerPrefs::SetInt("unsaved", 7);
    device->Relaunch();
    EXPECT_TRUE(device->relaunchRequested());
    EXPECT_TRUE(engine->quitRequested());
    // A second store reads the file directly, so the value can't come from the memory of the
    // running engine.
    PrefsStore onDisk(dir.path / "prefs.db");
    EXPECT_EQ(onDisk.GetInt("unsaved"), 7) << "the store is saved before the run ends";
}

TEST_F(DeviceTest, UpdateDialogAnswersThroughThePresenter) {
    auto device = Make();
    std::vector<UpdateDialogChoice> choices;
    device->ShowUpdateDialog({.forced = true, .title = "Update"},
                             [&](UpdateDialogChoice c) { choices.push_back(c); });
    device->ShowUpdateDialog({.forced = false, .title = "Update"},
                             [&](UpdateDialogChoice c) { choices.push_back(c); });
    EXPECT_TRUE(choices.empty());
    Step();
    // Both answers arrive in the one step, in the order the dialogs were shown: the forced dialog
    // is confirmed, the optional one put off.
    EXPECT_EQ(choices, (std::vector{UpdateDialogChoice::Confirm, UpdateDialogChoice::NextTime}));
}
