// Every screen in every language, drawn with the real fonts: a player of level 12 with every
// feature open, in the winter season, walks the board, its popups, the settings, the shop,
// the bag, the book, the passes, the events and the street, and then every other screen of
// the registry is opened on its own. On each, every label shows its whole text in its box
// (the dump's textFit is empty) and no label shows a string id ("@...") in place of a text.
// The frames are written as PNG files to QUILLORY_SHOTS when it is set.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Scene.h"
#include "engine/json/StateReport.h"
#include "engine/render/RenderModule.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/TestDriver.h"
#include "engine/time/ClockModule.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/outgame/UIBuildCompleteReward.h"
#include "game/passes/SeasonPassManager.h"
#include "game/root/GameEntry.h"
#include "game/root/GameMain.h"
#include "game/ui/Localize_TMP.h"
#include "game/ui/StringTables.h"
#include "game/ui/TextFitReport.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"
#include "game/ui/ViewSwitch.h"
#include "tests/fixtures/SavedPlayers.h"

namespace fs = std::filesystem;

namespace {

// Lines players found cut, each by its string id and the end that must show, in the languages
// it was cut in: the walk must meet each on some screen.
struct Pinned {
    const char* language;
    const char* id;
    const char* ending;
};
const Pinned kPinned[] = {
    {"en", "shop_free_dia_msg", "day"},
    {"ja", "shop_free_dia_msg", "1日5回まで"},
    {"en", "season_pass_upgrade_desc", "quests."},
    {"ja", "season_pass_upgrade_desc", "1.5倍。"},
};

// Marks that close a Japanese phrase: a line break never leaves one of them, or a single
// character with them ("か?"), on a line of its own.
bool ClosingMark(char32_t c) {
    return std::u32string_view(U"?!？！。、」』）).,").find(c) != std::u32string_view::npos;
}
bool LoneTail(const std::u32string& line) {
    size_t start = 0;
    while (start < line.size() && line[start] == U' ') {
        ++start;
    }
    size_t end = line.size();
    while (end > start && (ClosingMark(line[end - 1]) || line[end - 1] == U' ')) {
        --end;
    }
    return end < line.size() && end - start <= 1;
}

struct EveryScreen : ::testing::Test {
    engine::testing::TempDir dir;
    std::unique_ptr<engine::SdlBackend> sdl;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::testing::TestDriver> driver;
    std::string language;
    // The screens seen in this language, so each is checked once.
    std::set<std::string> checked;
    // The pinned lines met in this language.
    std::set<std::string> pinsSeen;

    const engine::DateTime winter{2026, 12, 20, 12, 0, 0};
    // Where the runs keep their data and what their device clock says at the start.
    fs::path dataDir = dir.path;
    engine::DateTime clock = winter;
    // The screenshots' folder under QUILLORY_SHOTS: the player, then the language.
    std::string player;

    ~EveryScreen() override { Stop(); }

    void Play(const std::string& lang) {
        Stop();
        language = lang;
        checked.clear();
        pinsSeen.clear();
        fs::create_directories(dataDir);
        std::ofstream(dataDir / "services.json") << R"({"notifications": {"permission": "grant"}})";
        sdl = std::make_unique<engine::SdlBackend>(engine::SdlBackendOptions{.headless = true});
        engine = std::make_unique<engine::Engine>(engine::EngineOptions{
            .dataDir = dataDir, .assetsDir = engine::Engine::SourceAssetsDir(), .seed = 7});
        engine->Module<engine::ClockModule>().UseManualClock(clock);
        sdl->Install(*engine);
        // Only the pictures asked for are drawn.
        engine->Module<engine::RenderModule>().SetDrawEveryFrame(false);
        game::GameEntry::Start(*engine, {.language = lang, .firstPlayTutorial = false});
        driver = std::make_unique<engine::testing::TestDriver>(*engine, [this](double seconds) {
            sdl->PumpEvents(*engine);
            engine->Step(seconds);
        });
        ASSERT_TRUE(driver->RunUntil(
            [] {
                auto* main = game::GameMain::Instance();
                return main && game::GameMain::init() && main->pendingCanvas &&
                       !main->pendingCanvas->gameObject().activeSelf();
            },
            engine::testing::TestDriver::FramesFor(60)));
        driver->Wait(3);
    }
    void Stop() {
        if (engine) {
            driver.reset();
            engine->Shutdown();
            engine.reset();
        }
        sdl.reset();
    }

