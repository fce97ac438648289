/*
 * Runs a reward ladder on top of the weekly offer: the static builders describe its cells,
 * SeasonEventParadeBody keeps their states and pays them out, and this class draws them and passes
 * taps on. The inherited CanPurchase calls the UpdateDLC here, which resets the ladder when a new
 * period begins. Init loads the body's state before BuildCells makes one view per cell; after that
 * Refresh and ScrollSort bring the views in line with the body. body_ is used without a test, so
 * it must be set before any of these run.
 */
#include "game/shop/UIWeeklyPackageParade.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/data/TimeProvider.h"
#include "game/events/IEventStore.h"
#include "game/events/SeasonEventParadeBody.h"
#include "game/shop/IAPController.h"
#include "game/shop/ShopPanels.h"
#include "game/shop/UIWeeklyPackagePopupCell.h"
#include "game/ui/UIFactory.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "UIWeeklyPackageParade";
constexpr float kListWidth = 560;
// The height of the visible window. ScrollSort works out its scroll limit from it, so it has to
// match the size given to the list in Build.
constexpr float kListHeight = 640;

SeasonEventParadeItemInfo Item(ItemType type, int32_t qty, std::string name = {}) {
    return {type, std::move(name), qty};
}

SeasonEventParadeProperty Free(std::vector<SeasonEventParadeItemInfo> items) {
    SeasonEventParadeProperty row;
    row.paradeItemInfos = std::move(items);
    return row;
}

// A bought cell shows what its product grants.
SeasonEventParadeProperty Bought(const std::string& sku) {
    // The items are copied when the ladder is built, so the catalogue should be there by then. A
    // product it lacks still gets its cell, only with no items, which keeps the order of the
    // ladder.
    SeasonEventParadeProperty row;
    row.cellType = ESeasonEventParadeCellType::Purchase;
    row.packageName = sku;
    if (const auto* product = IAPController::Instance().GetIAP(sku)) {
        for (const auto& item : product->provideItems) {
            row.paradeItemInfos.push_back(Item(item.type, item.qty, item.value.value_or("")));
        }
    } else {
        Log::Error(kLog, "parade product {} is not in the catalogue", sku);
    }
    return row;
}

SeasonEventParadeSO Ladder(const std::string& saveKey, const std::string& skuPrefix,
                           ItemType freeType) {
    SeasonEventParadeSO ladder;
    ladder.dimType = EParadePurchasedDimType::Disable;
    ladder.SeasonEventParadeSaveKey = saveKey;
    const char* tiers[] = {"1_1100", "2_2900", "3_3300", "4_5900", "5_8900"};
    const int32_t freeQty[] = {20, 30, 40, 60, 80};
    const char* freeItems[] = {"401_3", "601_3", "1001_1", "401_4", "601_4"};
    // The three arrays run in parallel, and each tier adds a free cell and then a bought one, so
    // five tiers give ten cells with the free ones at even indices. For i = 2 cell 4 gives 40 of
    // freeType and one 1001_1, and cell 5 sells the prefix followed by 3_3300.
    for (size_t i = 0; i < std::size(tiers); ++i) {
        ladder.properties.push_back(
            Free({Item(freeType, freeQty[i]), Item(ItemType::BoardItem, 1, freeItems[i])}));
        ladder.properties.push_back(Bought(skuPrefix + tiers[i]));
    }
    return ladder;
}
} // namespace

// Defined here and not in the header, where SeasonEventParadeBody is only declared: the unique_ptr
// needs the full type to delete it.
UIWeeklyPackageParade::UIWeeklyPackageParade() = default;
UIWeeklyPackageParade::~UIWeeklyPackageParade() = default;

void UIWeeklyPackageParade::UpdateDLC() {
    const auto now = TimeProvider::Now();
    if (!IsOfferDay(now)) {
        return;
    }
    // The period covers tomorrow too whenever tomorrow is an offer day.
    if (!RollPeriod(IsOfferDay(now.AddDays(1)), sku + PopupKey)) {
        return;
    }
    body_->ResetData();
    // The bought cells' products count per period: a count left from the last period would
    // read as already paid and hand the cell over for nothing.
    for (int32_t cell = 0; cell < body_->CellCount(); ++cell) {
        const auto& row = body_->Row(cell);
        if (row.cellType == ESeasonEventParadeCellType::Purchase) {
            IAPController::Instance().ResetPurchaseCount(row.packageName);
        }
    }
    // Does nothing while no cells are built, so a period may begin before Init.
    Refresh();
}

