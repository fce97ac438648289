// A patient player without purchases, from a fresh data folder: it follows the first-play
// tutorial, taps generators, merges equal items, delivers what it can, claims level rewards,
// takes the event box's items onto the board, decorates the street when it can afford it, sells
// what clogs a full board and waits (the device clock moves on) when energy or batteries are
// empty. It records, in play time and actions, when each pacing mark is reached.
// Two players: the thorough one also claims every daily quest and taps first the generators
// that make what an order asks for; the plain one, as a new player plays, leaves the daily
// quests alone and taps each generator on the board several times in a row, one after another.
// The short form checks the first marks of both; QUILLORY_PACING=1 plays on to level 10 and the
// second floor, prints the table and checks every mark (ctest runs it as PacingBot.ToLevelTen
// and PacingBot.PlainToLevelTen).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "engine/json/StateReport.h"
#include "engine/time/ClockModule.h"
#include "engine/time/ManualClock.h"
#include "engine/ui/Button.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/hud/HandleInGameTutorial.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/root/GameController.h"
#include "game/ui/ViewController.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

using Json = nlohmann::ordered_json;

// Generators the player may own, by group; level 3 and up spawn. Reward boxes spawn from
// their first level; energy items are cashed with a double tap.
const std::set<int> kGenerators = {200, 700, 800, 900};
const std::set<int> kBoxes = {400, 20200, 20201, 20202, 9000};
constexpr int kEnergyGroup = 401;

struct Mark {
    std::string name;
    double limitSeconds;         // the design's mark; 0: recorded only
    double notBeforeSeconds = 0; // the mark must not come sooner (no rush through the levels)
    std::optional<double> at;
    int actions = 0;
};

enum class Style { Thorough, Plain };

class PacingBot {
public:
    PacingBot(StartupTest& test, engine::testing::TestDriver& driver, Style style = Style::Thorough)
        : test_(test), d_(driver), style_(style) {}

    // A patient player looks a moment before each tap or drag; tapping the generator in hand
    // once more takes no new look.
    static constexpr double kThinkSeconds = 4;
    static constexpr double kTapAgainSeconds = 1;

    double PlaySeconds() const { return frames_ / 60.0 + waited_ + thought_; }
    double WaitedSeconds() const { return waited_; }
    int Actions() const { return actions_; }
    // Energy the generators' taps took, and the play time spent doing something (not waiting).
    int64_t EnergySpent() const { return spent_; }
    double ActiveSeconds() const { return PlaySeconds() - waited_; }

    // One decision; false when the bot had to wait.
    bool Step() {
        Json state = engine::StateReport::Collect();
        if (HandleScreens()) {
            return true;
        }
        const int step = game::HandleInGameTutorial::TutorialIdx();
        if (step < game::HandleInGameTutorial::kLastStep) {
            return Tutorial(step, state);
        }
        // The plain player taps a generator several times in a row before it merges.
        const bool inBurst = style_ == Style::Plain && burst_ > 0 && burst_ < kBurst;
        return Claim() || Deliver(state) || TakeEventItem(state) || Decorate() ||
               (inBurst && Spawn(state)) || Merge(state) || Spawn(state) || Tidy(state) || Wait();
    }

    void Frames(int n) {
        d_.Frames(n);
        frames_ += n;
    }

    static bool OnStreet() {
        auto* controller = game::GameController::Instance();
        return controller && controller->IsOutGameMode();
    }

private:
    bool Tap(const std::string& path, int settle = 20, double think = kThinkSeconds) {
        if (!d_.Tap(path)) {
            return false;
        }
        frames_ += 2;
        Think(think);
        Frames(settle);
        return true;
    }
    bool Drag(const std::string& from, const std::string& to) {
        if (!d_.Drag(from, to, 6)) {
            return false;
        }
        frames_ += 8;
        Think();
        Frames(20);
        return true;
    }

    void Think(double seconds = kThinkSeconds) {
        ++actions_;
        d_.Clock(seconds);
        thought_ += seconds;
    }

