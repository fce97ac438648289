/*
 * Shows one order as a cell: a copy of the order fills the item and reward slots, the board and
 * inventory decide which items are ticked and whether the complete button shows, and a tap
 * delivers. SetOrder starts this cycle and subscribes to the board's events, each of which leads
 * back through UpdateUI. OnClickComplete takes the items and passes them to FlyIn; the last
 * landing starts LoadNextOrder, which shrinks the cell and notifies its owner. From the accepted
 * tap until the next SetOrder, isOrderComplete_ stops recounts and a second delivery.
 */
#include "game/orders/UIOrderListCell.h"

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "game/data/GameEvents.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/RecordView.h"
#include "game/data/tables/GameTables.h"
#include "game/orders/CharacterManager.h"
#include "game/orders/OrderArt.h"
#include "game/ui/GenerateCellsFromData.h"
#include "game/ui/InputSwitch.h"
#include "game/ui/UICellTemplate.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIScrollViewButtonEvent.h"

namespace game {

namespace {

constexpr const char* kSource = "UIOrderListCell";

// The flight of one delivered item: along a curve bending below the straight line, faster the
// farther it goes, swelling after take-off and shrinking back over the last tenth.
void Throw(engine::Transform& t, engine::Vec3 start, engine::Vec3 end,
           std::function<void()> onArrive) {
    // The flight is planar: depth would otherwise count in the distance, and so in the speed and
    // the swelling.
    start.z = end.z = 0;
    float distance = (end - start).Length();
    // The direction below divides by the distance, so a flight shorter than 0.01 points ends here.
    // onArrive then runs inside this call, before Throw returns.
    if (distance * distance < 0.0001f) {
        t.SetPosition(end);
        onArrive();
        return;
    }
    std::uniform_real_distribution<float> bend(0.3f, 0.45f);
    float h = bend(engine::Engine::Current().random());
    engine::Vec3 mid = (start + end) * 0.5f;
    engine::Vec3 dir = (end - start) * (1.f / distance);
    // The direction turned a quarter counterclockwise, so a flight to the right gets a sideways
    // push upwards; the next two lines then pull the control point below the start whatever the
    // push was. From (0,0) to (500,0) with h = 0.4 the control point is first (250,100), then y =
    // min(100, 0) - 100 = -100.
    engine::Vec3 left{-dir.y, dir.x, 0};
    engine::Vec3 control = mid + left * (distance * 0.5f * h);
    control.y = std::min(control.y, start.y) - 0.2f * distance;
    // Points per second: the game's 7, 9 and 12 world units at 128 points a unit.
    float unitsAway = distance / 128.f;
    // 200 points are about 1.6 units, flown at 896 points a second in 0.22 s; 600 points are about
    // 4.7 units, flown at 1536 in 0.39 s. The time comes from the straight distance, not from the
    // longer curve.
    float speed = (unitsAway < 2 ? 7.f : unitsAway < 4 ? 9.f : 12.f) * 128.f;
    t.SetPosition(start);
    t.SetLocalScale({1, 1, 1});
    engine::Tweens::Kill(&t);
    engine::Transform* tp = &t;
    float planar = distance * distance;
    engine::Tweens::Path(t, {control, end}, distance / speed)
        .SetEase(engine::Ease::InCubic)
        .SetTarget(t)
        .OnUpdate([tp, end, planar] {
            engine::Vec3 at = tp->position();
            at.z = 0;
            // Progress compares squared distances to the end: with half the way left, p is already
            // 1 - 0.25 = 0.75. The clamp covers a curve that first leads away from the end. The
            // scale climbs from 1 to 2.5 up to p = 0.1 and falls back from p = 0.9, so p = 0.05
            // and p = 0.95 both give 1.75.
            float left2 = (end - at).Length() * (end - at).Length();
            float p = std::clamp(1.f - left2 / planar, 0.f, 1.f);
            float scale = p < 0.1f   ? 1.f + 1.5f * (p / 0.1f)
                          : p > 0.9f ? 2.5f - 1.5f * std::min(1.f, (p - 0.9f) * 10)
                                     : 2.5f;
            tp->SetLocalScale({scale, scale, 1});
        })
        .OnComplete(std::move(onArrive));
}

} // namespace

// Three or more items need the wide cell; a cell without an order counts as narrow.
float UIOrderListCell::InnerWidth() const {
    return order_ && order_->Items.size() >= 3 ? kWideWidth : kNarrowWidth;
}

// The button's body is the first child of btnComplete. The holder is switched on and off while the
// body is scaled for the pop-in, so a caller needs both and must expect null here.
engine::GameObject* UIOrderListCell::CompleteBtn() const {
    if (!btnComplete || btnComplete->transform().childCount() == 0) {
        return nullptr;
    }
    return &btnComplete->transform().GetChild(0)->gameObject();
}

// Gives the cell a new order, or with null empties and hides it. The order is copied, so the
// Success marks set here belong to this cell and the caller's order stays as it was.
void UIOrderListCell::SetOrder(const Order* orderConfig) {
    subscriptions_.Clear();
    if (!orderConfig) {
        order_.reset();
        gameObject().SetActive(false);
        return;
    }
    order_ = *orderConfig;
    for (auto& item : order_->Items) {
        item.Success = false;
    }
    // A reused cell may still carry the flag from its last delivery; UpdateItemStatus and
    // UpdateCompleteBtn would then refuse to work for the new order.
    isOrderComplete_ = false;
    gameObject().SetActive(true);

    if (portrait_) {
        portrait_->SetSprite(GameResLoader::Character(order_->Prop.characterId));
    }
    // The customer is met: the collection book's people page keeps them.
    if (auto* tables = GameRun::FindCurrent<GameTables>()) {
        CharacterManager(tables->characterData).AddCustomer(order_->Prop.characterId);
    }
    // The figure rests at 0.8, not at full size; WowAction returns it to the same value.
    if (bonixCh) {
        auto& t = bonixCh->transform();
        engine::Tweens::Kill(&t);
        t.SetLocalScale({0, 0, 1});
        engine::Tweens::Scale(t, 0.8f, 0.4f).SetDelay(0.5f).SetEase(engine::Ease::OutBack);
    }

    // Slots are reused in order; missing ones are cloned, surplus ones hidden.
    if (rootItem) {
        auto slots = GenerateCellsFromData(0, 0).Generate<Order::OrderItem, UIOrderListCellItem>(
            order_->Items, *rootItem,
            [](const Order::OrderItem& item, UIOrderListCellItem& slot) { slot.SetItem(item); });
        // Slot i shows item i of the order. UpdateItemStatus and FlyIn rely on this shared index.
        items_.assign(slots.begin(), slots.end());
    }
    if (rootReward) {
        auto slots =
            GenerateCellsFromData(0, 0)
                .Generate<OrderProperty::OrderRewardItem, UIOrderListCellReward>(
                    order_->Prop.RewardItems, *rootReward,
                    [](const OrderProperty::OrderRewardItem& r, UIOrderListCellReward& slot) {
                        // A reward with a group is an item for the board, named by group and
                        // value; group 0 means a plain reward named by its type.
                        if (r.Group != 0) {
                            slot.SetBoardItem(r.Group, r.Value, r.Qty);
                        } else {
                            slot.SetRewardItem(r.RewardType, r.Qty);
                        }
                    });
        rewards_.assign(slots.begin(), slots.end());
    }

    float width = InnerWidth();
    auto* rect = transform().rectTransform();
    // The cell's content stretches with the rect, while a layout group reads the preferred width,
    // so both have to change together.
    rect->SetSizeDelta({width, kHeight});
    if (auto* element = gameObject().GetComponent<engine::LayoutElement>()) {
        element->SetPreferredWidth(width);
    }
    // Hidden before UpdateUI runs, because the button pops in when it goes from hidden to shown; a
    // reused cell would otherwise keep its old button without the effect.
    if (btnComplete) {
        btnComplete->SetActive(false);
    }
    RegisterEvents();
    UpdateUI();
}

// Clears first, so a second call does not double the handlers. They hold a Ref instead of the bare
// pointer and do nothing once the cell is gone.
void UIOrderListCell::RegisterEvents() {
    subscriptions_.Clear();
    engine::Ref<UIOrderListCell> self(this);
    auto refresh = [self] {
        if (self) {
            self->UpdateUI();
        }
    };
    subscriptions_ += GameEvents::OnNewOrderAppear().Subscribe([refresh](int32_t) { refresh(); });
    subscriptions_ += GameEvents::OnGenerateBoardItem().Subscribe(
        [refresh](const BoardItemProperty&) { refresh(); });
    subscriptions_ += GameEvents::OnRemovedBoardItem().Subscribe(refresh);
    subscriptions_ +=
        GameEvents::OnChangedInventory().Subscribe([refresh](int32_t, int32_t) { refresh(); });
    // This event names one item, so a cell that does not ask for it skips the recount.
    subscriptions_ +=
        GameEvents::OnBubbleOrderReCheck().Subscribe([self](const BoardItemProperty& prop) {
            if (!self || !self->order_) {
                return;
            }
            const auto& items = self->order_->Items;
            if (std::any_of(items.begin(), items.end(), [&](const Order::OrderItem& i) {
                    return i.Group == prop.group && i.Value == prop.value;
                })) {
                self->UpdateUI();
            }
        });
}

// The item marks are renewed before the order is asked whether it can be cleared.
// OnCompletePossible runs on every refresh while that holds, not just on the change, so its
// handler must stand being called repeatedly.
void UIOrderListCell::UpdateUI() {
    UpdateItemStatus();
    UpdateCompleteBtn();
    if (order_ && order_->IsClearPossible() && OnCompletePossible) {
        OnCompletePossible(*this);
    }
    GameEvents::OnOrderCellUpdate().Raise();
}

// Marks each slot as covered or not from one shared count per item. If two slots ask for the same
// item and the board and inventory hold one, the first slot takes it (1 to 0) and the second stays
// open. Without a board every count is 0. After a delivery the marks stay as they were.
void UIOrderListCell::UpdateItemStatus() {
    if (!order_ || isOrderComplete_) {
        return;
    }
    try {
        // The board is asked once per distinct item; equal items then share what it has, the
        // first slots first.
        std::map<std::pair<int32_t, int32_t>, int32_t> available;
        for (const auto& item : order_->Items) {
            auto key = std::make_pair(item.Group, item.Value);
            if (!available.contains(key)) {
                available[key] = services_.board
                                     ? services_.board->CountOnBoard(key.first, key.second) +
                                           services_.board->CountInInventory(key.first, key.second)
                                     : 0;
            }
        }
        for (size_t i = 0; i < order_->Items.size(); ++i) {
            auto& item = order_->Items[i];
            int32_t& left = available[{item.Group, item.Value}];
            item.Success = left > 0;
            if (left > 0) {
                --left;
            }
            if (i < items_.size() && items_[i]) {
                items_[i]->SetStatus(item.Success);
            }
        }
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "{}", e.what());
    }
}

