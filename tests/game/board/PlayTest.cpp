// A seeded play session from a fresh data directory: random taps on generators and items, drags
// between random cells, the back key, pause and resume and the device clock moved on, with the
// board's invariants checked after every input and the save record loaded back now and then.
// A player short of room sells or discards. QUILLORY_PLAY_INPUTS sets how many inputs run: the
// default keeps the suite quick, and the release build's ctest also runs a 20,000-input soak
// (PlayTest.Soak).

#include "BoardFixture.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <random>
#include <set>
#include <tuple>

#include "engine/time/ManualClock.h"
#include "engine/ui/EventSystem.h"
#include "game/board/BoardOriginItemBehaviour.h"

namespace board_test {
namespace {

constexpr int kDefaultInputs = 2000;
constexpr int kReloadEvery = 250;
// Every window of this many inputs must spawn and merge: a session that stalls for good (an
// empty wallet that never refills, a board that fills up) fails in the window where it stops.
constexpr int kActivityWindow = 1000;
constexpr int kWindowSpawns = kActivityWindow / 60;
constexpr int kWindowMerges = kActivityWindow / 100;

int Inputs() {
    if (const char* text = std::getenv("QUILLORY_PLAY_INPUTS")) {
        int n = std::atoi(text);
        if (n > 0) {
            return n;
        }
    }
    return kDefaultInputs;
}

struct PlayTest : BoardTest {
    std::mt19937_64 random{20261227};
    int spawned = 0;

    int Roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }
    // A start of the game with the wallet running, so energy recharges as the clock moves.
    void Play(bool restart) {
        if (restart) {
            Restart();
        } else {
            Start();
        }
        game::UserController::Instance()->InitUserController(
            game::GameTables::Get().levelUpExpData);
    }
    // Mostly the open rows of the new player's board, now and then any cell.
    std::pair<int, int> AnyCell() {
        int y = Roll(5) == 0 ? Roll(BoardController::BOARD_Y_LEN) : 3 + Roll(4);
        return {Roll(BoardController::BOARD_X_LEN), y};
    }

    // What the save record says stands on each cell must be what stands there.
    void ExpectRecordMatchesBoard(int input) {
        std::set<const BoardItemBehaviour*> seen;
        board().ForEachCell([&](BoardCellBehaviour& c) {
            auto* it = c.Item();
            auto record = Record(c.X(), c.Y());
            std::string where = "input " + std::to_string(input) + " cell " + c.gameObject().name();
            if (it == nullptr) {
                EXPECT_TRUE(!record.id || record.id->empty()) << where;
                return;
            }
            EXPECT_TRUE(seen.insert(it).second) << where << ": an item in two cells";
            EXPECT_EQ(it->WrappedCell.get(), &c) << where;
            EXPECT_NE(board().Mgr().GetItemProp(it->Group(), it->Value()), nullptr) << where;
            EXPECT_EQ(record.group, it->Group()) << where;
            EXPECT_EQ(record.value, it->Value()) << where;
            EXPECT_EQ(record.isBox, it->IsBox) << where;
            if (auto* gen = dynamic_cast<game::BoardOriginItemBehaviour*>(it)) {
                EXPECT_EQ(record.originId, gen->OriginId) << where;
                if (gen->Battery()) {
                    EXPECT_GE(gen->Battery()->Count(), 0) << where;
                }
            }
        });
    }
    void ExpectWalletSound(int input) {
        const auto& asset = UserAPI::GetAssetData();
        EXPECT_GE(asset.Energy, 0) << "input " << input;
        EXPECT_GE(asset.Gold, 0) << "input " << input;
        EXPECT_GE(asset.Dia, 0) << "input " << input;
        EXPECT_GE(asset.Star, 0) << "input " << input;
    }
    // Screens may hold input while they animate; once they settle it must be free again.
    void ExpectInputFree(int input) {
        bool free = driver->RunUntil([] { return engine::EventSystem::Get().inputEnabled(); }, 120);
        EXPECT_TRUE(free) << "input " << input << " left the input locked";
    }
    // The board as a restart would show it.
    nlohmann::ordered_json Board() const {
        auto report = board().Report();
        report.erase("selected");
        return report;
    }