    bool HandleScreens() {
        if (d_.IsActive("//levelUpReward")) {
            auto* btn = d_.Find("//levelUpReward/Panel/btn");
            auto* button = btn ? btn->GetComponent<engine::Button>() : nullptr;
            if (button && button->IsInteractable()) {
                return Tap("//levelUpReward/Panel/btn", 40);
            }
            d_.Back();
            Frames(30);
            return true;
        }
        if (d_.IsActive("//focus") &&
            game::HandleInGameTutorial::TutorialIdx() >= game::HandleInGameTutorial::kLastStep) {
            // A feature's spotlight: the player taps the highlighted button.
            if (Tap("//focus/hitFocus", 40)) {
                return true;
            }
        }
        if (d_.IsActive("//dailyQuest") && style_ == Style::Thorough) {
            // Every quest that is done, then the day's chest once all are claimed.
            auto claimed = [] {
                int n = 0;
                for (const auto& quest : engine::StateReport::Collect()["dailyQuests"]["today"]) {
                    n += quest["claimed"] == true ? 1 : 0;
                }
                return n;
            };
            const int before = claimed();
            if (!questsSeen_ && d_.IsActive("//btnClaim") && Tap("//btnClaim", 40) &&
                claimed() > before) {
                return true;
            }
            if (d_.IsActive("//goTotalRewardIndicator") && Tap("//btnTotalReward", 40)) {
                return true;
            }
            // What is left needs the list scrolled: the player looks again later.
            questsSeen_ = true;
            d_.Back();
            Frames(30);
            return true;
        }
        // The street's hire and floor reward screens: the player takes what they offer, or
        // closes a hire the wallet cannot pay.
        for (const char* screen :
             {"//buildCharacterDetail/Panel/btn", "//buildCompleteReward/Panel/btnClaim"}) {
            auto* btn = d_.IsActive(screen) ? d_.Find(screen) : nullptr;
            auto* button = btn ? btn->GetComponent<engine::Button>() : nullptr;
            if (button && button->IsInteractable() && !tried_.contains(screen)) {
                tried_.insert(screen);
                return Tap(screen, 120);
            }
        }
        if (auto* view = game::ViewController::GetFocusedView();
            view && view->gameObject().name() != "focus") {
            d_.Back();
            Frames(30);
            return true;
        }
        return false;
    }

    bool Tutorial(int step, const Json& state) {
        Frames(30);
        switch (step) {
        case 0:
            return Drag("//3_4", "//4_4");
        case 1:
            return Drag("//4_4", "//2_4");
        case 2:
            return Tap("//2_4");
        case 3:
            return Drag("//5_5", "//5_4");
        default:
            for (const auto& order : state["orders"]["orders"]) {
                if (order["deliverable"] == true) {
                    return Tap("//" + order["cell"].get<std::string>() + "/root/btnComplete", 60);
                }
            }
            return true;
        }
    }

    // The HUD's badges say a level reward or a daily quest waits to be claimed.
    bool Claim() {
        if (OnStreet()) {
            return false;
        }
        if (d_.IsActive("//Level/levelReward") && Tap("//Level", 40)) {
            return true;
        }
        return style_ == Style::Thorough && !questsSeen_ &&
               d_.IsActive("//questCell/btnDailyQuest/goBadge") &&
               (ScrollBarTo("//questCell/btnDailyQuest") || Tap("//questCell/btnDailyQuest", 40));
    }

    // A cell that stands past either end of the bar's strip: the player scrolls the bar just
    // far enough to bring the whole of it in, with a small margin. False when it shows already.
    bool ScrollBarTo(const std::string& path) {
        auto at = d_.ScreenRect(path);
        auto strip = d_.ScreenRect("//orderList/bar/scroll");
        if (!at || !strip || (at->xMax() <= strip->xMax() && at->x >= strip->x)) {
            return false;
        }
        const float shift =
            at->x < strip->x ? strip->x - at->x + 40 : strip->xMax() - at->xMax() - 40;
        const engine::Vec2 from{strip->center().x, at->center().y};
        d_.Drag(from, engine::Vec2{from.x + shift, from.y}, 6);
        frames_ += 8;
        Think();
        Frames(30);
        return true;
    }

