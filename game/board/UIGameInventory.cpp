/*
 * Stores board items dropped on the icon and later throws chosen ones back onto the board.
 * HandleDrop turns away what may not be stored and passes the rest to AddItem, which writes the
 * item's state to InventoryManager before it empties the cell. The way back runs through returns_:
 * AddReturnItem queues an item's id with its booked cell, and ReturnItems or CancelReturnItems
 * drains the queue. A queued item stays in the inventory until it has landed, so cancelling has
 * only its ReadyToReturn flag and the cell's booking to undo.
 */
#include "game/board/UIGameInventory.h"

#include <string>

#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/json/StateReport.h"
#include "engine/render/Camera.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/board/BoardCellBehaviour.h"
#include "game/board/BoardController.h"
#include "game/board/BoardItemBehaviour.h"
#include "game/board/BoardManager.h"
#include "game/board/BoardOriginItemBehaviour.h"
#include "game/board/InventoryManager.h"
#include "game/board/PowerMode.h"
#include "game/data/BoardLinks.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/TimeProvider.h"

namespace game {

namespace {

constexpr const char* kSource = "UIGameInventory";

void PlayPop(const char* clip) {
    GameSound::PlayEffect(clip, 0.5f);
    GameSound::Vibrate(GameSound::VibeOptions::Pop);
}

} // namespace

UIGameInventory* UIGameInventory::Current() {
    return GameRun::Registered<UIGameInventory>();
}

void UIGameInventory::Awake() {
    GameRun::Replace(this);
    // What the inventory holds, for the test driver's dump.
    report_ = engine::StateReport::Add("inventory", [] {
        auto& inventory = InventoryManager::Instance();
        nlohmann::ordered_json items = nlohmann::ordered_json::array();
        for (const auto& item : inventory.Items()) {
            items.push_back(ItemIdentity::Text(item.Group, item.Value));
        }
        return nlohmann::ordered_json{{"capacity", inventory.Capacity()},
                                      {"adsCount", inventory.ADCount()},
                                      {"items", items},
                                      {"powerMode", PowerMode::IsOn()}};
    });
}

void UIGameInventory::OnDestroy() {
    report_.Reset();
    GameRun::Unregister(this);
}

BoardController* UIGameInventory::Board() const {
    return BoardController::Current();
}

engine::Vec3 UIGameInventory::IconWorldPos() const {
    auto* rt = transform().rectTransform();
    auto* camera = engine::Camera::main();
    if (rt == nullptr || camera == nullptr) {
        return transform().position();
    }
    // The icon lives in canvas space and the board in world space, so its pivot goes through
    // screen coordinates. The result's z is set to 0, whatever depth the camera conversion gives.
    engine::Vec2 screen = engine::RectTransformUtility::LocalPointToScreenPoint(*rt, {});
    auto world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y, 0};
}

bool UIGameInventory::IsPointerOver() const {
    auto* rt = transform().rectTransform();
    return rt != nullptr && gameObject().activeInHierarchy() &&
           engine::RectTransformUtility::RectangleContainsScreenPoint(
               *rt, engine::Input::Get().mousePosition());
}

UIGameInventory::LockState UIGameInventory::IsLockProcessingItem(const BoardItemBehaviour& item) {
    if (!item.IsOrigin()) {
        return LockState::Storable;
    }
    if (item.LockItem) {
        // Of the locked generators, only the one whose unlock is running now is turned away; one
        // that is still waiting for its unlock may be stored.
        auto* origin = dynamic_cast<const BoardOriginItemBehaviour*>(&item);
        return origin != nullptr && BoardOriginItemBehaviour::UnlockProcessingItem() == origin
                   ? LockState::Unlocking
                   : LockState::Storable;
    }
    // An open generator with an unlockDuration of 0 never had a timed unlock and is storable; from
    // 1 up it was opened by the timer and is refused.
    return item.Prop().unlockDuration >= 1 ? LockState::AlreadyUnlocked : LockState::Storable;
}

bool UIGameInventory::HandleDrop(BoardItemBehaviour& item) {
    if (!IsPointerOver() || item.WrappedCell == nullptr) {
        return false;
    }
    // The bag keeps no bubble: a bubble stored would come back popped for free.
    if (item.IsBubble()) {
        if (auto* board = Board()) {
            board->ShowMessage("ShowBubbleItem", item.transform().position());
        }
        GameSound::PlayEffect("full", 0.5f);
        return false;
    }
    auto state = IsLockProcessingItem(item);
    if (state != LockState::Storable) {
        if (auto* board = Board()) {
            board->ShowMessage(state == LockState::Unlocking ? "inven_unlocking_guide"
                                                             : "inven_unlocked_guide",
                               item.transform().position());
        }
        GameSound::PlayEffect("full", 0.5f);
        return false;
    }
    // The drop counts as done even when the bag is full, because AddItem has then already pinned
    // the item back on its cell.
    AddItem(item);
    return true;
}