// The hold is optional: with no DeliveryHold registered, or one without a function, deliveries go
// ahead.
bool UIOrderListCell::DeliveryHeld() {
    auto* hold = GameRun::FindCurrent<DeliveryHold>();
    return hold != nullptr && hold->held && hold->held();
}

void UIOrderListCell::UpdateCompleteBtn() {
    if (!btnComplete) {
        return;
    }
    if (!order_ || isOrderComplete_ || !order_->IsClearPossible() || DeliveryHeld()) {
        btnComplete->SetActive(false);
        return;
    }
    // The pop-in belongs to the change from hidden to shown; refreshes come with every board event
    // and would otherwise keep restarting it. The body is set to zero before the holder is
    // switched on, so it does not flash at full size.
    if (!btnComplete->activeSelf()) {
        if (auto* body = CompleteBtn()) {
            auto& t = body->transform();
            engine::Tweens::Kill(&t);
            t.SetLocalScale({0, 0, 1});
            engine::Tweens::Scale(t, 1.f, 0.3f).SetDelay(0.1f).SetEase(engine::Ease::OutBack);
        }
        btnComplete->SetActive(true);
    }
}

// Delivers the order. Every check that can turn the tap down comes before the input lock, so an
// early return leaves nothing locked and nothing taken.
void UIOrderListCell::OnClickComplete() {
    if (!order_ || isOrderComplete_ || !services_.board || UIScrollViewButtonEvent::scrolling() ||
        DeliveryHeld()) {
        return;
    }
    if (auto* body = CompleteBtn()) {
        auto s = body->transform().localScale();
        if (s.x < 1 || s.y < 1) {
            return; // still popping in
        }
    }
    // A delivery takes every asked-for item or none: when one has gone meanwhile, the cell
    // shows what is missing and nothing is taken or paid.
    std::map<std::pair<int32_t, int32_t>, int32_t> needed;
    // Equal items are added up, since checking slot by slot would count one board item twice: an
    // order for A, A and B needs two of A, and a single A in stock stops the delivery.
    for (const auto& item : order_->Items) {
        ++needed[{item.Group, item.Value}];
    }
    for (const auto& [key, count] : needed) {
        if (services_.board->CountOnBoard(key.first, key.second) +
                services_.board->CountInInventory(key.first, key.second) <
            count) {
            UpdateUI();
            return;
        }
    }

    // From here the lock stays until LoadNextOrder, which releases it itself or leaves that to the
    // OnFinishOrderComplete handler.
    InputSwitch::Lock();
    if (OnStartOrderComplete) {
        OnStartOrderComplete();
    }
    WowAction();
    GameEvents::SelectItem().Raise();
    // Set, and the events dropped, before the first item is taken: the board changes of the
    // delivery itself would otherwise recount the cell and show its items as missing.
    isOrderComplete_ = true;
    if (btnComplete) {
        btnComplete->SetActive(false);
    }
    UnRegisterEvents();

    std::vector<std::pair<size_t, IOrderBoard::Taken>> taken;
    // The loop and deliverOrder work on a copy, so they do not depend on order_ staying unchanged
    // while outside code runs.
    Order delivered = *order_;
    try {
        for (size_t i = 0; i < delivered.Items.size(); ++i) {
            const auto& item = delivered.Items[i];
            // The slot index travels with each taken item, because a Take that yields nothing
            // leaves a gap and the position in the list would no longer name the slot.
            if (auto copy = services_.board->Take(item.Group, item.Value)) {
                taken.emplace_back(i, std::move(*copy));
            }
        }
        if (services_.deliverOrder) {
            services_.deliverOrder(delivered);
        }
        GameSound::PlayEffect("orderComplete", 0.5f);
        services_.board->CheckOrderItems();
    } catch (const std::exception& e) {
        engine::Log::Error(kSource, "[UIOrderListCell] OnClickComplete failed: {}", e.what());
    }
    // Stands outside the try: after a logged failure the sequence still has to run on to
    // LoadNextOrder, where the input lock is dealt with. Items taken before the failure still fly.
    FlyIn(taken);
}

