/*
 * Builds the board screen and connects its parts, then fills the grid from the saved record or
 * from the fixed start table. Init comes first: the data service it creates marks the screen as
 * built, and the controller works on that service. Afterwards the parts talk through callbacks set
 * here, so messages, item descriptions and power-mode switches pass through this object to the
 * floating message, bottom bar and banner. Hiding the screen saves the record, but not before the
 * screen has once been enabled with a loaded record.
 */
#include "game/board/InGameMain.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "game/board/BoardArt.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardLayers.h"
#include "game/board/BoardMagicArt.h"
#include "game/board/BoardManager.h"
#include "game/board/GeneratorArt.h"
#include "game/board/InGameMessage.h"
#include "game/board/InGamePowerMode.h"
#include "game/board/InventoryArt.h"
#include "game/board/InventoryManager.h"
#include "game/board/UIBubbleDiscard.h"
#include "game/board/UIGameBottom.h"
#include "game/board/UIInventory.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/SoundManager.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/ui/CameraAspectRatio.h"
#include "game/ui/InGameBubbleMessage.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

constexpr const char* kSource = "InGameMain";

using Cell = InGameMain::StartCell;
// A lock cell has a nonzero level, which LayOutNewBoard tests first, so its group, value and state
// are never read.
constexpr Cell L(int32_t level) {
    return {level, 0, 0, '-'};
}
// Leaves the lock level at 0, which is what marks the cell as holding an item.
constexpr Cell I(int32_t group, int32_t value, char state) {
    return {0, group, value, state};
}

// Rows 1 to 8 from the bottom, columns 0 to 6; row 0 is the expansion row.
constexpr std::array<std::array<Cell, 7>, 8> kStartRows{{
    {L(12), L(13), L(13), L(19), L(18), L(18), L(17)},
    {L(12), L(11), L(11), L(9), L(15), L(15), L(17)},
    {I(2, 2, 'B'), I(1, 3, 'B'), I(1, 1, 'B'), I(1, 1, 'B'), I(1, 2, 'B'), I(2, 1, 'B'),
     I(1, 2, 'B')},
    {I(1, 3, 'B'), I(1, 1, 'B'), I(200, 2, 'B'), I(200, 1, 'B'), I(200, 1, 'B'), I(1, 1, 'B'),
     I(1, 3, 'B')},
    {I(2, 2, 'B'), I(1, 2, 'B'), I(2, 1, '-'), I(1, 1, '-'), I(2, 1, '-'), I(1, 1, '-'),
     I(1, 3, 'B')},
    {I(1, 3, 'B'), I(2, 1, 'B'), I(1, 1, '-'), I(1, 3, 'F'), I(1, 2, '-'), I(1, 1, 'B'),
     I(2, 2, 'B')},
    {L(9), L(8), L(7), L(6), L(2), L(3), L(4)},
    {L(10), L(9), L(8), L(7), L(6), L(5), L(5)},
}};

// Has static storage, so StartLayout can return it by reference for a position outside the table.
constexpr Cell kEmpty{};

} // namespace

// Constructor and destructor are defined here because the header only forward-declares
// BoardManager, and its unique_ptr needs the complete type to delete it.
InGameMain::InGameMain() = default;
InGameMain::~InGameMain() = default;

// The table has no expansion row, so y is shifted down by one: StartLayout(3, 6) reads
// kStartRows[5][3], the frozen item of group 1, value 3. Row 0 and anything outside the grid give
// the empty cell.
const InGameMain::StartCell& InGameMain::StartLayout(int x, int y) {
    if (x < 0 || x >= 7 || y < 1 || y > 8) {
        return kEmpty;
    }
    return kStartRows[static_cast<size_t>(y - 1)][static_cast<size_t>(x)];
}

// A main camera that already exists is returned untouched; the size, colour and aspect component
// apply just to one created here.
engine::Camera& InGameMain::EnsureCamera() {
    if (auto* camera = engine::Camera::main()) {
        return *camera;
    }
    auto* go = engine::GameObject::Create("Main Camera");
    go->SetTag("MainCamera");
    go->transform().SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(kCameraSize);
    camera->backgroundColor = engine::Color::FromRgba8(0xF3, 0xE6, 0xCF);
    // A window wider than the phone's 9:16 shows the board with bars at its sides.
    go->AddComponent<CameraAspectRatio>();
    return *camera;
}