    bool Deliver(const Json& state) {
        if (OnStreet()) {
            return false;
        }
        for (const auto& order : state["orders"]["orders"]) {
            if (order["deliverable"] == true && order["delivering"] == false) {
                const std::string button =
                    "//" + order["cell"].get<std::string>() + "/root/btnComplete";
                if (ScrollBarTo(button) || Tap(button, 90)) {
                    return true;
                }
            }
        }
        return false;
    }

    static bool HasEmptyCell(const Json& state) {
        for (const auto& [name, cell] : state["board"]["cells"].items()) {
            if (cell["lock"] == false && cell["item"].is_null()) {
                return true;
            }
        }
        return false;
    }

    bool TakeEventItem(const Json& state) {
        if (state["eventBox"].empty() || !HasEmptyCell(state) || boxStuck_ ||
            !d_.IsActive("//eventCell/EventCell")) {
            return false;
        }
        const auto before = game::UserAPI::GetContentsData().EventItems.size();
        Tap("//eventCell/EventCell", 50);
        // No room where the item can land: the player tries again later.
        boxStuck_ = game::UserAPI::GetContentsData().EventItems.size() == before;
        return !boxStuck_;
    }

    bool Decorate() {
        auto& builds = game::OutGameBuilds::Get();
        if (!builds.IsLoaded()) {
            return false;
        }
        const int64_t gold = game::UserAPI::GetAssetData().Gold;
        std::string target;
        // A build screen the bot opened is answered first.
        for (const char* screen :
             {"//buildCharacterDetail/Panel/btn", "//buildCompleteReward/Panel/btnClaim"}) {
            if (OnStreet() && d_.IsActive(screen) && target.empty()) {
                target = screen;
            }
        }
        for (const auto& build : builds.Builds()) {
            for (const auto* deco : build->GetActiveDecoItems()) {
                if (!deco->Equipped && deco->Cost <= gold && target.empty()) {
                    target = "//Frame_" + std::to_string(build->ID()) + "/deco_" +
                             std::to_string(deco->Idx);
                }
            }
            if (target.empty()) {
                for (const char* done : {"/btnHire", "/btnReward"}) {
                    std::string path = "//Frame_" + std::to_string(build->ID()) + done;
                    // A hire the wallet cannot pay yet is tried once until the next round.
                    if (OnStreet() && d_.IsActive(path) && target.empty() &&
                        !tried_.contains(path)) {
                        target = path;
                    }
                }
            }
        }
        if (target.empty()) {
            if (OnStreet()) {
                Tap("//btnPlay", 90);
                return true;
            }
            return false;
        }
        if (!OnStreet()) {
            if (!Tap("//btnHome", 100)) {
                return false;
            }
        }
        tried_.insert(target);
        if (!Tap(target, 120)) {
            Tap("//btnPlay", 90);
            return false;
        }
        return true;
    }

    // Equal items, the lowest first: two free ones, or a free one onto a frozen one (which
    // frees it). Copies an order asks for are kept.
    bool Merge(const Json& state) {
        std::map<std::string, int> asked;
        for (const auto& order : state["orders"]["orders"]) {
            for (const auto& item : order["items"]) {
                ++asked[std::to_string(item["group"].get<int>()) + "_" +
                        std::to_string(item["value"].get<int>())];
            }
        }
        std::map<std::string, std::vector<std::string>> free;
        std::map<std::string, std::vector<std::string>> frozen;
        for (const auto& [name, cell] : state["board"]["cells"].items()) {
            if (!cell["item"].is_string() || cell["lock"] == true || cell["box"] == true ||
                cell["bubble"] == true) {
                continue;
            }
            (cell["freeze"] == true ? frozen : free)[cell["item"].get<std::string>()].push_back(
                name);
        }
        for (const auto& [item, cells] : free) {
            const int spare = static_cast<int>(cells.size()) - asked[item];
            std::string to;
            if (spare >= 2 || (cells.size() >= 2 && !asked.contains(item))) {
                to = cells[1];
            } else if (spare >= 1 && frozen.contains(item)) {
                to = frozen[item][0];
            }
            if (to.empty() || tried_.contains(cells[0] + to)) {
                continue;
            }
            tried_.insert(cells[0] + to);
            return Drag("//" + cells[0], "//" + to);
        }
        return false;
    }