// Sends a picture of each taken item from its place on the board to its slot, and goes on once the
// last has landed. The landings share one counter on the heap, as they outlive this call.
void UIOrderListCell::FlyIn(const std::vector<std::pair<size_t, IOrderBoard::Taken>>& taken) {
    auto* layer = services_.flyLayer.get();
    auto left = std::make_shared<size_t>(0);
    engine::Ref<UIOrderListCell> self(this);
    auto arrived = [self, left] {
        if (*left > 0 && --*left == 0 && self) {
            self->ResetItems();
            self->LoadNextOrder();
        }
    };
    std::vector<std::pair<engine::GameObject*, engine::Vec3>> flights;
    for (const auto& [index, copy] : taken) {
        // The item has already been taken; without a layer or a slot it just has no picture to
        // fly.
        if (!layer || index >= items_.size() || !items_[index]) {
            continue;
        }
        auto* flyer =
            UIFactory::Rect("flyItem", &layer->transform(),
                            {UIOrderListCellItem::kSize * 0.8f, UIOrderListCellItem::kSize * 0.8f});
        auto* image = flyer->AddComponent<engine::Image>();
        image->SetSprite(copy.sprite);
        image->SetPreserveAspect(true);
        image->SetRaycastTarget(false);
        flights.emplace_back(flyer, items_[index]->transform().position());
        flyer->transform().SetPosition(copy.from);
    }
    // No landing will come to continue the sequence, so it continues here at once.
    if (flights.empty()) {
        ResetItems();
        LoadNextOrder();
        return;
    }
    *left = flights.size();
    // The counter holds the full number before the first Throw, since a flight of no length lands
    // inside the call. Counting up in this loop would let such a flight bring the counter to zero
    // and end the delivery early.
    for (auto& [flyer, end] : flights) {
        engine::Ref<engine::GameObject> ref(flyer);
        engine::Vec3 start = flyer->transform().position();
        // The landing is reported even if the flyer has been destroyed meanwhile; otherwise the
        // counter would not reach zero.
        Throw(flyer->transform(), start, end, [ref, arrived] {
            if (ref) {
                engine::GameObject::Destroy(ref.get());
            }
            arrived();
        });
    }
}

