/*
 * Puts a purchase button on one board cell and shows it only above a set player level and while
 * the product is not bought. Build creates it hidden; SetPos then schedules the placement, which
 * also decides whether it shows, and starts listening for level-ups that decide it again. A tap
 * opens the purchase screen, and the purchase itself is not handled here.
 */
#include "game/board/InGameBoardExpand.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/task/Tasks.h"
#include "game/board/BoardArt.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardLayers.h"
#include "game/data/GameEvents.h"
#include "game/data/RecordView.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"

namespace game {

namespace {

constexpr const char* kSource = "InGameBoardExpand";
// Above the row's cells, below a dragged item.
constexpr int kOrder = 3;
// Nearer the camera than the cell it stands on, so a tap finds the button first.
constexpr float kRise = 0.6f;

} // namespace

int32_t InGameBoardExpand::level() const {
    return BoardController::PlayerLevel();
}

bool InGameBoardExpand::Bought() {
    // Before the record is loaded this answers false, so the level alone then decides whether the
    // button shows.
    return RecordView::IsLoaded() &&
           RecordView::GetPurchase().PurchaseCountOf(BoardController::kExpandProduct) > 0;
}

void InGameBoardExpand::SetPos() {
    engine::StartTask(*this, PlaceNextFrame());
    // SetPos may run again to place the button anew; the flag keeps the level-up subscription to a
    // single one.
    if (!listening_) {
        listening_ = true;
        levelUp_ = GameEvents::OnUserLevelUp().Subscribe([this](int32_t reached) {
            // Uses the level the event carries. The comparison is strict, so reaching exactly
            // kShowAboveLevel still leaves the button hidden.
            gameObject().SetActive(reached > kShowAboveLevel && !Bought());
        });
    }
}

engine::Task<> InGameBoardExpand::PlaceNextFrame() {
    co_await engine::Tasks::NextFrame();
    Place();
}

void InGameBoardExpand::Place() {
    // Without a board or that cell the button keeps its current state, which after Build is
    // hidden.
    auto* cell = board ? board->GetCell(kCellX, kCellY) : nullptr;
    if (cell == nullptr) {
        return;
    }
    // A sibling of the cells: the cell's place and size in the same frame.
    auto& t = transform();
    const auto& c = cell->transform();
    // The world position is not kept, because the local position and scale are overwritten from
    // the cell's just below.
    t.SetParent(c.parent(), false);
    engine::Vec3 at = c.localPosition();
    // A smaller z is nearer the camera: a cell at z 0 puts the button at -0.6.
    t.SetLocalPosition({at.x, at.y, at.z - kRise});
    engine::Vec3 scale = c.localScale();
    t.SetLocalScale({scale.x * kScale, scale.y * kScale, 1});
    gameObject().SetActive(level() > kShowAboveLevel && !Bought());
}

void InGameBoardExpand::OnClickBtn() {
    auto* views = UIViews::Instance();
    if (views == nullptr) {
        return;
    }
    if (auto* screen = views->Find(kPurchaseScreen)) {
        screen->Open();
    } else {
        engine::Log::Warn(kSource, "no {} screen to open", kPurchaseScreen);
    }
}

InGameBoardExpand* InGameBoardExpand::Build(BoardController& board) {
    auto* go = engine::GameObject::Create(kName, &board.transform());
    go->SetLayer(BoardLayers::kLockBadge);
    auto* sprite =
        go->AddComponent<engine::SpriteRenderer>(engine::Resources::Load(BoardArt::kExpand));
    sprite->SetSize({1, 1});
    sprite->SetSortingOrder(kOrder);
    // The button's painted part: the pill in the middle of its square.
    go->AddComponent<engine::BoxCollider2D>(engine::Vec2{0.92f, 0.6f});
    auto* button = go->AddComponent<InGameBoardExpand>();
    button->board = &board;
    // Stays hidden until Place has put it on its cell or a level-up shows it.
    go->SetActive(false);
    return button;
}

} // namespace game