    // A generator that gave nothing (its battery ran dry, a box still shut) is looked at again a
    // minute later, as a player glances back at it between other moves.
    bool LooksEmpty(const std::string& name) const {
        auto it = empty_.find(name);
        return it != empty_.end() && PlaySeconds() - it->second < kRetrySeconds;
    }
    static constexpr double kRetrySeconds = 60;
    // Taps the plain player gives one generator before it turns to the next.
    static constexpr int kBurst = 8;

    bool Spawn(const Json& state) {
        if (!HasEmptyCell(state)) {
            return false;
        }
        // The player taps first a generator that makes what an order asks for, then the others.
        std::set<int> asked;
        for (const auto& order : state["orders"]["orders"]) {
            for (const auto& item : order["items"]) {
                asked.insert(item["group"].get<int>());
            }
        }
        auto feedsAnOrder = [&asked](int group, int value) {
            for (const auto& row : game::GameTables::Get().itemData.properties) {
                if (row.group == group && row.value == value) {
                    return std::any_of(row.spawnGroupIds.begin(), row.spawnGroupIds.end(),
                                       [&asked](int chain) { return asked.contains(chain); });
                }
            }
            return false;
        };
        std::vector<std::tuple<int, int, std::string>> items;
        for (const auto& [name, cell] : state["board"]["cells"].items()) {
            if (!cell["item"].is_string() || cell["box"] == true || cell["freeze"] == true) {
                continue;
            }
            auto text = cell["item"].get<std::string>();
            items.emplace_back(std::stoi(text.substr(0, text.find('_'))),
                               std::stoi(text.substr(text.find('_') + 1)), name);
        }
        if (style_ == Style::Plain) {
            // The plain player taps one generator a few times, then the next one on the board.
            auto at = std::find_if(items.begin(), items.end(), [this](const auto& item) {
                return std::get<2>(item) == current_;
            });
            if (at != items.end()) {
                std::rotate(items.begin(), burst_ < kBurst ? at : std::next(at), items.end());
            }
        }
        std::stable_partition(items.begin(), items.end(), [&](const auto& item) {
            return std::get<0>(item) == kEnergyGroup ||
                   (style_ == Style::Thorough &&
                    feedsAnOrder(std::get<0>(item), std::get<1>(item)));
        });
        for (const auto& [group, value, name] : items) {
            if (group == kEnergyGroup && !LooksEmpty(name)) {
                // A double tap turns it into energy; one that does not (the screen it opens is
                // closed) is left alone until the next round.
                const auto before = game::UserAPI::GetAssetData().Energy;
                Tap("//" + name, 0);
                Tap("//" + name, 20);
                if (game::UserAPI::GetAssetData().Energy == before) {
                    empty_[name] = PlaySeconds();
                }
                return true;
            }
            const bool spawns =
                (kGenerators.contains(group) && value >= 3) || kBoxes.contains(group);
            if (!spawns || LooksEmpty(name)) {
                continue;
            }
            const auto energy = game::UserAPI::GetAssetData().Energy;
            const auto items = CountItems();
            const bool inHand = state["board"]["selected"] == name;
            if (!inHand) {
                Tap("//" + name, 4);
            }
            Tap("//" + name, 30, inHand ? kTapAgainSeconds : kThinkSeconds);
            const auto after = game::UserAPI::GetAssetData().Energy;
            spent_ += std::max<int64_t>(0, energy - after);
            if (after == energy && CountItems() <= items) {
                empty_[name] = PlaySeconds();
                continue;
            }
            burst_ = name == current_ ? burst_ + 1 : 1;
            current_ = name;
            tried_.clear();
            boxStuck_ = false;
            questsSeen_ = false;
            return true;
        }
        return false;
    }