// Ends a delivery: the cell shrinks first, and its owner is told afterwards, so the cell is not
// reused while still visible. The cell may vanish during the half second, hence the check.
void UIOrderListCell::LoadNextOrder() {
    engine::Ref<UIOrderListCell> self(this);
    RemoveEffect([self] {
        if (!self) {
            return;
        }
        if (self->OnFinishOrderComplete) {
            // With a long row the delivered cell stays where it was until it is pooled.
            bool longRow = RecordView::GetOrderData().activeOrders.size() > 4;
            self->OnFinishOrderComplete(longRow ? nullptr : self.get());
        } else {
            // With a handler set, unlocking the input is the handler's duty; without one nobody
            // else would do it.
            InputSwitch::Release();
        }
        if (self->onDestroy) {
            self->onDestroy(self.get());
        }
    });
}

// Grows the content to full size from whatever scale it has, which is 0 after RemoveEffect.
// Without content to animate, onComplete runs at once, so callers can rely on it either way.
void UIOrderListCell::InsertEffect(bool delay, std::function<void()> onComplete) {
    if (!root_) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    auto& t = root_->transform();
    engine::Tweens::Kill(&t);
    engine::Tweens::Scale(t, 1.f, 0.4f)
        .SetDelay(delay ? 0.3f : 0.f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) {
                onComplete();
            }
        });
}