void UIWeeklyPackageParade::Init() {
    // An exception from the body or the cells is logged and goes no further, so one bad ladder
    // does not stop the caller.
    try {
        body_->InitializeParade();
        BuildCells();
        ScrollSort();
    } catch (const std::exception& e) {
        Log::Error(kLog, "{}: the ladder could not be built: {}", sku, e.what());
    }
}

void UIWeeklyPackageParade::OnWillOpen() {
    Refresh();
    ScrollSort();
}

void UIWeeklyPackageParade::BuildCells() {
    // The cells are built once; a second pass would double both the views and the subscriptions.
    if (!list_ || !cells_.empty()) {
        return;
    }
    auto* store = IEventStore::Current();
    engine::Ref<UIWeeklyPackageParade> self(this);
    const float step = kCellHeight + kCellSpacing;
    const int32_t count = body_->CellCount();
    // One step is 120 + 12 = 132, so ten cells need 1320. A short ladder still fills the window's
    // 640.
    list_->transform().rectTransform()->SetSizeDelta(
        {kListWidth, std::max(kListHeight, step * static_cast<float>(count))});
    for (int32_t i = 0; i < count; ++i) {
        const auto& row = body_->Row(i);
        const bool purchase = row.cellType == ESeasonEventParadeCellType::Purchase;
        // Positions are those of the cell's centre, measured down from the top of the content:
        // cell 0 lies at -60, cell 2 at -60 - 264 = -324.
        auto* cell = UIFactory::Rect(
            fmt::format("cell_{}", i), &list_->transform(), {kListWidth, kCellHeight},
            {0, -kCellHeight / 2 - step * static_cast<float>(i)}, {0.5f, 1});
        UIFactory::Panel(cell, purchase ? engine::Color::FromRgba8(255, 232, 200)
                                        : engine::Color::FromRgba8(255, 255, 255));
        for (size_t k = 0; k < row.paradeItemInfos.size(); ++k) {
            const auto& info = row.paradeItemInfos[k];
            // Items are 96 wide and 104 apart, starting at -210. The third ends at 46 and the
            // button begins at 95, so a fourth, reaching from 54 to 150, would run under the
            // button.
            auto* item = UIWeeklyPackagePopupCell::Build(&cell->transform(),
                                                         {-210 + 104 * static_cast<float>(k), 0});
            item->SetCell(info.type, info.itemName, info.quantity, false);
        }
        auto* button = UIFactory::Button("btnClaim", &cell->transform(), {170, 70}, {180, 0},
                                         purchase ? "" : "btn_receive",
                                         purchase ? engine::Color::FromRgba8(240, 170, 90)
                                                  : engine::Color::FromRgba8(120, 190, 120));
        if (purchase && store) {
            if (auto* label = ShopPanels::LabelOf(button)) {
                label->SetText(store->PriceText(row.packageName));
            }
        }
        // The handler holds a Ref and tests it, as the view may be gone when the event comes. It
        // keeps the index, which is the same in the ladder and in cells_.
        subs_ += button->onClick.Subscribe([self, i] {
            if (self) {
                self->OnClickCell(i);
            }
        });
        auto* lock = UIFactory::Rect("lockIcon", &cell->transform(), {40, 40}, {250, 36});
        UIFactory::Panel(lock, engine::Color::FromRgba8(130, 120, 140))->SetRaycastTarget(false);
        auto* dim = UIFactory::Fill("claimedDim", &cell->transform());
        // The dim covers the whole cell, so it must not take the taps meant for what lies below
        // it.
        UIFactory::Panel(dim, engine::Color::FromRgba8(90, 160, 110, 110))->SetRaycastTarget(false);
        cells_.push_back({cell, lock, dim, &button->gameObject()});
    }
    subs_ += body_->onRewardClaimed.Subscribe([self](int32_t) {
        if (self) {
            self->Refresh();
            self->ScrollSort();
        }
    });
    // New views show both the lock and the dim until this first pass sets them by state.
    Refresh();
}