    // A player of level 12 who has every feature open and announced.
    void PrepareRecord() {
        Play("en");
        Stop();
        engine::Engine store(engine::EngineOptions{.dataDir = dir.path, .seed = 1});
        auto record = nlohmann::json::parse(engine::PlayerPrefs::GetString("USERDATA"));
        record["Level"]["Level"] = 12;
        for (auto& [flag, open] : record["Contents"]["UnLockContents"].items()) {
            open = true;
        }
        for (const char* key : {"inven", "collection", "pass", "power_mode", "outgame", "throttle",
                                "daily_bonus_track", "daily_gift", "daily_gift2", "shop"}) {
            record["Log"]["log"][std::string("finish_tutorial/") + key] = 1;
        }
        record["Log"]["log"]["start_popup/portal"] = 1;
        engine::PlayerPrefs::SetString("USERDATA", record.dump());
        ASSERT_TRUE(engine::PlayerPrefs::Save());
    }

    // Each label on screen shows its whole text, and none shows a string id.
    void Check(const std::string& where) {
        if (const char* shots = std::getenv("QUILLORY_SHOTS")) {
            driver->SaveScreenshot(fs::path(shots) / player / language / (where + ".png"));
        }
        for (const auto& cut : game::TextFitReport::Collect()) {
            ADD_FAILURE() << language << " " << where << ": " << cut["path"].get<std::string>()
                          << " cuts \"" << cut["text"].get<std::string>() << "\"";
        }
        static const std::regex id("@[a-z][a-z0-9_]*");
        // A string id shown as it stands ("season_pass_title").
        static const std::regex rawId("[a-z][a-z0-9]*(_[a-z0-9]+)+");
        for (auto* scene : engine::Engine::Current().scenes().loaded()) {
            for (auto* root : scene->roots()) {
                for (auto* label : root->GetComponentsInChildren<engine::Text>()) {
                    if (std::regex_search(label->text(), id) ||
                        std::regex_match(label->text(), rawId)) {
                        ADD_FAILURE()
                            << language << " " << where << ": " << label->gameObject().path()
                            << " shows \"" << label->text() << "\"";
                    }
                    CheckLines(where, *label);
                }
            }
        }
    }

    // A Japanese label breaks no closing mark onto a line alone; a pinned line shows its end.
    void CheckLines(const std::string& where, const engine::Text& label) {
        if (!label.enabled() || label.text().empty()) {
            return;
        }
        const auto& lines = label.layout().lines;
        std::u32string shown;
        for (size_t i = 0; i < lines.size(); ++i) {
            auto line = lines[i].Characters();
            if (language == "ja" && i > 0 && LoneTail(line)) {
                ADD_FAILURE() << language << " " << where << ": " << label.gameObject().path()
                              << " breaks before \"" << engine::TextLayout::Encode(line) << "\"";
            }
            shown += line;
        }
        auto* localized = label.GetComponent<game::Localize_TMP>();
        if (localized == nullptr) {
            return;
        }
        for (const auto& pin : kPinned) {
            if (language != pin.language || localized->stringId != pin.id) {
                continue;
            }
            pinsSeen.insert(pin.id);
            const std::string text = engine::TextLayout::Encode(shown);
            EXPECT_TRUE(label.ShowsWhole() && text.ends_with(pin.ending))
                << language << " " << where << ": " << label.gameObject().path() << " shows \""
                << text << "\"";
        }
    }
    // Every pinned line of the language was met on the walk.
    void CheckPinsSeen() {
        for (const auto& pin : kPinned) {
            EXPECT_TRUE(language != pin.language || pinsSeen.contains(pin.id))
                << language << ": the walk never showed " << pin.id;
        }
    }

