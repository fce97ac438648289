/*
 * Shows the last entry of the saved event box and throws it onto the board at a tap. A redraw
 * reads the box through RecordView, and AddItem or ShowEmpty puts the result on screen. A tap goes
 * to BoardController, and once the board takes the item it leaves the box through WalletLinks.
 * From then on throwing_ and the InputSwitch lock are held together, and whichever of SpawnWait
 * and OnDisable comes first gives both back.
 */
#include "game/orders/UIOrderListEventCell.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/task/Tasks.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/data/ContentsData.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/data/RecordView.h"
#include "game/data/StringUtil.h"
#include "game/data/WalletLinks.h"
#include "game/ui/InputSwitch.h"

namespace game {

namespace {

constexpr const char* kSource = "UIOrderListEventCell";

const std::vector<ContentsData::EventItem>& Box() {
    return RecordView::GetContentsData().EventItems;
}

// The icon lies in the UI's space and the board in the world's, so the rect's local origin goes to
// screen pixels and from there through the main camera, with the depth flattened to 0. Without a
// rect or a camera the plain position has to do.
engine::Vec3 WorldPosOf(engine::Transform& t) {
    auto* rt = t.rectTransform();
    auto* camera = engine::Camera::main();
    if (rt == nullptr || camera == nullptr) {
        return t.position();
    }
    engine::Vec2 screen = engine::RectTransformUtility::LocalPointToScreenPoint(*rt, {});
    auto world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
    return {world.x, world.y, 0};
}

} // namespace

UIOrderListEventCell* UIOrderListEventCell::Attach(engine::GameObject& cell, engine::Image* icon,
                                                   engine::Text* badge) {
    auto* self = cell.AddComponent<UIOrderListEventCell>();
    self->imgItem = icon;
    self->txtEventItemBadge = badge;
    auto* button = cell.AddComponent<engine::Button>();
    if (auto* image = cell.GetComponent<engine::Image>()) {
        button->SetTargetGraphic(image);
    }
    // The handlers hold a Ref and test it, so a tap or an event that comes after the component is
    // gone does nothing.
    engine::Ref<UIOrderListEventCell> ref(self);
    self->subscriptions_ += button->onClick.Subscribe([ref] {
        if (ref) {
            ref->OnClickEventItem();
        }
    });
    // Also while hidden: the first item shows the cell.
    self->subscriptions_ += GameEvents::OnAddedEventItem().Subscribe([ref] {
        if (ref) {
            ref->UpdateEventItemCell();
        }
    });
    return self;
}

void UIOrderListEventCell::OnDisable() {
    // Icons still in flight when the cell goes out of sight land nowhere.
    PreventUpdateEventItem = false;
    if (throwing_) {
        // The wait dies with the cell; the lock must not outlive it.
        throwing_ = false;
        InputSwitch::Release();
    }
}

void UIOrderListEventCell::UpdateEventItemCell() {
    if (!RecordView::IsLoaded()) {
        return;
    }
    // Asked before the box is read: the new item may already be counted there while its icon is
    // still on its way.
    if (PreventUpdateEventItem) {
        ShowEmpty();
        return;
    }
    const auto& box = Box();
    if (box.empty()) {
        shownGroup_ = shownValue_ = 0;
        gameObject().SetActive(false);
        return;
    }
    gameObject().SetActive(true);
    AddItem(box.back().group, box.back().value);
}

const BoardItemProperty* UIOrderListEventCell::ItemProp() const {
    if (shownGroup_ == 0) {
        return nullptr;
    }
    auto* board = BoardController::Current();
    return board != nullptr && board->IsInitialized()
               ? board->Mgr().GetItemProp(shownGroup_, shownValue_)
               : GameResLoader::FindItem(shownGroup_, shownValue_);
}

void UIOrderListEventCell::AddItem(int32_t group, int32_t value) {
    // A throw sets the shown identity to 0 / 0, so a next item of the same kind still counts as
    // changed and pops in. When just the count has grown, the picture keeps its scale.
    bool changed = group != shownGroup_ || value != shownValue_;
    shownGroup_ = group;
    shownValue_ = value;
    if (imgItem) {
        // Closed, as it lands; the reward boxes have pictures of their own table.
        auto sprite = GameResLoader::BoardItem(group, value);
        if (!sprite && changed) {
            engine::Log::Warn(kSource, "the boxed item {}_{} has no picture", group, value);
        }
        imgItem->gameObject().SetActive(true);
        imgItem->SetSprite(sprite);
        if (changed) {
            auto& t = imgItem->transform();
            // The running tween goes first, or two would drive the same scale.
            engine::Tweens::Kill(&t);
            t.SetLocalScale({0, 0, 1});
            engine::Tweens::Scale(t, 1.f, 0.4f).SetEase(engine::Ease::OutBack).SetTarget(t);
        }
    }
    if (txtEventItemBadge) {
        txtEventItemBadge->SetText(StringUtil::ToCurrencyUnit(static_cast<int64_t>(Box().size())));
    }
}

void UIOrderListEventCell::ShowEmpty() {
    // One entry means the box was empty until the item now in flight. With A shown and B flying
    // the size is 2, so A and its badge stay as they are.
    if (Box().size() != 1) {
        return;
    }
    if (txtEventItemBadge) {
        txtEventItemBadge->SetText("0");
    }
    if (imgItem) {
        imgItem->gameObject().SetActive(false);
    }
    gameObject().SetActive(true);
}

void UIOrderListEventCell::OnClickEventItem() {
    auto* board = BoardController::Current();
    if (throwing_ || shownGroup_ == 0 || board == nullptr || !board->IsInitialized() ||
        Box().empty()) {
        return;
    }
    // A copy, since PopEventItem below takes the entry out of the box while the error log after it
    // still reads the group and value.
    const auto top = Box().back();
    if (board->Mgr().GetItemProp(top.group, top.value) == nullptr) {
        // A broken box entry: said once a tap, and it stays in the box.
        engine::Log::Warn(kSource, "the boxed item {}_{} is not a board item", top.group,
                          top.value);
        return;
    }
    engine::Vec3 from = imgItem ? WorldPosOf(imgItem->transform()) : WorldPosOf(transform());
    GameSound::Vibrate(GameSound::VibeOptions::Pop);
    if (board->ThrowItem(top.group, top.value, 0, from) == nullptr) {
        // A full board: it says so, and the item stays in the box.
        return;
    }
    // Off the box at once: the board holds the item from this moment, so a save made while it
    // flies keeps it exactly once.
    auto* links = WalletLinks::TryGet();
    if (links == nullptr || links->eventBox() == nullptr || !links->eventBox()->PopEventItem()) {
        engine::Log::Error(kSource, "the thrown item {}_{} could not leave the box", top.group,
                           top.value);
    }
    InputSwitch::Lock();
    throwing_ = true;
    if (imgItem) {
        // Scaled away, not switched off: AddItem later grows it back from zero.
        imgItem->transform().SetLocalScale({0, 0, 1});
    }
    shownGroup_ = shownValue_ = 0;
    engine::StartTask(*this, SpawnWait(), engine::TaskEnd::OnDisable);
}

engine::Task<> UIOrderListEventCell::SpawnWait() {
    co_await engine::Tasks::Delay(kSpawnWait);
    GameSound::PlayEffect("spawn", 0.5f);
    // Flag and lock are given back before the redraw. If the box is now empty, UpdateEventItemCell
    // deactivates the cell and OnDisable runs; with throwing_ still set there, the lock would be
    // released twice.
    throwing_ = false;
    InputSwitch::Release();
    if (OnThrownItem) {
        OnThrownItem();
    }
    UpdateEventItemCell();
}

} // namespace game
