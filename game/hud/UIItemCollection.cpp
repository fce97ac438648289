/*
 * Shows one item of a merge chain together with every level of that chain, as a page that is built
 * once and refilled for each item. SetItem drives it: it looks the item up on the current board,
 * sets the texts and picture, decides whether the bottom bar applies, then fills the cells from
 * the chain's rows, the saved collection and the shop's offers. Cells are pooled between items, so
 * each pass must reset or hide what the last one left. While the page is enabled, a localization
 * refresh runs the title and level texts again.
 */
#include "game/hud/UIItemCollection.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/Button.h"
#include "game/board/BoardController.h"
#include "game/board/BoardManager.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameString.h"
#include "game/data/RecordView.h"
#include "game/hud/ILimitedGoods.h"
#include "game/orders/OrderArt.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UILocalizationRefreshHub.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

constexpr const char* kSource = "UIItemCollection";

// Layout: a 680 x 1120 page in the middle: the item's name, level and picture at the top, the
// chain's levels four to a row, the bottom bar along the foot and the close button in the top
// right corner.
constexpr float kPageWidth = 680;
constexpr float kPageHeight = 1120;
constexpr int kColumns = 4;
// Four columns have three gaps of 12, so the grid is 36 wider than its four cells; Build works its
// width out from this.
constexpr engine::Vec2 kCellSpacing{12, 10};
constexpr float kHeaderHeight = 250;

} // namespace

const BoardManager* UIItemCollection::Mgr() const {
    auto* board = BoardController::Current();
    return board ? &board->Mgr() : nullptr;
}

ViewController& UIItemCollection::SetItem(int32_t group, int32_t value) {
    group_ = group;
    value_ = value;
    const auto* mgr = Mgr();
    prop_ = mgr ? mgr->GetItemProp(group, value) : nullptr;
    // An unknown item, or no board at all, still gives a page: the title is empty, the cells and
    // the bottom bar are hidden, and the caller gets the view back as usual.
    if (!prop_) {
        engine::Log::Warn(kSource, "no item {}_{} to show", group, value);
    }
    SetItemText();
    if (imgItem) {
        imgItem->SetSprite(GameResLoader::BoardItem(prop_, false));
    }
    originProp_ = prop_ ? mgr->GetOriginItemProp(prop_->group) : nullptr;
    // The bar is for origin items, for items that have an origin, and for the kinds numbered after
    // CustomerQuest. That last test rests on the order of the enum, so adding or moving a kind
    // there can change which items show the bar.
    bool showBottom = prop_ && (prop_->mergeItemType == MergeItemType::Origin ||
                                static_cast<int32_t>(prop_->mergeItemType) >
                                    static_cast<int32_t>(MergeItemType::CustomerQuest) ||
                                originProp_);
    if (bottom) {
        bottom->gameObject().SetActive(showBottom);
    }
    GenerateCell();
    LayOutGroupModify();
    if (bottom && prop_) {
        // mgr can't be null here, because prop_ is only set from a lookup through it.
        bottom->InitializeBottomItem(*mgr, prop_, originProp_);
    }
    return *this;
}

// Kept apart from SetItem because the localization hub calls it too. It works from the stored
// group and value, so it can run again at any time without a new lookup.
void UIItemCollection::SetItemText() {
    if (txtTitle) {
        txtTitle->SetText(prop_ ? GameString::BoardItemName(group_, value_) : "");
    }
    if (txtLv) {
        txtLv->SetText(StringTables::Current().Get("item_collection_level", {value_}));
    }
}

void UIItemCollection::GenerateCell() {
    const auto* mgr = Mgr();
    std::vector<const BoardItemProperty*> rows;
    if (mgr && prop_) {
        rows = mgr->GetItemProps(prop_->group);
    }
    // The shown item's own level raises the limit: if the group's highest is 3 and level 5 is on
    // show, levels up to 5 can be revealed, provided the collection holds them.
    int32_t highest =
        mgr && prop_ ? std::max(mgr->GetHighestValueAtGroup(prop_->group), value_) : value_;
    std::vector<SavedItemInfo> offers;
    if (auto* shop = ILimitedGoods::Current()) {
        offers = shop->ShopProducts();
    }
    const auto& collection = RecordView::GetCollectionData().boardCollection;

    // The pool grows to the longest chain shown so far and does not shrink. After a chain of
    // eight, a chain of five reuses the first five cells and hides the other three. Without
    // rootCell no cells are made.
    while (rootCell && cells_.size() < rows.size()) {
        cells_.emplace_back(UIItemCollectionCell::Build(&rootCell->transform()));
    }
    for (size_t i = 0; i < cells_.size(); ++i) {
        auto& cell = cells_[i];
        if (i >= rows.size()) {
            cell->gameObject().SetActive(false);
            continue;
        }
        cell->gameObject().SetActive(true);
        const auto& row = *rows[i];
        cell->gameObject().SetName("level_" + std::to_string(row.value));
        std::optional<SavedItemInfo> offer;
        for (const auto& o : offers) {
            if (o.group == row.group && o.value == row.value) {
                offer = o;
                break;
            }
        }
        // The last level has no arrow to a next one. This compares the level with the number of
        // rows, so it relies on levels numbered from 1 without gaps.
        cell->SetVisibleArrow(row.value != static_cast<int32_t>(rows.size()));
        // The order of the tests matters: the item on show is always revealed, then levels that
        // were collected or are on offer, and the rest show a question mark. With level 3 on show,
        // 1, 2 and 4 collected and 6 on offer, only level 5 of the first six is a question mark.
        if (row.value == value_) {
            cell->SetProp(&row, true);
        } else if ((row.value <= highest &&
                    collection.contains(ItemIdentity::Text(row.group, row.value))) ||
                   offer) {
            cell->SetProp(&row, false);
        } else {
            cell->SetQuestion();
        }
        // Called with an empty offer as well, since a reused cell may still hold the offer of an
        // earlier item.
        cell->SetPurchase(offer);
    }
}