    // The screens open now, front last, each checked once; then each closed with the back key
    // (or closed by the test when it keeps the back key for itself).
    void CheckOpenScreensAndClose(const std::string& step) {
        std::string last;
        for (int round = 0; round < 12; ++round) {
            auto open = driver->OpenScreenNames();
            if (open.empty()) {
                return;
            }
            const std::string front = open.back();
            if (checked.insert(front).second) {
                Check(step + "-" + front);
            }
            if (front == "focus") {
                // A spotlight keeps the back key for itself: it goes with a tap on its hole.
                driver->Tap("//focus/hitFocus");
            } else if (front == last) {
                // A season's screen opened out of its season stays; it is put away.
                auto* views = game::UIViews::Instance();
                for (auto* view :
                     views->gameObject().GetComponentsInChildren<game::ViewController>()) {
                    if (views->NameOf(*view) == front) {
                        view->Close();
                        view->gameObject().SetActive(false);
                    }
                }
            } else {
                driver->Back();
            }
            last = front;
            driver->Wait(0.6);
        }
        ADD_FAILURE() << language << " " << step << ": screens stay open: "
                      << ::testing::PrintToString(driver->OpenScreenNames());
    }

    // A step of the walk: the taps that open a screen (and then a tab of it), when its button
    // shows. A player who does not have the feature yet has no button, and the step is skipped.
    void Open(const std::string& step, const std::vector<std::string>& taps,
              bool everyPlayerHasIt = true) {
        std::string previous;
        for (const auto& tap : taps) {
            if (!everyPlayerHasIt && previous.empty() && !driver->IsActive(tap)) {
                return;
            }
            if (!driver->Tap(tap)) {
                ADD_FAILURE() << language << " " << step << ": cannot tap " << tap;
                CheckOpenScreensAndClose(step);
                return;
            }
            driver->Wait(1.5);
            auto open = driver->OpenScreenNames();
            if (open.empty() && previous.empty()) {
                ADD_FAILURE() << language << " " << step << ": " << tap << " opens nothing";
                return;
            }
            std::string name = open.empty() ? step : open.back();
            // A tab of the screen that shows.
            const std::string shown =
                name == previous ? name + "-" + tap.substr(tap.rfind('/') + 1) : name;
            if (checked.insert(shown).second) {
                Check(step + "-" + shown);
            }
            previous = name;
        }
        CheckOpenScreensAndClose(step);
    }

    // The board with its screens, the street with its own, each as far as the player has them.
    void Walk(bool everyPlayerHasIt) {
        // The start's popups, then the board.
        CheckOpenScreensAndClose("start");
        Check("board");
        const bool all = everyPlayerHasIt;
        Open("settings", {"//btnSetting"});
        Open("shop", {"//btnShop", "//shop/Panel/rootMenu/tab1"}, all);
        Open("bag", {"//btnInventory"}, all);
        Open("book", {"//btnCollection", "//collection/Panel/btnProfile"}, all);
        Open("tools", {"//btnCollection", "//collection/Panel/btnMagicInfo"}, all);
        Open("bonus", {"//btnDailyBonusTrack"}, all);
        // The order bar keeps its first order in view; the passes' cells stand before it.
        game::GameMain::Instance()->GetUIOrderList()->ScrollFirst({}, 0);
        driver->Wait(0.5);
        Open("eventPass", {"//eventPassCell/btnEventPass"}, all);
        Open("events", {"//btnEvent", "//eventPage/Panel/cell_Parade"}, all);
        Open("events", {"//btnEvent", "//eventPage/Panel/cell_Board"}, all);
        game::ViewSwitch::ToOutGame();
        driver->Wait(3);
        CheckOpenScreensAndClose("street");
        Check("street");
        Open("streetSettings", {"//btnSetting"}, false);
        Open("passes",
             {"//btnPass", "//pass/Panel/rootMenu/btnTab_2", "//pass/Panel/rootMenu/btnTab_3",
              "//pass/Panel/rootMenu/btnTab_4"},
             false);
        Open("seasonPassButton", {"//btnSeasonPass"}, false);
        Open("streetShop", {"//btnShop"}, false);
    }

