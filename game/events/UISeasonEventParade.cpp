/*
 * Shows the rows of a SeasonEventParadeBody as a scrolled ladder of cells. SetBody has to come
 * first: InitializeParade needs the body to build the cells, and runs from both Init and
 * OnWillOpen, so a body set between the two still gets its cells. From then on the body holds the
 * state: Refresh copies each cell's state onto its views, a tap asks the body for the reward, and
 * the body's claim event redraws the ladder and scrolls on. The body is held by a plain pointer
 * and must outlive its use here.
 */
#include "game/events/UISeasonEventParade.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "game/data/GameResLoader.h"
#include "game/events/IEventStore.h"
#include "game/events/SeasonEventParadeBody.h"
#include "game/events/SeasonEvents.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIOpenInfoView.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 640 x 1000 page; the ladder fills it under the title.
constexpr engine::Vec2 kPage{640, 1000};
constexpr float kListHeight = 820;
constexpr float kCellWidth = 580;
constexpr float kItem = 64;
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);

} // namespace

UISeasonEventParade* UISeasonEventParade::Build(UIViews& views) {
    auto* view = MakeScreen<UISeasonEventParade>(views, kName);
    auto* page = view->BuildPage(kPage, "season_parade_title");
    auto list = UIFactory::VerticalScrollList("scrollRect", &page->transform(),
                                              {kCellWidth, kListHeight}, {0, -70}, "cellRoot");
    // The cells hang from the top centre; the content is sized to them as they are placed.
    auto& rect = *list.content->transform().rectTransform();
    // With both anchors on one point, the size delta is the content's real size, and raising its y
    // position scrolls the list down from the top.
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetSizeDelta({kCellWidth, kListHeight});
    view->scrollRect_ = list.scroll;
    view->cellRoot_ = list.content;
    return view;
}

int UISeasonEventParade::popupType() const {
    auto* season = SeasonEvents::Current();
    return season && season->Settings()
               ? static_cast<int>(season->Settings()->ParadePopupSequenceType)
               : popupTypeSetting;
}

// One step is 170 + 40 = 210, so cell 3 scrolls to 630. Cell 26 gives 5460, and cell 27 would give
// 5670 and is held at 5570. A negative cell gives 0.
float UISeasonEventParade::ScrollStep(int32_t cell) {
    return std::clamp((kCellHeight + CELL_SPACING) * static_cast<float>(cell), 0.f, MAX_SCROLL_Y);
}

void UISeasonEventParade::Init() {
    InitializeParade();
}

void UISeasonEventParade::InitializeParade() {
    // Leaves at once when the cells exist, which makes repeated calls harmless: a second pass
    // would double the cells and the subscriptions.
    if (!body_ || !cellRoot_ || !cells_.empty()) {
        return;
    }
    // Has to run before the cell count and the rows are read below.
    body_->InitializeParade();
    auto* store = IEventStore::Current();
    engine::Ref<UISeasonEventParade> self(this);
    const int32_t count = body_->CellCount();
    const float step = kCellHeight + CELL_SPACING;
    // The content is never shorter than the visible list: 3 cells need 3 * 210 + 35 = 665 and get
    // 820, while 10 cells get 2135.
    cellRoot_->transform().rectTransform()->SetSizeDelta(
        {kCellWidth, std::max(kListHeight, step * static_cast<float>(count) + BOTTOM_PADDING)});
    for (int32_t i = 0; i < count; ++i) {
        const auto& row = body_->Row(i);
        const bool purchase = row.cellType == ESeasonEventParadeCellType::Purchase;
        // The y is the cell's centre below the top edge: -85 for cell 0 and -295 for cell 1. Its
        // upper edge is then 210 down per cell, the same step that ScrollStep uses, so the two
        // must stay in agreement.
        auto* cell = UIFactory::Rect(
            fmt::format("cell_{}", i), &cellRoot_->transform(), {kCellWidth, kCellHeight},
            {0, -kCellHeight / 2 - step * static_cast<float>(i)}, {0.5f, 1});
        UIFactory::Panel(cell, purchase ? engine::Color::FromRgba8(255, 232, 200)
                                        : engine::Color::FromRgba8(255, 255, 255));
        CellView view;
        view.root = cell;
        auto* items = UIFactory::Rect("itemRoot", &cell->transform(), {360, 120}, {-90, 0});
        const size_t n = row.paradeItemInfos.size();
        for (size_t k = 0; k < n; ++k) {
            const auto& info = row.paradeItemInfos[k];
            // Items run from the left at steps of 88: -120, -32, 56. Unlike the package entries,
            // they are not centred by their number.
            auto* item =
                UIFactory::Rect(fmt::format("item_{}", k), &items->transform(), {kItem + 20, 110},
                                {-120 + (kItem + 24) * static_cast<float>(k), 0});
            auto* icon = UIFactory::Button("infoBtn", &item->transform(), {kItem, kItem}, {0, 14},
                                           "", engine::Color::FromRgba8(255, 255, 255));
            auto* image = icon->gameObject().GetComponent<engine::Image>();
            image->SetSprite(GameResLoader::Item(info.type, info.itemName));
            image->SetColor(engine::Color::FromRgba8(255, 255, 255));
            image->SetPreserveAspect(true);
            if (info.type == ItemType::BoardItem) {
                // Parsed once while building; a name that gives no identity leaves a button whose
                // tap does nothing.
                auto id = GameResLoader::ParseIdentity(info.itemName);
                subs_ += icon->onClick.Subscribe([id] {
                    if (id) {
                        UIOpenInfoView::OpenItemBook(id->first, id->second, true);
                    }
                });
            } else {
                icon->SetInteractable(false);
            }
            auto* qty = UIFactory::Label("itemQuantity", &item->transform(), {kItem + 20, 28},
                                         {0, -36}, "", 20, kInk);
            qty->SetText(fmt::format("{}", info.quantity));
        }
        auto* button = UIFactory::Button("purchaseBtn", &cell->transform(), {170, 70}, {190, 0},
                                         purchase ? "" : "btn_receive",
                                         purchase ? engine::Color::FromRgba8(240, 170, 90)
                                                  : engine::Color::FromRgba8(120, 190, 120));
        view.purchaseBtn = &button->gameObject();
        if (purchase) {
            // A purchase cell's button is made without text and its label takes the store's price
            // here, once; Refresh does not write it again. Without a store it stays blank.
            if (auto* label = button->transform().Find("txtLabel")) {
                view.itemPriceText = label->gameObject().GetComponent<engine::Text>();
                view.itemPriceText->SetText(store ? store->PriceText(row.packageName) : "");
            }
        }
        // The same i is the body's cell, the index in cells_ and the argument of the tap, so cells
        // have to be appended in the body's order.
        subs_ += button->onClick.Subscribe([self, i] {
            if (self) {
                self->OnClickCell(i);
            }
        });
        auto* lock = UIFactory::Rect("lockIcon", &cell->transform(), {44, 44}, {260, 56});
        UIFactory::Panel(lock, engine::Color::FromRgba8(130, 120, 140))->SetRaycastTarget(false);
        view.lockIcon = lock;
        auto* dim = UIFactory::Fill("claimedDim", &cell->transform());
        UIFactory::Panel(dim, engine::Color::FromRgba8(90, 160, 110, 110))->SetRaycastTarget(false);
        view.claimedDim = dim;
        cells_.push_back(std::move(view));
    }
    // Redraws first, so the next cell already shows its new state while the list moves to it.
    // After the last cell, cell + 1 is out of range and ScrollToReadyCell leaves the list where it
    // is.
    subs_ += body_->onRewardClaimed.Subscribe([self](int32_t cell) {
        if (self) {
            self->Refresh();
            self->ScrollToReadyCell(cell + 1);
        }
    });
}