void InGameMain::Init() {
    // mgr_ doubles as the "already built" flag, so a second call does not build a second board.
    if (mgr_) {
        return;
    }
    auto& tables = GameTables::Get();
    mgr_ = std::make_unique<BoardManager>(tables.itemData, tables.rewardBoxItemData,
                                          tables.bubbleCostData, tables.limitedGoodsData,
                                          tables.eventItemSpawnRateData);
    mgr_->SetEventItems(&tables.eventItemData);
    mgr_->SetBoardData(&UserAPI::GetBoardData());

    InventoryManager::Instance().Init(tables.inventoryCostData);
    BoardArt::Register();
    GeneratorArt::Register();
    BoardMagicArt::Register();
    InventoryArt::Register();
    BoardLayers::Apply();
    EnsureCamera();
    auto* board = engine::GameObject::Create("Board", &transform());
    board->transform().SetPosition({0, kBoardY, 0});
    ctr_ = board->AddComponent<BoardController>();
    // The controller receives the service by reference, so mgr_ must have its tables and board
    // data set before this.
    ctr_->Init(*mgr_);
    msg_ = InGameMessage::Build(&transform());
    ctr_->bubbleMessage = InGameBubbleMessage::Build(&transform());
    ctr_->onMessage = [this](const std::string& stringId, engine::Vec3 at) {
        if (msg_) {
            msg_->ShowForBoard(stringId, at);
        }
    };
    powerMode_ = InGamePowerMode::Build(&transform());
    bottom_ = UIGameBottom::Build(&transform());
    // The bar reports the mode before the switch. With previous = false the banner gets true and
    // shows ON, while the message gets false and itself picks "power_mode_on"; inverting both or
    // neither would make them disagree.
    bottom_->onPowerModeSwitched = [this](bool previous) {
        if (powerMode_) {
            powerMode_->SetPowerMode(!previous);
        }
        if (msg_) {
            msg_->OnOffPowerMode(previous);
        }
    };
    auto* views = UIViews::Instance();
    // Without a views root the inventory hangs under this object instead, and the bubble discard
    // screen is not built.
    auto* inventory = UIInventory::Build(views ? &views->transform() : &transform());
    if (views != nullptr) {
        views->Add("inventory", inventory);
        UIBubbleDiscard::Build(*views);
    }
    inventory->GenerateInventory();
    // A null item means nothing is selected, and clears the bottom bar.
    ctr_->onDescribe = [this](BoardItemBehaviour* item) {
        if (!bottom_) {
            return;
        }
        if (item != nullptr) {
            bottom_->SetItemDesc(*item);
        } else {
            bottom_->DisposeAll();
        }
    };
    // Comes after the callbacks are set, so that whatever the controller reports while the cells
    // fill has a receiver.
    InitCells();
    // The board is silent apart from its effects.
    if (auto* sound = GameRun::FindCurrent<SoundManager>()) {
        sound->BgmController(false);
    }
}

void InGameMain::InitCells() {
    // An empty list of board items is what identifies a new player.
    if (!UserAPI::GetBoardData().onBoardItem.empty()) {
        ctr_->LoadData();
        return;
    }
    LayOutNewBoard();
}

// Starts at row 1, because row 0 has no entry in the table and is closed by LockAddedLine instead.
// An item the controller cannot create is logged and its cell skipped, so one bad table row does
// not stop the rest of the layout.
void InGameMain::LayOutNewBoard() {
    for (int y = 1; y < BoardController::BOARD_Y_LEN; ++y) {
        for (int x = 0; x < BoardController::BOARD_X_LEN; ++x) {
            const auto& start = StartLayout(x, y);
            if (start.lockLevel > 0) {
                ctr_->GetCell(x, y)->SetLock(true, true, start.lockLevel);
                continue;
            }
            auto* item = ctr_->GenerateItemOnCell(x, y, start.group, start.value, true);
            if (item == nullptr) {
                engine::Log::Error(kSource, "the start item {} is missing from the item table",
                                   ItemIdentity::Text(start.group, start.value));
                continue;
            }
            if (start.state == 'B') {
                item->SetBox(true);
            } else if (start.state == 'F') {
                item->SetFreezeItem(true);
            }
        }
    }
    ctr_->LockAddedLine();
    // Saved last, once the locks, boxes and frozen items are all in place.
    ctr_->SaveData(0, 0, true);
}

void InGameMain::OnEnable() {
    // Returning here also leaves shownOnce_ false, so OnDisable will not save a record that was
    // never loaded.
    if (!UserAPI::IsLoaded()) {
        return;
    }
    GameEvents::OnChangedGold().Raise(UserAPI::GetAssetData().Gold);
    shownOnce_ = true;
}

void InGameMain::OnDisable() {
    // Hiding the board screen is one of the save points.
    if (!shownOnce_ || !UserAPI::IsLoaded()) {
        return;
    }
    // A failed save is logged and goes no further, so hiding the screen still completes.
    try {
        UserAPI::SaveAllData(false);
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "saving as the board hides failed: {}", e.what());
    }
}

} // namespace game