    // Every registered screen not seen yet, opened on its own over the board or the street.
    void OpenTheRest() {
        auto* views = game::UIViews::Instance();
        ASSERT_NE(views, nullptr);
        const std::string theme =
            engine::StateReport::Collect()["seasonPass"].value("theme", std::string("-"));
        std::vector<engine::Ref<game::ViewController>> all;
        for (auto* view : views->gameObject().GetComponentsInChildren<game::ViewController>(true)) {
            all.emplace_back(view);
        }
        for (auto& view : all) {
            if (!view || view->isOpen()) {
                continue;
            }
            std::string name = views->NameOf(*view);
            // Another season's pass is not the player's to open.
            if (name.starts_with("seasonPass") && name.find('_') != std::string::npos &&
                !name.ends_with(theme)) {
                continue;
            }
            if (checked.contains(name) || view->IsTransitionView() ||
                view == views->loading.get()) {
                continue;
            }
            view->Open();
            driver->Wait(1);
            CheckOpenScreensAndClose("alone");
        }
    }
};

TEST_F(EveryScreen, EveryLabelShowsItsWholeTextAndNoIdInEveryLanguage) {
    PrepareRecord();
    for (const char* lang : {"en", "ko", "ja", "zh-Hans", "zh-Hant"}) {
        SCOPED_TRACE(lang);
        Play(lang);
        Walk(true);
        OpenTheRest();
        game::ViewSwitch::ToInGame();
        driver->Wait(3);
        OpenTheRest();
        // The upgrade screen as an owner of the plain pass sees it.
        game::SeasonPassManager::SetBasicPurchased(game::SeasonPassType::Christmas);
        game::UIViews::Instance()->Find("seasonPassUpgrade_Christmas")->Open();
        driver->Wait(1);
        checked.erase("seasonPassUpgrade_Christmas");
        CheckOpenScreensAndClose("passOwner");
        CheckPinsSeen();
        Stop();
    }
}

// The players of the saves from real play, and a new one, come back in each language.
TEST_F(EveryScreen, EveryScreenOfAReturningPlayerShowsItsWholeTextsInEveryLanguage) {
    for (const char* save : {"", "level4", "level8", "level10"}) {
        player = *save ? save : "new";
        SCOPED_TRACE(player);
        for (const char* lang : {"en", "ko", "ja", "zh-Hans", "zh-Hant"}) {
            SCOPED_TRACE(lang);
            Stop();
            dataDir = dir.path / player / lang;
            clock = *save ? saved_players::LoadSave(save, dataDir).clock : winter;
            Play(lang);
            Walk(false);
            Stop();
        }
    }
}

} // namespace