    // A full board where nothing merges: the cheapest item no order asks for is sold, a
    // bubble discarded.
    bool Tidy(const Json& state) {
        if (HasEmptyCell(state)) {
            return false;
        }
        std::set<std::string> asked;
        for (const auto& order : state["orders"]["orders"]) {
            for (const auto& item : order["items"]) {
                asked.insert(std::to_string(item["group"].get<int>()) + "_" +
                             std::to_string(item["value"].get<int>()));
            }
        }
        std::vector<std::pair<int, std::string>> spare;
        for (const auto& [name, cell] : state["board"]["cells"].items()) {
            if (!cell["item"].is_string() || cell["box"] == true || cell["lock"] == true) {
                continue;
            }
            auto text = cell["item"].get<std::string>();
            int group = std::stoi(text.substr(0, text.find('_')));
            int value = std::stoi(text.substr(text.find('_') + 1));
            if (kGenerators.contains(group) || kBoxes.contains(group) || asked.contains(text) ||
                sold_.contains(name)) {
                continue;
            }
            spare.emplace_back(value, name);
        }
        std::sort(spare.begin(), spare.end());
        for (const auto& [value, name] : spare) {
            sold_.insert(name);
            if (state["board"]["selected"] != name) {
                Tap("//" + name, 10);
            }
            for (const char* button : {"//btnSell", "//btnBubbleSell"}) {
                if (d_.IsActive(button) && Tap(button, 30)) {
                    return true;
                }
            }
        }
        return false;
    }

    static int CountItems() {
        int n = 0;
        const auto report = engine::StateReport::Collect();
        for (const auto& [name, cell] : report["board"]["cells"].items()) {
            n += cell["item"].is_string() ? 1 : 0;
        }
        return n;
    }

    bool Wait() {
        // Nothing to do: the player comes back a minute later.
        d_.Clock(60);
        waited_ += 60;
        Frames(10);
        empty_.clear();
        tried_.clear();
        sold_.clear();
        boxStuck_ = false;
        questsSeen_ = false;
        return false;
    }

    StartupTest& test_;
    engine::testing::TestDriver& d_;
    Style style_;
    int64_t spent_ = 0;
    // The generator the plain player taps now, and how many items it made in a row.
    std::string current_;
    int burst_ = 0;
    long frames_ = 0;
    double waited_ = 0;
    double thought_ = 0;
    int actions_ = 0;
    bool boxStuck_ = false;
    bool questsSeen_ = false;
    // Items that gave nothing when last tapped, with the play time of that tap.
    std::map<std::string, double> empty_;
    std::set<std::string> tried_;
    std::set<std::string> sold_;
};

int FloorsOpen() {
    auto& builds = game::OutGameBuilds::Get();
    return builds.IsLoaded() ? static_cast<int>(builds.Builds().size()) : 0;
}

// One play of the bot from a fresh data folder with the engine's random streams on `seed`:
// when each mark was reached, the seconds waited in the first hour, how long a full energy bar
// lasts at the rate the first hour's play on the board spent energy, and when the first
// generator's battery first ran dry.
struct PacingRun {
    std::vector<Mark> marks;
    double waitedInFirstHour = 0;
    double energyBarSeconds = 0;
    std::optional<double> firstGeneratorDryAt;
};

// The charges left in the first battery the game built (the first generator's, its key noted in
// `key` once seen), or 1 while there is none or once that generator has left the board.
int64_t FirstBatteryCount(std::string& key) {
    const auto& charged = game::UserAPI::GetChargeData().Charged;
    if (key.empty()) {
        for (const auto& [name, count] : charged) {
            if (name.ends_with("/count")) {
                key = name;
                break;
            }
        }
    }
    auto it = key.empty() ? charged.end() : charged.find(key);
    return it != charged.end() ? it->second : 1;
}