    int FreeCells() const {
        int free = 0;
        board().ForEachCell([&](BoardCellBehaviour& c) { free += !c.Item() && !c.IsLock ? 1 : 0; });
        return free;
    }
    // Two cells holding equal items, one of them picked at random.
    std::optional<std::tuple<int, int, int, int>> EqualPair() {
        std::vector<std::tuple<int, int, int, int>> pairs;
        board().ForEachCell([&](BoardCellBehaviour& a) {
            board().ForEachCell([&](BoardCellBehaviour& b) {
                auto *i = a.Item(), *j = b.Item();
                if (i && j && i != j && i->IsDraggable() && i->Group() == j->Group() &&
                    i->Value() == j->Value()) {
                    pairs.emplace_back(a.X(), a.Y(), b.X(), b.Y());
                }
            });
        });
        if (pairs.empty()) {
            return std::nullopt;
        }
        return pairs[static_cast<size_t>(Roll(static_cast<int>(pairs.size())))];
    }

    void PlayOne(int input) {
        auto [x, y] = AnyCell();
        int kind = Roll(100);
        if (kind < 35) {
            // The generators on the board, a tap or two (the second one spawns).
            std::vector<std::pair<int, int>> generators;
            board().ForEachCell([&](BoardCellBehaviour& c) {
                if (c.Item() && c.Item()->IsOrigin()) {
                    generators.emplace_back(c.X(), c.Y());
                }
            });
            if (!generators.empty()) {
                std::tie(x, y) =
                    generators[static_cast<size_t>(Roll(static_cast<int>(generators.size())))];
            }
            int before = static_cast<int>(board().GetBoardItems().size());
            driver->Tap(Name(x, y));
            driver->Frames(2);
            driver->Tap(Name(x, y));
            spawned += static_cast<int>(board().GetBoardItems().size()) > before ? 1 : 0;
        } else if (kind < 55) {
            driver->Tap(Name(x, y));
            // A player short of room sells or discards what they picked.
            if (FreeCells() < 3 || Roll(8) == 0) {
                driver->Frames(2);
                for (const char* button : {"//btnSell", "//btnDiscard"}) {
                    if (driver->IsActive(button)) {
                        driver->Tap(button);
                        break;
                    }
                }
            }
        } else if (kind < 85) {
            auto [tx, ty] = AnyCell();
            // Like a player, mostly drag an item onto its equal when the board has a pair.
            if (Roll(3) > 0) {
                if (auto pair = EqualPair()) {
                    std::tie(x, y, tx, ty) = *pair;
                }
            }
            driver->Drag(Name(x, y), Name(tx, ty), 1 + Roll(4));
        } else if (kind < 89) {
            driver->Back();
        } else if (kind < 93) {
            driver->Pause();
            driver->Frames(1);
            driver->Resume();
        } else if (kind < 97) {
            driver->DeviceClock().AdvanceSeconds(60 + Roll(3 * 3600));
        } else {
            driver->Frames(30 + Roll(60));
        }
        driver->Frames(3);
        ExpectRecordMatchesBoard(input);
        ExpectWalletSound(input);
        ExpectInputFree(input);
    }
};

TEST_F(PlayTest, ThousandsOfRandomInputsKeepTheBoardWholeAndItsRecordTrue) {
    Play(false);
    // Room and generators to play with on the new player's open rows.
    for (int x = 0; x < 7; ++x) {
        Clear(x, 5);
        Clear(x, 6);
    }
    Put(2, 5, 200, 3);
    Put(4, 5, 700, 4);
    Put(3, 6, 20201, 1);
    const int inputs = Inputs();
    int windowSpawns = 0;
    int64_t windowMerges = 0;
    for (int input = 1; input <= inputs && !HasFailure(); ++input) {
        PlayOne(input);
        if (input % kActivityWindow == 0) {
            int64_t merges = UserAPI::GetLogData("Quilly_merge", 0);
            EXPECT_GE(spawned - windowSpawns, kWindowSpawns)
                << "inputs " << input - kActivityWindow + 1 << " to " << input << " spawned";
            EXPECT_GE(merges - windowMerges, kWindowMerges)
                << "inputs " << input - kActivityWindow + 1 << " to " << input << " merged";
            windowSpawns = spawned;
            windowMerges = merges;
        }
        if (input % kReloadEvery == 0) {
            driver->Frames(40);
            auto before = Board();
            Play(true);
            EXPECT_EQ(Board(), before) << "the record loaded back after input " << input;
        }
    }
    // The session played the game, not just the menus.
    EXPECT_GT(spawned, inputs / 60);
    EXPECT_GT(UserAPI::GetLogData("Quilly_merge", 0), inputs / 100);
    std::printf("%d inputs: %d spawns, %lld merges, %d energy left\n", inputs, spawned,
                static_cast<long long>(UserAPI::GetLogData("Quilly_merge", 0)),
                UserAPI::GetAssetData().Energy);
}

} // namespace
} // namespace board_test
