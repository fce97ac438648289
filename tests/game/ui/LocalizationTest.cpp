/*
 * Checks text lookup and language switching, from the string tables up to the widgets. Some tests
 * load three small tables into a temporary folder and question a StringTables component about
 * them, and others boot an engine per case and read which locale was picked. The remaining ones
 * build the game's screens, drive a language box by index, and read back labels, pictures and a
 * dropdown. The localization service, the stored preferences and the registered StringTables are
 * all reached through static calls, so every test makes its own engine with a fresh data folder,
 * in a fixture or in its body.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "engine/core/Log.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/PlatformModule.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Image.h"
#include "game/data/ExceptionLogger.h"
#include "game/root/GameEntry.h"
#include "game/ui/Custom_DropBox.h"
#include "game/ui/LanguageDropBox.h"
#include "game/ui/LocalBox.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/StringTables.h"
#include "game/ui/UILocalizationRefreshHub.h"
#include "game/ui/UILocalizeSprite.h"

using namespace game;
using namespace game::uitest;

namespace {

// Small tables that show the search order and the cache at work.
struct StringTablesTest : EngineFixture {
    TempDir strings;
    StringTables* first = nullptr;
    StringTables::Lookup* tables = nullptr;

    StringTablesTest() {
        // The ids overlap with the other two tables on purpose. "both" has a text here and in
        // Item, "hollow" is present but empty here and filled in Character, and "only_en" lacks
        // Korean here while Character has it.
        strings.Write("General.json", R"({
            "both": {"en": "from General"},
            "hollow": {"en": "", "ko": ""},
            "hollow_args": {"en": ""},
            "greeting": {"en": "Hello", "ko": "안녕"},
            "gold": {"en": "{0} gold", "ko": "골드 {0}"},
            "broken": {"en": "{0} and {1}"},
            "only_en": {"en": "English only"}
        })");
        strings.Write("Character.json", R"({
            "hollow": {"en": "from Character"},
            "hollow_args": {"en": "from Character {0}"},
            "only_en": {"en": "other", "ko": "다른 표"}
        })");
        strings.Write("Item.json", R"({"both": {"en": "from Item"}})");
        engine::Localization::Get().LoadFolder(strings.path);
        // The component is added and created before Current is read, so `tables` comes from a
        // registered instance. Current also answers when none is registered, so the wrong order
        // would not fail visibly here.
        first = engine::GameObject::Create("StringTables")->AddComponent<StringTables>();
        first->Create();
        tables = &StringTables::Current();
    }
};

TEST_F(StringTablesTest, LookupsFollowTheTableOrder) {
    struct Case {
        const char* id;
        const char* expected;
    };
    // Blank ids give an empty text, while an unknown id comes back with "@" in front. "both" stops
    // at General although Item has it too, and "hollow" moves on to Character because General's
    // text is empty.
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"greeting", "Hello"},
        {"both", "from General"},
        {"hollow", "from Character"},
        {"nowhere", "@nowhere"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tables->Get(c.id), c.expected) << "id \"" << c.id << "\"";
    }
    EXPECT_FALSE(tables->IsCached("nowhere")) << "a missing id is searched again next time";
    // With arguments the search stops at the first table holding the id, even with no text.
    EXPECT_EQ(tables->Get("hollow_args", {1}), "@hollow_args");
    EXPECT_EQ(tables->Get("gold", {25}), "25 gold");
}

TEST_F(StringTablesTest, ACachedIdNeverFallsBackToAnotherTable) {
    // This first lookup ties the id to General. It has to come before the locale change, because
    // the test is about an id that already has its table: General has no Korean for it, so the
    // answer becomes "@only_en" instead of Character's text.
    EXPECT_EQ(tables->Get("only_en"), "English only");
    ASSERT_TRUE(engine::Localization::Get().SelectLocale("ko"));
    EXPECT_EQ(tables->Get("only_en"), "@only_en")
        << "Character has a Korean text, but is not tried";
    EXPECT_EQ(tables->Get("greeting"), "안녕");
    EXPECT_EQ(tables->Get("gold", {3}), "골드 3");
}

TEST_F(StringTablesTest, ABrokenPlaceholderReachesTheExceptionLog) {
    // The text wants arguments 0 and 1 but gets only one. The lookup then returns the raw text,
    // with even "{0}" left unfilled, and the failure shows up in the exception log instead of
    // reaching the caller.
    EXPECT_EQ(tables->Get("broken", {1}), "{0} and {1}");
    EXPECT_TRUE(ExceptionLogger::IsExceptionExist());
}

TEST_F(StringTablesTest, TheFirstRegisteredInstanceStays) {
    auto* second = engine::GameObject::Create("Another")->AddComponent<StringTables>();
    bool ready = false;
    // Creating a second component neither replaces the registered one nor runs the callback, so
    // code that waits on that callback would wait in vain.
    second->Create([&] { ready = true; });
    EXPECT_EQ(StringTables::Instance(), first);
    EXPECT_FALSE(ready);
}

using StringLookupTest = EngineFixture;

TEST_F(StringLookupTest, AnswersBeforeAnyStringTableIsRegisteredAndMakesNone) {
    EXPECT_EQ(StringTables::Current().Get("nowhere"), "@nowhere");
    // This text comes from the shipped assets the fixture's engine points at, since the test loads
    // no tables itself.
    EXPECT_EQ(StringTables::Current().Get("btn_confirm"), "OK");
    EXPECT_EQ(StringTables::Instance(), nullptr);
    EXPECT_EQ(engine::GameObject::Find("StringTables"), nullptr);
}

// The language at start, from the stored choice, the device and the command line.
struct BootCase {
    const char* name;
    const char* device;
    int stored; // -1: nothing stored
    const char* runLanguage;
    const char* expectedLocale;
};

class LanguageBootTest : public ::testing::TestWithParam<BootCase> {};

TEST_P(LanguageBootTest, PicksTheLocale) {
    const auto& c = GetParam();
    TempDir data;
    engine::Engine engine{engine::EngineOptions{.dataDir = data.path, .seed = 1}};
    game::GameEntry::MakeRun(engine);
    // The device language, the stored choice and the run's language are all set before the boot
    // call, which weighs them against each other. Setting one afterwards would leave the result
    // unaffected by it.
    engine.Module<engine::PlatformModule>().Configure({.language = c.device});
    // Index 0 is a real choice, English, so "nothing stored" needs a negative number and the key
    // is then left absent.
    if (c.stored >= 0) {
        engine::PlayerPrefs::SetInt(LanguageDropBox::GameLang, c.stored);
    }
    if (*c.runLanguage) {
        ASSERT_TRUE(LanguageDropBox::SetRunLanguage(c.runLanguage));
    }
    LanguageDropBox::ApplySavedLanguageOnBoot();
    engine.Step(1.0 / 60);
    EXPECT_EQ(engine::Localization::Get().selectedLocale(), c.expectedLocale);
    // One comparison covers both situations: with no key the default of -1 comes back and equals
    // `stored`, and with a key the old number must still be there. In CommandLineWinsForTheRun the
    // locale is zh-Hant while the stored 1 stays.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LanguageDropBox::GameLang, -1), c.stored)
        << "start-up stores nothing";
}

// The cases fix the priority: the run's language beats the stored choice, which beats the device.
// Stored 3 gives zh-Hans on a Korean device, and "zh-Hant" for the run beats a stored 1, which is
// Korean. The case names become test names, so they must be unique and hold no spaces or
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageBootTest,
                         ::testing::Values(BootCase{"KoreanDevice", "ko", -1, "", "ko"},
                                           BootCase{"JapaneseDevice", "ja", -1, "", "ja"},
                                           BootCase{"ChineseDeviceGetsEnglish", "zh", -1, "", "en"},
                                           BootCase{"StoredChoiceWins", "ko", 3, "", "zh-Hans"},
                                           BootCase{"CommandLineWinsForTheRun", "en", 1, "zh-Hant",
                                                    "zh-Hant"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LanguageChangeTest : ScreensFixture {
    LanguageDropBox* box = nullptr;
    engine::Text* label = nullptr;

    // Nothing is stored in the fresh data folder, so the tests begin in English at index 0. The
    // frame at the end lets the new label start, so its text is filled in before a test body reads
    // it.
    LanguageChangeTest() {
        box = engine::GameObject::Create("LanguageBox")->AddComponent<LanguageDropBox>();
        label =
            UIFactory::Label("txtConfirm", &views->transform(), {300, 80}, {}, "btn_confirm", 30);
        LanguageDropBox::ApplySavedLanguageOnBoot();
        driver.Frames(1);
    }
};

TEST_F(LanguageChangeTest, ChoosingALanguageStoresItAndRefreshesEveryText) {
    int rebuilt = 0;
    int marker = 0;
    // Both registrations use the address of `marker` as the owner, so one language change must
    // raise the count to 1 and not 2. The callbacks capture a local by reference, which is why the
    // owner is unregistered before the test returns.
    UILocalizationRefreshHub::OnRegister(&marker, [&] { ++rebuilt; });
    UILocalizationRefreshHub::OnRegister(&marker, [&] { ++rebuilt; });
    EXPECT_EQ(label->text(), "OK");

    box->ChangedValue(1);
    driver.Frames(1);
    EXPECT_EQ(label->text(), "확인");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LanguageDropBox::GameLang, -1), 1);
    EXPECT_EQ(rebuilt, 1) << "one callback per owner and operation";
    EXPECT_EQ(views->messagePopup->SetMessage("m").txtBtnLabels[1]->text(), "취소");

    // Out of range is the last language.
    box->ChangedValue(7);
    driver.Frames(1);
    EXPECT_EQ(engine::Localization::Get().selectedLocale(), "zh-Hant");
    EXPECT_EQ(label->text(), "確定");
    // The box keeps the raw number it was given while the selection is limited to the last
    // language. There are five, 0 to 4, so 7 selects index 4, zh-Hant, and `currentValue` stays 7.
    EXPECT_EQ(box->currentValue, 7);
    UILocalizationRefreshHub::OnUnregister(&marker);
}

TEST_F(LanguageChangeTest, PicturesFollowTheLanguage) {
    auto english = std::make_shared<engine::Sprite>();
    auto korean = std::make_shared<engine::Sprite>();
    auto* go = UIFactory::Rect("imgTitle", &views->transform(), {200, 100});
    auto* image = go->AddComponent<engine::Image>();
    auto* localized = go->AddComponent<UILocalizeSprite>();
    // The pictures are keyed by language code and must be in place before the first frame, when
    // the component picks the one to show.
    localized->spriteDic = {{LangCodes::En, english}, {LangCodes::Kr, korean}};
    driver.Frames(1);
    EXPECT_EQ(image->sprite(), english);
    box->ChangedValue(1);
    // No frame runs in between, so an active picture has to change within ChangedValue itself.
    EXPECT_EQ(image->sprite(), korean);
    go->SetActive(false);
    box->ChangedValue(0);
    go->SetActive(true);
    driver.Frames(1);
    EXPECT_EQ(image->sprite(), english) << "a picture hidden during the change catches up";
}

TEST_F(LanguageChangeTest, ChoosingTheLanguageInForceChangesNothing) {
    int changes = 0;
    auto sub = engine::Localization::Get().onLocaleChanged.Subscribe(
        [&](const std::string&) { ++changes; });
    // Index 0 is already in force. The box must stop before both storing and selecting, or a
    // player who never chose a language would get a stored one and every listener would be called
    // for nothing.
    box->ChangedValue(0);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(LanguageDropBox::GameLang));
    EXPECT_EQ(changes, 0);
}

TEST_F(LanguageChangeTest, LabelsShowMissingIdsAndKeepTextsWithoutAnId) {
    auto* missing =
        UIFactory::Label("txtMissing", &views->transform(), {300, 80}, {}, "no_such_text", 30);
    auto* plain = UIFactory::Label("txtPlain", &views->transform(), {300, 80}, {}, "", 30);
    plain->SetText("as laid out");
    driver.Frames(1);
    EXPECT_EQ(missing->text(), "@no_such_text");
    EXPECT_EQ(plain->text(), "as laid out");
    auto* localized = missing->GetComponent<Localize_TMP>();
    // A label can be given another id by hand later. The new text is there at once, without
    // waiting for a frame.
    localized->ManualLocalizeMessage("game_quit_cancel");
    EXPECT_EQ(missing->text(), "More games");
}

// A one-line label too narrow for its text in some languages shrinks to fit once shown, and
// a plain label keeps its size (and loses the words past its rect).
TEST_F(LanguageChangeTest, ALabelMadeToShrinkFitsItsTextOnceItsLocalisationStarts) {
    auto* fitted = UIFactory::ShrinkToFit(
        UIFactory::Label("txtFitted", &views->transform(), {120, 30}, {}, "", 24), 10);
    auto* plain = UIFactory::Label("txtPlain", &views->transform(), {120, 30}, {}, "", 24);
    // Both labels share the text, the size of 24 and the 120 by 30 rect, so any difference
    // afterwards comes from ShrinkToFit alone.
    for (auto* label : {fitted, plain}) {
        label->SetText("The event is on! Come and merge");
    }
    driver.Frames(2);
    EXPECT_LT(fitted->cachedFontSize(), 24);
    EXPECT_FALSE(fitted->layout().truncated);
    EXPECT_EQ(plain->cachedFontSize(), 24);
    EXPECT_TRUE(plain->layout().truncated);
}

TEST_F(LanguageChangeTest, UnsupportedIndexKeepsEnglishInApplyLanguageChange) {
    engine::LogCapture log;
    // Setting `currentValue` directly goes round ChangedValue and its handling of the index. Index
    // 2 then gives the Japanese code while the locale stays English, and index 9 gives the English
    // code, where ChangedValue would take the last language.
    box->currentValue = 2;
    box->ApplyLanguageChange();
    EXPECT_EQ(LanguageDropBox::CurrentLangCode(), LangCodes::Jp);
    EXPECT_EQ(engine::Localization::Get().selectedLocale(), "en")
        << "it neither stores nor selects";
    box->currentValue = 9;
    box->ApplyLanguageChange();
    EXPECT_TRUE(log.Contains("Unsupported language index: 2"));
    EXPECT_EQ(LanguageDropBox::CurrentLangCode(), LangCodes::En);
}

} // namespace

namespace {

TEST_F(LanguageChangeTest, TheLanguageDropDownShowsAndChangesTheLanguage) {
    auto* go = UIFactory::Rect("languageDropdown", &views->transform(), {300, 80});
    go->AddComponent<engine::Image>();
    auto* dropdown = go->AddComponent<engine::Dropdown>();
    // The position of an option is the language index that gets stored, so the order must stay
    // English, Korean, Japanese, Simplified and then Traditional Chinese.
    dropdown->AddOptions({"English", "한국어", "日本語", "简体中文", "繁體中文"});
    auto* caption = UIFactory::Label("txtCaption", &go->transform(), {300, 80}, {}, "", 30);
    dropdown->SetCaptionText(caption);
    // The fixture's box was made without a dropdown. Switching it off, assigning the dropdown and
    // switching it on again makes its enabling code run with the dropdown in place.
    box->SetEnabled(false);
    box->dropdown = dropdown;
    box->SetEnabled(true);
    go->AddComponent<Custom_DropBox>();
    go->AddComponent<LocalBox>();
    engine::PlayerPrefs::SetInt(LanguageDropBox::GameLang, 2);
    LanguageDropBox::ApplySavedLanguageOnBoot();
    driver.Frames(1);
    EXPECT_EQ(caption->text(), "日本語");
    EXPECT_EQ(dropdown->value(), 2);

    ASSERT_TRUE(driver.Tap("UIViews/languageDropdown"));
    ASSERT_NE(dropdown->list(), nullptr);
    EXPECT_EQ(dropdown->list()->GetComponent<engine::Canvas>()->sortingLayerName(), "Popup-1");
    // Items count from zero like the options, so "Item 1" is Korean, and the stored value checked
    // below is 1.
    ASSERT_TRUE(driver.Tap(dropdown->list()->path() + "/Item 1"));
    EXPECT_EQ(engine::Localization::Get().selectedLocale(), "ko");
    EXPECT_EQ(engine::PlayerPrefs::GetInt(LanguageDropBox::GameLang, -1), 1);
    EXPECT_EQ(label->text(), "확인");
}

} // namespace