const char* StyleName(Style style) {
    return style == Style::Plain ? "plain" : "thorough";
}

// The design's marks: the first delivery within 90 seconds, level 2 within 5 minutes, the first
// floor's four deco groups in about 45 minutes (the plain player, who leaves the quests' rewards
// alone, within the hour), level 10 only after an hour of play.
std::vector<Mark> PacingMarks(Style style) {
    return {
        {"first delivery", 90},
        {"level 2", 300},
        {"level 3", 0},
        {"level 4", 0},
        {"level 5", 0},
        {"level 6", 0},
        {"level 7", 0},
        {"level 8", 0},
        {"level 9", 0},
        {"level 10", 0, 3600},
        {"first floor decorated", (style == Style::Plain ? 60 : 45) * 60.0},
        {"second floor", 0},
    };
}

// A full bar of 100 lasts 10 to 15 minutes of steady play on the board.
constexpr double kEnergyBarMinSeconds = 10 * 60;
constexpr double kEnergyBarMaxSeconds = 15 * 60;

PacingRun PlayPacing(StartupTest& test, Style style, uint64_t seed, bool full) {
    test.dataDir = test.dir.path / (std::string(StyleName(style)) + std::to_string(seed));
    fs::create_directories(test.dataDir);
    test.seed = seed;
    test.Boot({});
    // The marks are the base game's: the bot plays on a day outside every season and pass of
    // the calendar, so a season's own cells and popups (and the date CI runs on) do not move
    // them.
    test.engine->Module<engine::ClockModule>().manualClock()->Set(
        engine::DateTime(2027, 5, 20, 9, 0, 0, engine::DateTimeKind::Utc));
    PacingRun run;
    run.marks = PacingMarks(style);
    if (!test.ReachBoard()) {
        ADD_FAILURE() << StyleName(style) << " seed " << seed << ": the board never showed";
        return run;
    }
    PacingBot bot(test, *test.driver, style);
    auto reached = [&](const Mark& mark) {
        const auto& name = mark.name;
        if (name == "first delivery") {
            return game::UserAPI::GetPassData().salesCount > 0;
        }
        if (name.rfind("level ", 0) == 0) {
            return game::UserAPI::GetLevelData().Level >= std::stoi(name.substr(6));
        }
        if (name == "first floor decorated") {
            return StartupTest::FirstFloorDecorated();
        }
        return FloorsOpen() >= 2;
    };
    const double limit = full ? 5 * 3600 : 6 * 60;
    double boardInFirstHour = 0;
    int64_t spentInFirstHour = 0;
    std::string firstBattery;
    while (bot.PlaySeconds() < limit) {
        // Steady play is play on the board: the walks down the street to decorate spend none.
        const bool onBoard = !PacingBot::OnStreet();
        const double active = bot.ActiveSeconds();
        bot.Step();
        if (bot.PlaySeconds() <= 3600) {
            if (onBoard && !PacingBot::OnStreet()) {
                boardInFirstHour += bot.ActiveSeconds() - active;
            }
            if (!run.firstGeneratorDryAt && FirstBatteryCount(firstBattery) <= 0) {
                run.firstGeneratorDryAt = bot.PlaySeconds();
            }
            run.waitedInFirstHour = bot.WaitedSeconds();
            spentInFirstHour = bot.EnergySpent();
        }
        bool all = true;
        for (auto& mark : run.marks) {
            if (!mark.at && reached(mark)) {
                mark.at = bot.PlaySeconds();
                mark.actions = bot.Actions();
            }
            all = all && (mark.at || (!full && mark.limitSeconds > 300) ||
                          (!full && mark.limitSeconds == 0));
        }
        if (all && (!full || bot.PlaySeconds() > 3600)) {
            break;
        }
    }
    run.energyBarSeconds =
        spentInFirstHour > 0 ? 100.0 * boardInFirstHour / static_cast<double>(spentInFirstHour) : 0;
    if (full) {
        auto clock = [](double seconds) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%d:%02d", static_cast<int>(seconds) / 60,
                          static_cast<int>(seconds) % 60);
            return std::string(buf);
        };
        std::printf("%s player, seed %llu\n%-24s %10s %8s %12s\n", StyleName(style),
                    static_cast<unsigned long long>(seed), "mark", "play time", "actions",
                    "target");
        for (const auto& mark : run.marks) {
            std::string target;
            if (mark.limitSeconds > 0) {
                target = "<= " + std::to_string(static_cast<int>(mark.limitSeconds / 60)) + "m";
            } else if (mark.notBeforeSeconds > 0) {
                target = ">= " + std::to_string(static_cast<int>(mark.notBeforeSeconds / 60)) + "m";
            }
            std::printf("%-24s %10s %8d %12s\n", mark.name.c_str(),
                        mark.at ? clock(*mark.at).c_str() : "-", mark.actions, target.c_str());
        }
        std::printf("%-24s %10s %8s %12s\n", "a full energy bar lasts",
                    clock(run.energyBarSeconds).c_str(), "", "10m to 15m");
        std::printf("%-24s %10s %8s %12s\n", "first generator ran dry",
                    run.firstGeneratorDryAt ? clock(*run.firstGeneratorDryAt).c_str() : "-", "",
                    style == Style::Plain ? "> 60m" : "");
        std::printf("waiting in the first hour: %d s of %d s\n\n",
                    static_cast<int>(run.waitedInFirstHour),
                    static_cast<int>(std::min(3600.0, bot.PlaySeconds())));
        std::fflush(stdout);
    }
    test.Stop();
    return run;
}

