/*
 * Runs the re-order button, from the daily allowance to the paid confirmation. Enabling the cell
 * loads the saved count and starts two loops, one for the day check and one for the portrait. A
 * tap goes to OpenMessageModal, which checks the count, the drag and the diamonds and hands the
 * popup an action before opening it. Confirming runs that action, which ends in Confirm: it takes
 * the diamonds first and lowers the count after. The price is derived from the count, so that
 * order matters.
 */
#include "game/orders/ReOrderCell.h"

#include <algorithm>
#include <random>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutElement.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/RecordView.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/data/tables/GameTables.h"
#include "game/orders/OrderArt.h"
#include "game/orders/OrderController.h"
#include "game/orders/UIOrderListCell.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
constexpr const char* kSource = "ReOrderCell";
} // namespace

// Saves even when the value stays the same, because InitReOrder can set the count in memory
// without storing it. The display and the listeners follow a real change only: a call with 7 while
// the count is 5 clamps to 5, saves and stops there.
void ReOrderCell::SetCurrentCount(int32_t value) {
    value = std::clamp(value, 0, MaxCount);
    const bool changed = value != currentCount_;
    currentCount_ = value;
    OrderController::SaveReOrderCount(value);
    if (!changed) {
        return;
    }
    UpdateDisplay();
    CheckActivationStatus();
}

void ReOrderCell::UpdateDisplay() {
    if (leftCount) {
        leftCount->SetText("(" + std::to_string(currentCount_) + "/" + std::to_string(MaxCount) +
                           ")");
    }
    // The needProfit label hangs under the button, not under this price panel, so hiding the panel
    // and its gem at five left still shows the word for free.
    if (profit) {
        profit->SetActive(currentCount_ < MaxCount);
    }
    if (needProfit) {
        needProfit->SetText(currentCount_ >= MaxCount ? StringTables::Current().Get("btn_free")
                                                      : std::to_string(NeedProfit()));
    }
}

void ReOrderCell::CheckActivationStatus() {
    const auto& report = currentCount_ < 1 ? OnInactivate : OnActivate;
    if (report) {
        report();
    }
}

void ReOrderCell::InitReOrder() {
    bool first = false;
    lifeCycle_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, kDayCycleId,
                                                 [&first] { first = true; });
    if (desc) {
        desc->SetText(StringTables::Current().Get("reorder_button"));
    }
    // A count saved outside 0..5 (an older or edited record) is kept to the range.
    const auto saved = OrderController::SavedReOrderCount(MaxCount);
    // Clamped in 64 bits before the narrowing cast: a stored 4294967298 gives 5, while narrowing
    // it first would give 2.
    currentCount_ = static_cast<int32_t>(std::clamp<int64_t>(saved, 0, MaxCount));
    // A first day starts with all five; the log keeps the count from the first re-order on.
    if (first) {
        currentCount_ = MaxCount;
    }
    // Catches a day that ended while the cell was disabled. The display is refreshed afterwards in
    // any case, since the count above was assigned without SetCurrentCount.
    NextDay();
    UpdateDisplay();
}

bool ReOrderCell::NextDay() {
    if (!lifeCycle_ || !lifeCycle_->CheckExpired()) {
        return false;
    }
    lifeCycle_->RefreshEndDate();
    // From a lower count this raises OnActivate before OnDayChange; at five already, just
    // OnDayChange is raised.
    SetCurrentCount(MaxCount);
    if (OnDayChange) {
        OnDayChange();
    }
    return true;
}

void ReOrderCell::CheckDayChange() {
    if (NextDay()) {
        UpdateDisplay();
    }
}

// The popup stores the returned function and may outlast the cell, hence the Ref that is tested
// when the function runs. With nothing left the function is empty, and the popup's confirm button
// then merely closes it.
std::function<void()> ReOrderCell::UseReOrder() {
    if (currentCount_ < 1) {
        return {};
    }
    engine::Ref<ReOrderCell> self(this);
    return [self] {
        if (self) {
            self->Confirm();
        }
    };
}

void ReOrderCell::Confirm() {
    if (currentCount_ < 1) {
        return;
    }
    auto* wallet = UserController::Instance();
    // Read before the count drops: with 4 left the price is 100 - 80 = 20, and after the drop to 3
    // it would be 40. At 5 it is 0 and the wallet is not touched.
    const int32_t price = NeedProfit();
    // The price is taken first; a wallet that cannot pay any more refuses and nothing moves.
    if (price > 0 && (wallet == nullptr || !wallet->AddDia(-price))) {
        engine::Log::Warn(kSource, "the re-order could not take {} diamonds", price);
        return;
    }
    SetCurrentCount(currentCount_ - 1);
    UpdateDisplay();
    GameSound::PlayEffect("spawn", 0.5f);
    // Raised last, so a listener already finds the lower count saved; after the last re-order,
    // OnInactivate has come before it.
    if (OnReOrder) {
        OnReOrder();
    }
}

