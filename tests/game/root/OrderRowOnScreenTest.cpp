// The order bar seen by players from saves from real play: however many side cells stand at
// the row's start, the board opens with the front order whole inside the strip the row shows
// through, after a restart too and when the player comes back from the street.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/json/StateReport.h"
#include "game/ui/ViewController.h"
#include "tests/game/root/StartupFixture.h"

namespace shell_test {
namespace {

// The first order cell of the row (from the dump's "orders") stands whole in the strip.
testing::AssertionResult FrontOrderWhole(const nlohmann::ordered_json& orders) {
    const auto& strip = orders["strip"];
    for (const auto& cell : orders["row"]) {
        if (cell["kind"] != "order") {
            continue;
        }
        const auto& r = cell["rect"];
        const int left = r[0];
        const int right = left + r[2].get<int>();
        if (left >= strip[0].get<int>() && right <= strip[0].get<int>() + strip[2].get<int>()) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << cell["name"] << " at " << r << " in the strip "
                                           << strip << ", row " << orders["row"];
    }
    return testing::AssertionFailure() << "no order in the row " << orders["row"];
}

struct OrderRowTest : StartupTest {
    // What opened over the board or the street (a spotlight, a tip) is answered or closed.
    void CloseScreens() {
        for (int i = 0; i < 10; ++i) {
            driver->Frames(40);
            if (driver->IsActive("//focus")) {
                driver->Tap("//focus/hitFocus");
            } else if (game::ViewController::GetFocusedView()) {
                driver->Back();
            } else {
                return;
            }
        }
    }
    // Taps the button that switches between the board and the street until the other view's
    // button shows (a tap while the view still locks its input does nothing).
    bool Switch(const char* button, const char* shown) {
        for (int i = 0; i < 5 && !driver->IsActive(shown); ++i) {
            CloseScreens();
            driver->Tap(button);
            driver->Frames(90);
        }
        CloseScreens();
        return driver->IsActive(shown);
    }
};

TEST_F(OrderRowTest, TheFrontOrderStandsWholeOnScreenWhenTheBoardOpens) {
    enum class Run { Open, Restart, BackFromTheStreet };
    const struct {
        const char* name;
        Run run;
    } runs[] = {
        {"open", Run::Open},
        {"restart", Run::Restart},
        {"back from the street", Run::BackFromTheStreet},
    };
    // The saves as they were made, and two months on, in the summer season (its cell joins
    // the row).
    const engine::DateTime summer(2027, 7, 25, 10, 0, 0, engine::DateTimeKind::Utc);
    const struct {
        const char* save;
        std::optional<engine::DateTime> at;
    } players[] = {
        {"level4", {}}, {"level8", {}}, {"level10", {}}, {"level8", summer}, {"level10", summer},
    };
    for (const auto& player : players) {
        LoadSave(player.save);
        if (player.at) {
            savedClock = player.at;
        }
        for (const auto& run : runs) {
            SCOPED_TRACE(std::string(player.save) + (player.at ? " in the summer, " : ", ") +
                         run.name);
            Boot();
            ASSERT_TRUE(ReachBoard());
            CloseScreens();
            if (run.run == Run::BackFromTheStreet) {
                ASSERT_TRUE(Switch("//btnHome", "//btnPlay"));
                ASSERT_TRUE(Switch("//btnPlay", "//btnHome"));
            }
            EXPECT_TRUE(FrontOrderWhole(engine::StateReport::Collect()["orders"]));
        }
    }
}

} // namespace
} // namespace shell_test