void UIWeeklyPackageParade::Refresh() {
    for (int32_t i = 0; i < static_cast<int32_t>(cells_.size()); ++i) {
        const auto state = body_->CellState(i);
        auto& view = cells_[static_cast<size_t>(i)];
        view.lockIcon->SetActive(state == ESeasonEventParadeClaimedType::Lock);
        view.claimedDim->SetActive(state == ESeasonEventParadeClaimedType::Claimed);
        // Only a Ready cell can be pressed, which is how the views hold the player to the ladder's
        // order.
        view.button->GetComponent<engine::Button>()->SetInteractable(
            state == ESeasonEventParadeClaimedType::Ready);
    }
}

void UIWeeklyPackageParade::ScrollSort() {
    auto* content = list_ ? list_->transform().rectTransform() : nullptr;
    // A negative index means that no cell is ready, and the list then stays where it is.
    const int32_t cell = body_->ReadyCell();
    if (!content || cell < 0) {
        return;
    }
    const float step = kCellHeight + kCellSpacing;
    // The furthest scroll that still fills the window: for ten cells 1320 - 640 = 680. Cell 3
    // scrolls to 396, while cell 6 would need 792 and is held at 680.
    const float top = std::max(0.f, step * static_cast<float>(body_->CellCount()) - kListHeight);
    engine::Tweens::AnchorPosY(*content, std::min(step * static_cast<float>(cell), top), 0.3f)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(*content);
}

void UIWeeklyPackageParade::OnClickCell(int32_t cell) {
    // Asked again on each tap, because the popup can stay open past the end of its period.
    if (!CanPurchase()) {
        return;
    }
    engine::Ref<UIWeeklyPackageParade> self(this);
    // The views are refreshed whatever the result, so a refused or failed claim also leaves them
    // matching the body.
    body_->GetReward(cell, [self](bool) {
        if (self) {
            self->Refresh();
        }
    });
}

UIWeeklyPackageParade* UIWeeklyPackageParade::Build(engine::Transform* parent,
                                                    const std::string& name,
                                                    const std::string& titleId,
                                                    std::vector<engine::DayOfWeek> days,
                                                    SeasonEventParadeSO ladder) {
    auto frame = ShopPanels::Popup(name, parent, {640, 900}, titleId);
    auto* view = frame.root->AddComponent<UIWeeklyPackageParade>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    // Here sku is the popup's own name and not a product: it only keys the saved flags and the
    // period. The ladder's states use the separate save key in Ladder, and changing either one
    // abandons what is saved under it.
    view->sku = name;
    view->activeDays = std::move(days);
    view->body_ = std::make_unique<SeasonEventParadeBody>(ladder);
    auto& p = frame.panel->transform();
    auto list = UIFactory::VerticalScrollList("scrollRect", &p, {kListWidth, kListHeight}, {0, 20},
                                              "parent");
    // The cells hang from the top centre; the content is sized to them as they are placed.
    auto& rect = *list.content->transform().rectTransform();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetSizeDelta({kListWidth, kListHeight});
    view->list_ = list.content;
    view->leftTime = UIFactory::Label("leftTime", &p, {240, 40}, {0, -350}, "", 24);
    view->clicks_ += UIFactory::OnClick(frame.close, view, &UIWeeklyPackageParade::Close);
    frame.root->SetActive(false);
    return view;
}

UIWeeklyPackageParade* UIWeeklyPackageParade::BuildEnergy(engine::Transform* parent) {
    using Day = engine::DayOfWeek;
    return Build(parent, "energyParade", "energy_parade_title", {Day::Monday, Day::Tuesday},
                 Ladder("energy_parade", "qz_energy_festival_", ItemType::Energy));
}

UIWeeklyPackageParade* UIWeeklyPackageParade::BuildDia(engine::Transform* parent) {
    using Day = engine::DayOfWeek;
    return Build(parent, "diaParade", "dia_parade_title", {Day::Thursday, Day::Friday},
                 Ladder("dia_parade", "qz_dia_festival_", ItemType::Dia));
}

} // namespace game