void UIOrderListCell::RemoveEffect(std::function<void()> onComplete) {
    if (!root_) {
        if (onComplete) {
            onComplete();
        }
        return;
    }
    auto& t = root_->transform();
    engine::Tweens::Kill(&t);
    // Runs on real time, so a slowed or halted game clock does not hold up the end of a delivery
    // while input is locked.
    engine::Tweens::Scale(t, 0.f, 0.5f)
        .SetUpdate(engine::TimeKind::Real)
        .OnComplete([onComplete = std::move(onComplete)] {
            if (onComplete) {
                onComplete();
            }
        });
}

void UIOrderListCell::WowAction() {
    if (bonixCh) {
        auto& t = bonixCh->transform();
        engine::Tweens::Kill(&t);
        // The tap may come while the pop-in still runs; the punch swings around the scale it
        // finds, so the resting size is restored first.
        t.SetLocalScale({0.8f, 0.8f, 1});
        engine::Tweens::PunchScale(t, {0.15f, 0.15f, 0}, 0.5f).SetTarget(t);
    }
}

void UIOrderListCell::ResetItems() {
    for (auto& item : items_) {
        if (item) {
            item->DisposeItem();
        }
    }
}

// Events and order go first, so the handler receives a cell that no longer reacts or holds an
// order. The handler is moved out before the call, which keeps it from running again through this
// path. LoadNextOrder calls the same handler after a delivery, so it can hear of one cell more
// than once.
void UIOrderListCell::OnDestroy() {
    subscriptions_.Clear();
    order_.reset();
    if (onDestroy) {
        auto notify = std::move(onDestroy);
        notify(this);
    }
}