void ReOrderCell::OpenMessageModal() {
    if (currentCount_ < 1 || (isDragging_ && isDragging_())) {
        return;
    }
    if (currentCount_ < MaxCount && RecordView::GetAssetData().Dia < NeedProfit()) {
        auto* links = WalletLinks::TryGet();
        if (links && links->offers()) {
            links->offers()->OpenLowResource(ItemType::Dia);
        } else {
            engine::Log::Info(kSource, "not enough diamonds for a re-order");
        }
        return;
    }
    // Repeated on each tap that gets this far, because the popup gives its action away when it is
    // confirmed. Without a new one, the next confirmation would close the popup and do nothing.
    MessageSetup();
    if (!messagePopup) {
        engine::Log::Warn(kSource, "no re-order confirmation to open");
        return;
    }
    auto& strings = StringTables::Current();
    if (messagePopup->txtPrice) {
        messagePopup->txtPrice->SetText(currentCount_ >= MaxCount ? strings.Get("btn_free")
                                                                  : std::to_string(NeedProfit()));
    }
    messagePopup->Open();
}

void ReOrderCell::MessageSetup() {
    auto* views = UIViews::Instance();
    messagePopup = views ? views->Get<ReorderMessage>(ReorderMessage::kName) : nullptr;
    if (messagePopup) {
        messagePopup->OnReorderAction(UseReOrder());
    }
}

void ReOrderCell::OnEnable() {
    MessageSetup();
    InitReOrder();
    StartTask(*this, ChangePortrait(), engine::TaskEnd::OnDisable);
    StartTask(*this, CheckDayChangeEvery(), engine::TaskEnd::OnDisable);
}

// Without the day period NextDay returns false, so no day change is handled until InitReOrder
// builds the period again.
void ReOrderCell::OnDisable() {
    lifeCycle_.reset();
}

engine::Task<> ReOrderCell::CheckDayChangeEvery() {
    while (true) {
        auto wait = engine::Tasks::Delay(CHECK_INTERVAL);
        co_await wait;
        CheckDayChange();
    }
}

engine::Task<> ReOrderCell::ChangePortrait() {
    std::vector<int32_t> ids;
    if (auto* tables = GameRun::FindCurrent<GameTables>()) {
        for (const auto& row : tables->characterData.properties) {
            ids.push_back(row.id);
        }
    }
    if (ids.empty()) {
        co_return;
    }
    while (gameObject().activeInHierarchy()) {
        if (ch) {
            // Both bounds are inclusive, so 8 ids draw 0 to 7. The early return for an empty list
            // keeps size() - 1 from wrapping around.
            std::uniform_int_distribution<size_t> pick(0, ids.size() - 1);
            ch->SetSprite(GameResLoader::Character(ids[pick(engine::Engine::Current().random())]));
        }
        auto wait = engine::Tasks::Delay(kPortraitSeconds);
        co_await wait;
    }
}

ReOrderCell* ReOrderCell::Build(engine::Transform* parent, std::function<bool()> isDragging) {
    // Layout (112 x the order cells' height): a customer portrait at the top, the caption and
    // the count left under it, the price (or "free") along the bottom.
    constexpr float kHeight = UIOrderListCell::kHeight;
    auto* go = UIFactory::Rect("reOrderCell", parent, {kWidth, kHeight});
    // Inactive before the component is added, so OnEnable waits until the caller activates the
    // finished cell, with its labels and isDragging_ in place.
    go->SetActive(false);
    auto* element = go->AddComponent<engine::LayoutElement>();
    element->SetPreferredWidth(kWidth);
    element->SetPreferredHeight(kHeight);
    auto* cell = go->AddComponent<ReOrderCell>();
    cell->isDragging_ = std::move(isDragging);

    auto* button = UIFactory::Button("btnReOrder", &go->transform(), {kWidth - 4, kHeight - 4}, {},
                                     "", engine::Color::FromRgba8(236, 228, 250));
    if (auto* image = button->gameObject().GetComponent<engine::Image>()) {
        image->SetSprite(engine::Resources::Load(OrderArt::kPanel));
    }
    auto* face = UIFactory::Rect("ch", &button->transform(), {44, 44}, {0, 28});
    cell->ch = face->AddComponent<engine::Image>();
    cell->ch->SetPreserveAspect(true);
    cell->desc = UIFactory::Label("desc", &button->transform(), {kWidth - 8, 22}, {0, -4}, "", 17);
    cell->leftCount =
        UIFactory::Label("leftCount", &button->transform(), {kWidth - 8, 20}, {0, -24}, "", 16);
    auto* price = UIFactory::Rect("profit", &button->transform(), {kWidth - 16, 24}, {0, -44});
    UIFactory::Panel(price, engine::Color::FromRgba8(204, 226, 250), OrderArt::kPanel);
    auto* gem = UIFactory::Rect("imgDia", &price->transform(), {20, 20}, {-26, 0});
    gem->AddComponent<engine::Image>()->SetSprite(GameResLoader::Item(ItemType::Dia, ""));
    cell->profit = price;
    cell->needProfit =
        UIFactory::Label("needProfit", &button->transform(), {kWidth - 16, 24}, {6, -44}, "", 17);
    if (auto* label = button->transform().Find("txtLabel")) {
        label->gameObject().SetActive(false);
    }
    cell->click_ = UIFactory::OnClick(button, cell, &ReOrderCell::OpenMessageModal);
    return cell;
}

} // namespace game