// The middle value; an unreached mark counts as never.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The short form plays once and checks the first marks. The long form plays several players
// who differ only in their luck (the random streams' seed): one play's later marks swing by
// many minutes with a single draw more or less anywhere in the game, so the design's marks
// are held against the middle player, while every player must reach every mark (no wall).
void CheckPacing(StartupTest& test, Style style) {
    const bool full = std::getenv("QUILLORY_PACING") != nullptr;
    if (!full) {
        auto run = PlayPacing(test, style, 1, false);
        for (const auto& mark : run.marks) {
            if (mark.limitSeconds > 0 && mark.limitSeconds <= 300) {
                ASSERT_TRUE(mark.at) << StyleName(style) << ": " << mark.name << " not reached";
                EXPECT_LE(*mark.at, mark.limitSeconds) << StyleName(style) << ": " << mark.name;
            }
        }
        return;
    }
    constexpr uint64_t kPlayers = 5;
    std::vector<PacingRun> runs;
    for (uint64_t seed = 1; seed <= kPlayers; ++seed) {
        runs.push_back(PlayPacing(test, style, seed, true));
    }
    const auto& names = runs.front().marks;
    for (size_t i = 0; i < names.size(); ++i) {
        std::vector<double> at;
        for (uint64_t p = 0; p < kPlayers; ++p) {
            const auto& mark = runs[p].marks[i];
            EXPECT_TRUE(mark.at) << StyleName(style) << ": " << mark.name
                                 << " not reached by player " << p + 1;
            at.push_back(mark.at.value_or(1e9));
        }
        if (names[i].limitSeconds > 0) {
            EXPECT_LE(Median(at), names[i].limitSeconds)
                << StyleName(style) << ": " << names[i].name << " (middle player)";
        }
        if (names[i].notBeforeSeconds > 0) {
            EXPECT_GE(Median(at), names[i].notBeforeSeconds)
                << StyleName(style) << ": " << names[i].name << " (middle player)";
        }
    }
    std::vector<double> waited;
    std::vector<double> bar;
    std::vector<double> dry;
    for (const auto& run : runs) {
        waited.push_back(run.waitedInFirstHour);
        bar.push_back(run.energyBarSeconds);
        dry.push_back(run.firstGeneratorDryAt.value_or(1e9));
    }
    // The first battery of 180 charges lasts a plain player the first hour. The thorough player
    // taps the generator that makes what the orders ask for, mostly the first one, with energy to
    // spare, faster than a battery refills, and turns to the others while it refills.
    if (style == Style::Plain) {
        EXPECT_GT(Median(dry), 3600) << "plain: the first generator ran dry in the first hour";
    }
    EXPECT_LE(Median(waited), 1200)
        << StyleName(style) << ": waiting more than a third of the first hour";
    EXPECT_GE(Median(bar), kEnergyBarMinSeconds)
        << StyleName(style) << ": a full energy bar lasts less than 10 minutes of play";
    EXPECT_LE(Median(bar), kEnergyBarMaxSeconds)
        << StyleName(style) << ": a full energy bar lasts more than 15 minutes of play";
}