// Builds an empty cell with its complete button hidden; SetOrder has to follow before it shows
// anything useful.
UIOrderListCell* UIOrderListCell::Build(engine::Transform* parent) {
    // Layout (narrow cell, 230 x 112): the customer at the left, the
    // asked-for items to its right, the rewards along the bottom and the complete button over
    // the lower right corner.
    constexpr engine::Vec2 kPortrait{64, 64};
    constexpr engine::Vec2 kButton{96, 38};

    auto* go = UIFactory::Rect("order", parent, {kNarrowWidth, kHeight});
    auto* element = go->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(kNarrowWidth);
    element->SetPreferredHeight(kHeight);
    auto* cell = go->AddComponent<UIOrderListCell>();
    // Leaves a builder with the cell, so that another of its kind can be made under any parent.
    UICellTemplate::Mark(*go, [](engine::Transform* p) { return &Build(p)->gameObject(); });

    auto* root = UIFactory::Fill("root", &go->transform());
    // Everything visible hangs under this child. The pop-in and the shrinking scale it alone, and
    // the cell's own rect keeps its size in the row.
    cell->root_ = root;
    UIFactory::Panel(UIFactory::Fill("bg", &root->transform(), {2, 2}, {-2, -2}),
                     engine::Color::FromRgba8(255, 250, 240), OrderArt::kPanel);

    auto* figure = UIFactory::Rect("bonixCh", &root->transform(), kPortrait, {40, -40}, {0, 1});
    UIFactory::Panel(figure, engine::Color::FromRgba8(226, 236, 246), OrderArt::kPanel);
    auto* face = UIFactory::Fill("imgCustomer", &figure->transform(), {3, 3}, {-3, -3});
    cell->portrait_ = face->AddComponent<engine::Image>();
    cell->portrait_->SetPreserveAspect(true);
    cell->bonixCh = figure;

    // The left inset of 78 keeps clear of the customer and the lower one of 48 of the rewards. A
    // narrow cell leaves the items 230 - 78 - 7 = 145 points in width and 112 - 48 - 7 = 57 in
    // height.
    auto* panel = UIFactory::Fill("panel", &root->transform(), {78, 48}, {-7, -7});
    auto* items = UIFactory::Fill("rootItem", &panel->transform());
    auto* itemRow = items->AddComponent<engine::HorizontalLayoutGroup>();
    itemRow->SetSpacing(5);
    itemRow->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    itemRow->SetChildControlWidth(false);
    itemRow->SetChildControlHeight(false);
    itemRow->SetChildForceExpandWidth(false);
    itemRow->SetChildForceExpandHeight(false);
    cell->rootItem = items;
    // One hidden slot is left in the row for SetOrder to reuse and clone; the rewards row below
    // gets one too.
    UIOrderListCellItem::Build(&items->transform())->gameObject().SetActive(false);

    auto* rewards = UIFactory::Rect("rootReward", &root->transform(), {0, 28}, {0, 22}, {0, 0});
    auto& rewardsRect = *rewards->transform().rectTransform();
    // With anchors at both sides the width becomes a difference from the parent's, so -16 gives
    // 214 points in a narrow cell and grows with a wide one. The size has to be set again after
    // the anchors.
    rewardsRect.SetAnchors({0, 0}, {1, 0});
    rewardsRect.SetSizeDelta({-16, 28});
    auto* rewardRow = rewards->AddComponent<engine::HorizontalLayoutGroup>();
    rewardRow->SetSpacing(2);
    rewardRow->SetChildAlignment(engine::TextAnchor::MiddleLeft);
    rewardRow->SetChildControlWidth(false);
    rewardRow->SetChildControlHeight(false);
    rewardRow->SetChildForceExpandWidth(false);
    rewardRow->SetChildForceExpandHeight(false);
    cell->rootReward = rewards;
    UIOrderListCellReward::Build(&rewards->transform())->gameObject().SetActive(false);

    // Anchored to the lower right corner, so it keeps its place there when the cell turns wide.
    // The button must stay the first child of this holder, where CompleteBtn looks for it.
    auto* btnRoot = UIFactory::Rect("btnComplete", &root->transform(), kButton, {-54, 24}, {1, 0});
    auto* button = UIFactory::Button("CompleteBtn", &btnRoot->transform(), kButton, {},
                                     "order_btn_complete", engine::Color::FromRgba8(104, 176, 110));
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
        image->SetSprite(engine::Resources::Load(OrderArt::kPanel));
    }
    if (auto* label = button->transform().Find("txtLabel")) {
        if (auto* text = label->gameObject().GetComponent<engine::Text>()) {
            text->SetFontSize(19);
            text->SetColor(engine::Color::White());
        }
    }
    button->gameObject().AddComponent<UIScrollViewButtonEvent>();
    engine::Ref<UIOrderListCell> self(cell);
    // Kept apart from subscriptions_, which is cleared with each order; the tap has to work for
    // every order the cell shows.
    cell->click_ = button->onClick.Subscribe([self] {
        if (self) {
            self->OnClickComplete();
        }
    });
    btnRoot->SetActive(false);
    cell->btnComplete = btnRoot;

    cell->txtOrderId =
        UIFactory::Label("txtOrderId", &root->transform(), {120, 24}, {0, -12}, "", 18);
    cell->txtOrderId->gameObject().SetActive(false);
    return cell;
}

} // namespace game