void UIItemCollection::LayOutGroupModify() {
    if (_verticalLayoutGroup) {
        // Despite the field's name, Build stores the grid here. Switching it off and on after
        // GenerateCell makes it lay out the changed set of cells again.
        _verticalLayoutGroup->SetEnabled(false);
        _verticalLayoutGroup->SetEnabled(true);
    }
}

std::vector<UIItemCollectionCell*> UIItemCollection::Cells() const {
    std::vector<UIItemCollectionCell*> out;
    for (const auto& cell : cells_) {
        // Cells left over from a longer chain stay in the pool but are inactive, so they are
        // passed over.
        if (cell && cell->gameObject().activeSelf()) {
            out.push_back(cell.get());
        }
    }
    return out;
}

void UIItemCollection::OnEnable() {
    UILocalizationRefreshHub::OnRegister(this, [this] { SetItemText(); });
}

void UIItemCollection::OnDisable() {
    // The registered callback holds a bare pointer to this page, so it must be withdrawn whenever
    // the page is disabled.
    UILocalizationRefreshHub::OnUnregister(this);
}

UIItemCollection* UIItemCollection::Build(UIViews& views) {
    auto* root = UIFactory::Fill(UIOpenInfoView::kBookName, &views.transform());
    auto* view = root->AddComponent<UIItemCollection>();
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    view->dimClickClose = true;

    auto* page = UIFactory::Rect("Panel", &root->transform(), {kPageWidth, kPageHeight});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236), OrderArt::kPanel);
    const auto kInk = engine::Color::FromRgba8(60, 52, 46);

    view->txtTitle = UIFactory::Label("txtTitle", &page->transform(), {kPageWidth - 160, 56},
                                      {0, kPageHeight / 2 - 50}, "", 36, kInk);
    view->txtLv =
        UIFactory::Label("txtLv", &page->transform(), {300, 36}, {0, kPageHeight / 2 - 96}, "", 24,
                         engine::Color::FromRgba8(140, 120, 100));
    auto* picture =
        UIFactory::Rect("imgItem", &page->transform(), {130, 130}, {0, kPageHeight / 2 - 185});
    view->imgItem = picture->AddComponent<engine::Image>();
    view->imgItem->SetPreserveAspect(true);

    auto* close =
        OrderArt::CloseButton(&page->transform(), {kPageWidth / 2 - 48, kPageHeight / 2 - 48});
    view->close_ = UIFactory::OnClick(close, view, &UIItemCollection::Close);

    const float gridWidth =
        kColumns * UIItemCollectionCell::kWidth + (kColumns - 1) * kCellSpacing.x;
    // What remains after the header, the bar and 40 units of spacing: the bar stands 20 above the
    // page's foot, and the other 20 separate it from the grid.
    const float gridHeight = kPageHeight - kHeaderHeight - UIItemCollectionBottom::kHeight - 40;
    auto* cells = UIFactory::Rect("rootCell", &page->transform(), {gridWidth, gridHeight},
                                  {0, kPageHeight / 2 - kHeaderHeight - gridHeight / 2});
    auto* grid = cells->AddComponent<engine::GridLayoutGroup>();
    grid->SetCellSize({UIItemCollectionCell::kWidth, UIItemCollectionCell::kHeight});
    grid->SetSpacing(kCellSpacing);
    grid->SetConstraint(engine::GridLayoutGroup::Constraint::FixedColumnCount);
    grid->SetConstraintCount(kColumns);
    grid->SetChildAlignment(engine::TextAnchor::UpperCenter);
    view->rootCell = cells;
    view->_verticalLayoutGroup = grid;

    view->bottom = UIItemCollectionBottom::Build(&page->transform(), kPageWidth - 40);
    view->bottom->transform().rectTransform()->SetAnchoredPosition(
        {0, -kPageHeight / 2 + UIItemCollectionBottom::kHeight / 2 + 20});
    // Hidden until SetItem finds an item that needs the bar.
    view->bottom->gameObject().SetActive(false);

    root->SetActive(false);
    views.Add(UIOpenInfoView::kBookName, view);
    return view;
}

} // namespace game