TEST_F(StartupTest, APatientPlayerMeetsThePacingMarks) {
    CheckPacing(*this, Style::Thorough);
}

TEST_F(StartupTest, APlainPlayerMeetsThePacingMarks) {
    CheckPacing(*this, Style::Plain);
}

// Not a test: makes the saves from real play that the fixtures open (tests/fixtures/saves/,
// scripts/make-saves.sh runs it). The bot plays a fresh game on the pacing day; at each mark,
// once the player is back on the board with no screen open, the game is closed as the window
// does, the stored data is kept as the next start reads it, and play goes on from a new start.
TEST_F(StartupTest, PlaysTheSavesOfTheFixtures) {
    if (std::getenv("QUILLORY_MAKE_SAVES") == nullptr) {
        GTEST_SKIP() << "makes tests/fixtures/saves/ only when QUILLORY_MAKE_SAVES is set";
    }
    struct SaveMark {
        std::string name;
        std::function<bool()> reached;
        int level = 0; // the level the save must hold; 0: any
        bool made = false;
    };
    auto atLevel = [](int level) {
        return [level] { return game::UserAPI::GetLevelData().Level >= level; };
    };
    std::vector<SaveMark> marks = {
        {"level4", atLevel(4), 4},
        {"level8", atLevel(8), 8},
        {"level10", atLevel(10), 10},
        {"floor1", FirstFloorDecorated},
    };
    // The restarts keep the device clock (StartupTest::Stop).
    savedClock = engine::DateTime(2027, 5, 20, 9, 0, 0, engine::DateTimeKind::Utc);
    Boot({});
    ASSERT_TRUE(ReachBoard());
    auto bot = std::make_unique<PacingBot>(*this, *driver);
    double played = 0;
    const auto settled = [] {
        return OnTheBoard() && game::ViewController::GetFocusedView() == nullptr &&
               game::HandleInGameTutorial::TutorialIdx() >= game::HandleInGameTutorial::kLastStep;
    };
    while (played + bot->PlaySeconds() < 5 * 3600 &&
           !std::all_of(marks.begin(), marks.end(), [](const auto& m) { return m.made; })) {
        bot->Step();
        for (auto& mark : marks) {
            if (mark.made || !mark.reached() || !settled()) {
                continue;
            }
            bot->Frames(60);
            const auto clock = engine->Module<engine::ClockModule>().manualClock()->UtcNow();
            played += bot->PlaySeconds();
            Stop();
            auto save = saved_players::ExportSave(dataDir, clock);
            ASSERT_TRUE(mark.level == 0 || save["level"] == mark.level)
                << mark.name << " holds level " << save["level"];
            std::ofstream(saved_players::SavesDir() / (mark.name + ".json"))
                << save.dump(1, '\t') << "\n";
            std::printf("%s: level %d at %s\n", mark.name.c_str(), save["level"].get<int>(),
                        save["clock"].get<std::string>().c_str());
            mark.made = true;
            Boot({});
            ASSERT_TRUE(ReachBoard());
            bot = std::make_unique<PacingBot>(*this, *driver);
        }
    }
    for (const auto& mark : marks) {
        EXPECT_TRUE(mark.made) << mark.name << " not reached";
    }
}

} // namespace
} // namespace shell_test