bool UIGameInventory::AddItem(BoardItemBehaviour& item) {
    BoardCellBehaviour* cell = item.WrappedCell.get();
    if (cell == nullptr) {
        return false;
    }
    // These defaults are what an ordinary item is stored with. A generator overwrites id and lock,
    // and its elapsed time only when its prop is not a `destroy` one and its battery has an
    // updater; a magic pot keeps just its id.
    int64_t elapsed = 0;
    int64_t originId = 0;
    bool lock = false;
    if (item.IsOrigin()) {
        originId = item.OriginId;
        lock = item.LockItem;
        auto* origin = dynamic_cast<BoardOriginItemBehaviour*>(&item);
        auto* battery = origin ? origin->Battery() : nullptr;
        if (!item.Prop().destroy && battery != nullptr && battery->Updater() != nullptr) {
            elapsed = battery->Updater()->GetElapsedTimeFromStart().Ticks();
        }
    } else if (item.IsMagicPot()) {
        originId = item.OriginId;
    }
    auto& inventory = InventoryManager::Instance();
    const auto* stored =
        inventory.AddItem(item.Group(), item.Value(), originId, lock, elapsed, item.PassType());
    PlayPop("spawn");
    if (stored == nullptr) {
        if (auto* board = Board()) {
            board->ShowMessage("game_msg_inventory_full", item.transform().position());
        }
        PlayPop("full");
        // Nothing has been taken from the cell yet, so a full bag only needs the dragged item put
        // back in place.
        cell->PinItem(&item, false, {});
        return false;
    }
    // The record is in the list before the item leaves the board, so the generator's battery
    // keys stay: they belong to a stored generator now.
    cell->RemoveItem();
    if (auto* board = Board(); board && board->onDescribe) {
        board->onDescribe(nullptr);
    }
    Pulse();
    return true;
}

void UIGameInventory::Pulse() {
    auto& t = transform();
    // Stores in quick succession would otherwise start from a half-grown icon, so the running
    // pulse is stopped and the scale set back to 1 first.
    engine::Tweens::Kill(&t);
    t.SetLocalScale({1, 1, 1});
    auto seq = engine::Tweens::Sequence();
    seq.Append(engine::Tweens::Scale(t, 1.15f, 0.15f));
    seq.Append(engine::Tweens::Scale(t, 1.f, 0.1f));
}

void UIGameInventory::AddReturnItem(const InventoryItem& item, BoardCellBehaviour& cell) {
    // Only the id is kept, and the record is looked up again on return, since the inventory's list
    // may change in between. The cell is held by a Ref that can turn null.
    returns_.emplace_back(item.uId, &cell);
}

void UIGameInventory::ReturnItems() {
    auto& inventory = InventoryManager::Instance();
    auto* board = Board();
    // The queue is taken over whole before the walk, so a call made from inside the loop cannot
    // change the list being walked. Items go out in the order they were chosen.
    auto queue = std::move(returns_);
    returns_.clear();
    for (auto& [uId, cellRef] : queue) {
        const InventoryItem* found = inventory.FindById(uId);
        if (found == nullptr) {
            continue;
        }
        // A copy, because `found` points to the inventory's record, which is removed at the end of
        // this pass while the fields are needed until then.
        InventoryItem stored = *found;
        BoardCellBehaviour* cell = cellRef.get();
        if (cell != nullptr) {
            cell->Booking = false;
        }
        BoardCellBehaviour* landed = nullptr;
        if (board != nullptr && cell != nullptr) {
            InventoryManager::ResumeBattery(stored,
                                            board->Mgr().GetItemProp(stored.Group, stored.Value));
            landed =
                board->ThrowItem(stored.Group, stored.Value, stored.OriginId, IconWorldPos(), cell);
        }
        // With no board, no cell or a failed throw the item stays stored; clearing the flag makes
        // it show up on the inventory screen again.
        if (landed == nullptr || landed->Item() == nullptr) {
            inventory.SetReadyToReturn(uId, false);
            continue;
        }
        auto* item = landed->Item();
        if (auto* origin = dynamic_cast<BoardOriginItemBehaviour*>(item)) {
            origin->SetLockItem(stored.LockItem);
        }
        // The event pass mark comes back only if the same pass is still active now; an item stored
        // under a pass that has since ended returns as a plain one.
        if (stored.ActivateType != EventPassType::None) {
            auto* links = IBoardLinks::Current();
            EventPassType active = EventPassType::None;
            if (links != nullptr && links->TryGetActiveEventPass(active, TimeProvider::Now()) &&
                active == stored.ActivateType) {
                item->SetEventPass(true, false);
            }
        }
        // Saved after the lock and the pass mark are set, so the cell's record includes both. The
        // stored record goes last: until the board has the item saved, the inventory still holds
        // it.
        board->SaveData(landed->X(), landed->Y(), false);
        inventory.RemoveItem(uId);
    }
}

void UIGameInventory::CancelReturnItems() {
    if (returns_.empty()) {
        return;
    }
    auto& inventory = InventoryManager::Instance();
    // The reverse of choosing an item: the flag is cleared so that the item shows again, and the
    // cell is freed if it still exists.
    for (auto& [uId, cell] : returns_) {
        inventory.SetReadyToReturn(uId, false);
        if (cell) {
            cell->Booking = false;
        }
    }
    engine::Log::Info(kSource, "{} chosen item(s) stay stored", returns_.size());
    returns_.clear();
}

void UIGameInventory::OnApplicationPause(bool paused) {
    if (paused) {
        CancelReturnItems();
    }
}

void UIGameInventory::OnApplicationQuit() {
    CancelReturnItems();
}

} // namespace game