namespace {

engine::Rect WorldRect(engine::testing::TestDriver& driver, const std::string& path) {
    auto* go = driver.Find(path);
    auto* rect = go ? go->GetComponent<engine::RectTransform>() : nullptr;
    return rect ? rect->worldRect() : engine::Rect{};
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.xMax() > b.x && b.xMax() > a.x && a.yMax() > b.y && b.yMax() > a.y;
}

TEST_F(EveryScreen, BadgesTitlesAndRowsStandApartAndTheBookOpensItsScreensOverItself) {
    PrepareRecord();
    Play("en");
    CheckOpenScreensAndClose("start");

    // The book's profile and tools open over the open book.
    for (const char* button : {"btnProfile", "btnMagicInfo"}) {
        SCOPED_TRACE(button);
        ASSERT_TRUE(driver->Tap("//btnCollection"));
        driver->Wait(1);
        ASSERT_TRUE(driver->Tap(std::string("//collection/Panel/") + button));
        driver->Wait(1);
        auto open = driver->OpenScreenNames();
        EXPECT_TRUE(open.size() >= 2 && open[open.size() - 2] == "collectionSet" &&
                    open.back() != "collectionSet")
            << "the screen waits for the book to close: " << ::testing::PrintToString(open);
        CheckOpenScreensAndClose("book");
    }

    // Pieces that covered each other.
    auto* views = game::UIViews::Instance();
    views->Get<game::UIBuildCompleteReward>(game::UIBuildCompleteReward::kName)->SetBuild(1).Open();
    driver->Wait(1);
    struct Case {
        const char* what;
        const char* a;
        const char* b;
    };
    const Case onBoard[] = {
        {"the season cell's stock badge and its countdown",
         "//seasonEventCell/btnSeasonEvent/goIndicator",
         "//seasonEventCell/btnSeasonEvent/remainTime"},
        {"the floor's finished title and the close button", "//buildCompleteReward/Panel/txtTitle",
         "//buildCompleteReward/Panel/btnClose"},
        {"the points' product rows and the title", "//googlePointReceiver/Panel/contents",
         "//googlePointReceiver/Panel/txtTitle"},
        {"the points' product rows and the close button", "//googlePointReceiver/Panel/contents",
         "//googlePointReceiver/Panel/btnClose"},
    };
    for (const auto& c : onBoard) {
        auto a = WorldRect(*driver, c.a), b = WorldRect(*driver, c.b);
        EXPECT_GT(a.width * b.width, 0) << c.what;
        EXPECT_FALSE(Overlap(a, b)) << c.what;
    }
    CheckOpenScreensAndClose("reward");

    // The pass's bar at its first (free) level counts towards the next level.
    views->Find("seasonPass_Christmas")->Open();
    driver->Wait(1.5);
    auto gauge = driver->TextOf("//seasonPass_Christmas/Panel/gauge/gaugeText");
    ASSERT_TRUE(gauge.has_value());
    EXPECT_NE(*gauge, "0 / 0");
    EXPECT_NE(*gauge, "");
    CheckOpenScreensAndClose("pass");

    // The limited goods' prices show their currency's picture and the amount, no letter code.
    ASSERT_TRUE(driver->Tap("//btnShop"));
    driver->Wait(1);
    ASSERT_TRUE(driver->Tap("//shop/Panel/rootMenu/tab1"));
    driver->Wait(1);
    for (const char* button : {"//limitedGoods/btnRefresh", "//limitedGoods/slot0/btnBuy",
                               "//limitedGoods/slot8/btnBuy"}) {
        auto price = driver->TextOf(std::string(button) + "/txtLabel");
        ASSERT_TRUE(price.has_value()) << button;
        EXPECT_TRUE(std::regex_match(*price, std::regex("[0-9,]+"))) << button << ": " << *price;
        auto* icon = driver->Find(std::string(button) + "/imgCurrency");
        auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
        EXPECT_TRUE(image && image->sprite()) << button << " shows no currency";
    }
    CheckOpenScreensAndClose("shop");
    game::ViewSwitch::ToOutGame();
    driver->Wait(3);
    CheckOpenScreensAndClose("street");
    const Case onStreet[] = {
        {"the floor's level badge and the settings gear", "//Frame_1/level", "//btnSetting"},
        {"the floor's sign and its level badge", "//Frame_1/sign", "//Frame_1/level"},
        {"the floor's sign and the cutscene's button", "//Frame_1/sign", "//Frame_1/btnCutscene"},
        {"the banner's gift mark and its text", "//crossBanner/gift", "//crossBanner/txtLabel"},
    };
    for (const auto& c : onStreet) {
        auto a = WorldRect(*driver, c.a), b = WorldRect(*driver, c.b);
        EXPECT_GT(a.width * b.width, 0) << c.what;
        EXPECT_FALSE(Overlap(a, b)) << c.what;
    }

    // The side buttons that only some players see keep their names whole when they show.
    for (const char* path : {"//btnFreeCash", "//naverPointIcon"}) {
        auto* button = driver->Find(path);
        ASSERT_NE(button, nullptr) << path;
        button->SetActive(true);
    }
    // The points icon as a player who has not linked the service sees it.
    driver->Find("//naverPointIcon/status")
        ->GetComponent<engine::Text>()
        ->SetText(game::StringTables::Current().Get("naver_not_linked"));
    driver->Frames(2);
    Check("sideButtons");
}

} // namespace
