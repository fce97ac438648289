/*
 * Runs a row of reward cells that are claimed in order, some free and some bought. Each cell's
 * state is a log value, and claiming one readies the next. GetReward is the entry point: it
 * initialises the row, then pays a free cell at once or turns to the IEventStore, and a successful
 * claim ends in ProvideReward, which records it, saves and raises onRewardClaimed.
 * InitializeParade and the purchase count check in GetReward recover purchases whose claim was not
 * recorded.
 */
#include "game/events/SeasonEventParadeBody.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/json/EnumNames.h"
#include "game/data/GameItemProvider.h"
#include "game/data/GameSound.h"
#include "game/data/UserAPI.h"
#include "game/events/IEventStore.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "SeasonEventParadeBody";
} // namespace

SeasonEventParadeBody::SeasonEventParadeBody(const SeasonEventParadeSO& paradeSO)
    : paradeSO_(paradeSO) {}

std::string SeasonEventParadeBody::Key(int32_t cell) const {
    return fmt::format("{}_{}", paradeSO_.SeasonEventParadeSaveKey, cell);
}

ESeasonEventParadeClaimedType SeasonEventParadeBody::CellState(int32_t cell) const {
    return static_cast<ESeasonEventParadeClaimedType>(UserAPI::GetLogData(Key(cell), 0));
}

void SeasonEventParadeBody::SetState(int32_t cell, ESeasonEventParadeClaimedType state) {
    UserAPI::UpdateLogData(Key(cell), static_cast<int64_t>(state));
}

void SeasonEventParadeBody::InitializeParade() {
    if (initialized_) {
        return;
    }
    initialized_ = true;
    // The first cell has no earlier cell to ready it, so it is readied here unless already
    // claimed.
    if (CellCount() > 0 && CellState(0) != ESeasonEventParadeClaimedType::Claimed) {
        SetState(0, ESeasonEventParadeClaimedType::Ready);
    }
    // A purchase paid and granted while its cell was not marked (the game closed on the way)
    // counts as claimed, and readies the next cell.
    auto* store = IEventStore::Current();
    // Going upward lets one pass recover several cells: when cell 2 is claimed here and cell 3
    // becomes ready, cell 3 is checked next. Without a store the loop does not run.
    for (int32_t cell = 0; store && cell < CellCount(); ++cell) {
        const auto& row = Row(cell);
        if (CellState(cell) == ESeasonEventParadeClaimedType::Ready &&
            row.cellType == ESeasonEventParadeCellType::Purchase &&
            store->PurchaseCount(row.packageName) > 0) {
            Log::Info(kLog, "parade cell {} was bought before; claimed", cell);
            SetState(cell, ESeasonEventParadeClaimedType::Claimed);
            // ProvideReward is passed over, so this recovery raises no onRewardClaimed.
            HandleRewardClaim(cell);
        }
    }
}

void SeasonEventParadeBody::ResetData() {
    // Keeps the next GetReward from running the purchase recovery over the fresh states.
    initialized_ = true;
    for (int32_t cell = 0; cell < CellCount(); ++cell) {
        SetState(cell, ESeasonEventParadeClaimedType::Lock);
    }
    if (CellCount() > 0) {
        SetState(0, ESeasonEventParadeClaimedType::Ready);
    }
}

int32_t SeasonEventParadeBody::ReadyCell() const {
    for (int32_t cell = 0; cell < CellCount(); ++cell) {
        if (CellState(cell) == ESeasonEventParadeClaimedType::Ready) {
            return cell;
        }
    }
    return -1;
}

bool SeasonEventParadeBody::GetReward(int32_t cell, Done done) {
    InitializeParade();
    // Only one purchase can be pending; until the store answers, claims of free cells are refused
    // too.
    if (cell < 0 || cell >= CellCount() || buying_ ||
        CellState(cell) != ESeasonEventParadeClaimedType::Ready) {
        return false;
    }
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    const auto& row = Row(cell);
    if (row.cellType == ESeasonEventParadeCellType::Free) {
        ProvideReward(cell, false);
        if (done) {
            done(true);
        }
        return true;
    }
    auto* store = IEventStore::Current();
    if (!store) {
        Log::Error(kLog, "no store: parade cell {} cannot be bought", cell);
        // Here `done` hears false besides the false return, while the refusal at the top returns
        // false without calling it.
        if (done) {
            done(false);
        }
        return false;
    }
    // A product this edition already counts was paid and granted (its answer came too late
    // for this cell): the cell is claimed without a second purchase.
    if (store->PurchaseCount(row.packageName) > 0) {
        ProvideReward(cell, true);
        if (done) {
            done(true);
        }
        return true;
    }
    // Set before Buy, so that an answer given during the call can clear it; set afterwards, it
    // would stay on and block later claims.
    buying_ = true;
    // The command grants the product's items itself; the cell only records its claim.
    store->Buy(row.packageName, [this, cell, done = std::move(done)](bool success) {
        buying_ = false;
        // The state is read again because ResetData may have run meanwhile: cell 3 would then be
        // locked and is left alone, though `done` still hears success.
        if (success && CellState(cell) == ESeasonEventParadeClaimedType::Ready) {
            ProvideReward(cell, true);
        }
        if (done) {
            done(success);
        }
    });
    return true;
}

void SeasonEventParadeBody::ProvideReward(int32_t cell, bool isPurchase) {
    // Paying a bought cell's row here would grant its items a second time.
    if (!isPurchase) {
        GameItemProvider::ProvideRows(
            Row(cell).paradeItemInfos,
            [](const auto& info) {
                return GameItemProvider::Reward{info.type, info.quantity, info.itemName};
            },
            {},
            [cell](size_t, const GameItemProvider::Reward& reward) {
                Log::Error(kLog, "parade cell {}: {} x{} {} was not granted", cell,
                           static_cast<int>(reward.type), reward.qty, reward.value);
            });
    }
    SetState(cell, ESeasonEventParadeClaimedType::Claimed);
    HandleRewardClaim(cell);
    // The claim and what it paid reach the disk together.
    UserAPI::SaveAllData(false);
    // Raised last, so listeners find this cell claimed and a locked next cell already readied.
    onRewardClaimed.Raise(cell);
}

void SeasonEventParadeBody::HandleRewardClaim(int32_t cell) {
    int32_t next = cell + 1;
    // Only a locked cell changes, so a next cell that is already claimed is not opened again. The
    // last cell has no next one.
    if (next < CellCount() && CellState(next) == ESeasonEventParadeClaimedType::Lock) {
        SetState(next, ESeasonEventParadeClaimedType::Ready);
    }
}

nlohmann::ordered_json SeasonEventParadeBody::Report() const {
    nlohmann::ordered_json report;
    int32_t next = ReadyCell();
    report["nextCell"] = next;
    // ReadyCell gives -1 when no cell is ready; this is tested first because Row needs a real
    // index.
    report["nextType"] = next < 0                                                     ? ""
                         : Row(next).cellType == ESeasonEventParadeCellType::Purchase ? "purchase"
                                                                                      : "free";
    nlohmann::ordered_json cells = nlohmann::ordered_json::array();
    for (int32_t cell = 0; cell < CellCount(); ++cell) {
        cells.push_back(engine::EnumToString(CellState(cell)));
    }
    report["cells"] = std::move(cells);
    return report;
}

} // namespace game