void UISeasonEventParade::OnWillOpen() {
    InitializeParade();
    EventPackageBase::OnWillOpen();
    // Tested after the base class has run, so nothing scrolls if the screen is not open at this
    // point.
    if (!isOpen() || !body_) {
        return;
    }
    if (auto* content = cellRoot_ ? cellRoot_->transform().rectTransform() : nullptr) {
        // Back to the top before the glide, so each opening starts at cell 0 and not where the
        // list was left.
        content->SetAnchoredPosition({0, 0});
    }
    ScrollToReadyCell(body_->ReadyCell());
}

void UISeasonEventParade::ScrollToReadyCell(int32_t cell) {
    auto* content = cellRoot_ ? cellRoot_->transform().rectTransform() : nullptr;
    // Callers may pass a cell that does not exist, such as the one after the last; the list then
    // stays put.
    if (!content || !body_ || cell < 0 || cell >= body_->CellCount()) {
        return;
    }
    engine::Tweens::AnchorPosY(*content, ScrollStep(cell), SCROLL_DURATION)
        .SetEase(engine::Ease::OutQuad)
        .SetTarget(*content);
}

void UISeasonEventParade::Refresh() {
    if (!body_) {
        return;
    }
    // Decides only whether a claimed cell keeps its disabled button or loses it; the claimed dim
    // shows in both cases.
    const bool disappear = body_->DimType() == EParadePurchasedDimType::Disappear;
    for (int32_t i = 0; i < static_cast<int32_t>(cells_.size()); ++i) {
        auto& view = cells_[i];
        auto state = body_->CellState(i);
        auto* button = view.purchaseBtn->GetComponent<engine::Button>();
        // Each case sets the lock, the dim, the button's visibility and its interactability, so a
        // cell can move between states with nothing left over from the one before. A new state has
        // to set all four too.
        switch (state) {
        case ESeasonEventParadeClaimedType::Lock:
            view.lockIcon->SetActive(true);
            view.claimedDim->SetActive(false);
            view.purchaseBtn->SetActive(true);
            button->SetInteractable(false);
            break;
        case ESeasonEventParadeClaimedType::Ready:
            view.lockIcon->SetActive(false);
            view.claimedDim->SetActive(false);
            view.purchaseBtn->SetActive(true);
            button->SetInteractable(true);
            break;
        case ESeasonEventParadeClaimedType::Claimed:
            view.lockIcon->SetActive(false);
            view.claimedDim->SetActive(true);
            view.purchaseBtn->SetActive(!disappear);
            button->SetInteractable(false);
            break;
        }
    }
}

void UISeasonEventParade::OnClickCell(int32_t cell) {
    if (!body_ || !IsContents()) {
        return;
    }
    engine::Ref<UISeasonEventParade> self(this);
    // The result is ignored because Refresh reads the state back from the body, whether or not the
    // reward was given. Scrolling is left to the claim event, so it happens only on a claim.
    body_->GetReward(cell, [self](bool) {
        if (self) {
            self->Refresh();
        }
    });
}

} // namespace game
