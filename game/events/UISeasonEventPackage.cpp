/*
 * Builds a page of package entries and runs their taps through the store. Build makes only the
 * page and an empty list; SetPackages fills the list, and Refresh writes the price, the purchases
 * left and the cover onto the entries. A tap reaches OnClickPackage by the entry's index, which
 * starts one purchase at a time and redraws the entries when the store answers. Drawing and buying
 * both ask Remaining, so they follow the same limit.
 */
#include "game/events/UISeasonEventPackage.h"

#include <fmt/format.h>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/GameResLoader.h"
#include "game/data/GameSound.h"
#include "game/events/IEventStore.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// Layout: a 640 x 900 page with the packages one under another.
constexpr engine::Vec2 kPage{640, 900};
constexpr engine::Vec2 kEntry{580, 300};
constexpr float kItem = 70;
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);

} // namespace

UISeasonEventPackage* UISeasonEventPackage::Build(UIViews& views) {
    auto* view = MakeScreen<UISeasonEventPackage>(views, kName);
    auto* page = view->BuildPage(kPage, "season_package_title");
    view->list_ =
        UIFactory::Rect("packages", &page->transform(), {kEntry.x, kPage.y - 200}, {0, -70});
    return view;
}

// Takes the purchases made from the limit and stops at 0: a limit of 3 with 1 bought gives 2, with
// 4 bought 0. Without a store, or for a sku it does not know, the result is 0, which covers the
// entry and refuses its tap.
int32_t UISeasonEventPackage::Remaining(const std::string& sku) {
    auto* store = IEventStore::Current();
    const auto* row = store ? store->Product(sku) : nullptr;
    if (!row) {
        return 0;
    }
    // A limit of 0 means the package can be bought any number of times.
    if (row->purchaseLimit <= 0) {
        // The 1 only says that a purchase is possible; Refresh shows no count for such a package.
        return 1;
    }
    return std::max(row->purchaseLimit - store->PurchaseCount(sku), 0);
}

void UISeasonEventPackage::SetPackages(const std::vector<std::string>& skus) {
    // Once there are entries, later calls change nothing, so a different list of skus needs a new
    // screen. A call with an empty list leaves the way open for a later one.
    if (!entries_.empty() || !list_) {
        return;
    }
    auto* store = IEventStore::Current();
    engine::Ref<UISeasonEventPackage> self(this);
    for (size_t i = 0; i < skus.size(); ++i) {
        const auto& sku = skus[i];
        // Positions are centres measured from the middle of the 700 high list: the first entry
        // sits at 350 - 150 = 200, the second 316 lower at -116.
        float y = (kPage.y - 200) / 2 - kEntry.y / 2 - static_cast<float>(i) * (kEntry.y + 16);
        auto* button =
            UIFactory::Button("package_" + std::to_string(i), &list_->transform(), kEntry, {0, y},
                              "", engine::Color::FromRgba8(255, 240, 214));
        Entry entry;
        entry.sku = sku;
        entry.root = &button->gameObject();
        auto* items =
            UIFactory::Rect("itemRoot", &button->transform(), {kEntry.x - 20, 120}, {0, 40});
        const auto* row = store ? store->Product(sku) : nullptr;
        if (row) {
            const size_t count = row->provideItems.size();
            // Centres the row of items: with 3 items 80 apart the first is at -80, then 0 and 80.
            // With no items the value is not used, as the loop does not run.
            float first = -(kItem + 10) * static_cast<float>(count - 1) / 2;
            for (size_t k = 0; k < count; ++k) {
                const auto& item = row->provideItems[k];
                auto* cell =
                    UIFactory::Rect("item_" + std::to_string(k), &items->transform(), {kItem, 110},
                                    {first + (kItem + 10) * static_cast<float>(k), 0});
                auto* icon =
                    UIFactory::Rect("itemImage", &cell->transform(), {kItem, kItem}, {0, 16});
                auto* image = icon->AddComponent<engine::Image>();
                image->SetPreserveAspect(true);
                image->SetRaycastTarget(false);
                image->SetSprite(GameResLoader::Item(item.type, item.value.value_or("")));
                auto* qty = UIFactory::Label("txtQty", &cell->transform(), {kItem + 10, 28},
                                             {0, -38}, "", 20, kInk);
                qty->SetText(fmt::format("{}", item.qty));
            }
        }
        entry.packagePriceText = UIFactory::Label("packagePriceText", &button->transform(),
                                                  {260, 40}, {-120, -100}, "", 28, kInk);
        entry.purchaseCountText = UIFactory::Label("purchaseCountText", &button->transform(),
                                                   {220, 36}, {150, -100}, "", 22, kInk);
        // The entry shows its own price and count texts, so the button's built-in label is hidden.
        if (auto* label = button->transform().Find("txtLabel")) {
            label->gameObject().SetActive(false);
        }
        auto* dim = UIFactory::Fill("dim", &button->transform());
        // The cover lets taps through, so it is only a picture; the refusal of a sold out package
        // is in OnClickPackage.
        UIFactory::Panel(dim, engine::Color::FromRgba8(80, 80, 80, 150))->SetRaycastTarget(false);
        entry.dim = dim;
        // The index stays right because entries are only ever appended, one per sku in the same
        // order.
        subs_ += button->onClick.Subscribe([self, i] {
            if (self) {
                self->OnClickPackage(i);
            }
        });
        entries_.push_back(std::move(entry));
    }
}

void UISeasonEventPackage::Refresh() {
    auto* store = IEventStore::Current();
    for (auto& entry : entries_) {
        const auto* row = store ? store->Product(entry.sku) : nullptr;
        // With a limit of 3 and 1 bought the count reads 2/3 inside the localised text; without a
        // limit or a product it stays blank.
        const int32_t left = Remaining(entry.sku);
        entry.dim->SetActive(left <= 0);
        entry.packagePriceText->SetText(store ? store->PriceText(entry.sku) : "");
        entry.purchaseCountText->SetText(
            row && row->purchaseLimit > 0
                ? StringTables::Current().Get("purchase_limit",
                                              {fmt::format("{}/{}", left, row->purchaseLimit)})
                : "");
    }
}

void UISeasonEventPackage::OnClickPackage(size_t index) {
    auto* store = IEventStore::Current();
    // One purchase at a time, and only of a package with purchases left: the catalogue
    // decides, not what the screen drew earlier.
    if (index >= entries_.size() || !store || buying_ || Remaining(entries_[index].sku) <= 0 ||
        !IsContents()) {
        return;
    }
    // Set before the call to Buy, so that an answer arriving inside that call still clears it; set
    // afterwards, it would stay true and block every later tap.
    buying_ = true;
    GameSound::Vibrate(GameSound::VibeOptions::WeekVibe);
    engine::Ref<UISeasonEventPackage> self(this);
    store->Buy(entries_[index].sku, [self](bool) {
        if (!self) {
            return;
        }
        // The result is not looked at: paid or not, the flag is cleared so that the player can try
        // again, and Refresh reads the counts anew from the store.
        self->buying_ = false;
        self->Refresh();
        self->OnPurchase.Raise();
    });
}

} // namespace game
