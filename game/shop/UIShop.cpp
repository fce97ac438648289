/*
 * Builds the shop popup and runs its two tabs over one scrolled list. Build creates the sections
 * and files them in profitGroup for tab 0 and objectGroup for tab 1; Init turns their positions
 * into the section map, so the order of creation matters. A tab click passes through OnClickMenu
 * to OpenContent, which switches the groups on and off, while a jump to a section calls
 * OpenContent directly and then scrolls. A jump made during opening is also kept in
 * pendingSection_, and the task started by OnWillOpen repeats it once the view is open.
 */
#include "game/shop/UIShop.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/task/Tasks.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask2D.h"
#include "game/board/BoardController.h"
#include "game/data/GameAnalytics.h"
#include "game/data/GameLog.h"
#include "game/data/art/GameArt.h"
#include "game/shop/IAPController.h"
#include "game/shop/PortalOffers.h"
#include "game/shop/Remove_Banner.h"
#include "game/shop/UIBoardExpandShop.h"
#include "game/shop/UILimitedGoods.h"
#include "game/shop/UIProductItem.h"
#include "game/shop/UIShopFreeDiaCell.h"
#include "game/shop/UIWeeklyPackage.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UITag.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

// The screen's numbers, together.
constexpr engine::Vec2 kPanel{700, 1200};
constexpr engine::Vec2 kViewport{660, 1000};
constexpr float kCellWidth = 620;
constexpr float kCellHeight = 130;
constexpr float kHeaderHeight = 50;
constexpr float kGap = 12;
const engine::Color kPanelColor = engine::Color::FromRgba8(250, 240, 226);
const engine::Color kTabColor = engine::Color::FromRgba8(230, 200, 160);
const engine::Color kCloseColor = engine::Color::FromRgba8(200, 120, 110);

// The once-only small packs step to their medium size in the same cell once bought.
const char* const kEnergyDiaPacks[] = {"qz_pack_energy_01", "qz_pack_energy_03", "qz_pack_dia_01",
                                       "qz_pack_dia_03"};
const char* const kBoosters[] = {"qz_booster_energy_7d", "qz_booster_energy_30d",
                                 "qz_unlimited_energy_30min"};
const char* const kBatteries[] = {"qz_pack_battery"};
const char* const kDiamonds[] = {"qz_dia_01_300",  "qz_dia_02_660",  "qz_dia_03_1440",
                                 "qz_dia_04_4050", "qz_dia_05_9000", "qz_dia_06_20400"};

// A block of the list with a fixed height, for the list's layout.
engine::GameObject* Block(const std::string& name, engine::Transform* parent, float height) {
    auto* go = UIFactory::Rect(name, parent, {kCellWidth, height});
    // The layout groups around the blocks control height but not width, so this preferred height
    // decides the room a block gets in the stack, while its width stays that of the rect.
    go->AddComponent<engine::LayoutElement>()->SetPreferredHeight(height);
    return go;
}

// A section of product cells under a header, stacked top down.
template <size_t N>
engine::GameObject* Products(const std::string& name, engine::Transform* parent, const char* header,
                             const char* const (&skus)[N]) {
    // Each cell counts with the gap below it: four products give 50 + 4 * (130 + 12) = 618, a
    // single one 192.
    const float height = kHeaderHeight + static_cast<float>(N) * (kCellHeight + kGap);
    auto* block = Block(name, parent, height);
    UIFactory::Label("txtHeader", &block->transform(), {kCellWidth, kHeaderHeight},
                     {0, height / 2 - kHeaderHeight / 2}, header, 28)
        ->SetBold(true);
    // Positions are cell centres measured from the block's middle. With four products the first is
    // at 309 - 50 - 65 = 194, then 52, -90 and -232, which leaves one gap free under the last
    // cell.
    float y = height / 2 - kHeaderHeight - kCellHeight / 2;
    for (const char* sku : skus) {
        UIProductItem::Build(&block->transform(), sku, {kCellWidth, kCellHeight}, {0, y});
        y -= kCellHeight + kGap;
    }
    return block;
}

} // namespace

// Clears and refills the lookups from what the builder left. A button's place in _menuBtn is its
// tab index, so the tabs' order under rootMenu must match the indexes OpenContent understands.
void UIShop::Init() {
    _menuBtn.clear();
    if (rootMenu) {
        auto& menu = rootMenu->transform();
        for (int i = 0; i < menu.childCount(); ++i) {
            if (auto* button = menu.GetChild(i)->gameObject().GetComponent<engine::Button>()) {
                _menuBtn.emplace_back(button);
            }
        }
    }
    _scroll = gameObject().GetComponentInChildren<engine::ScrollRect>(true);
    _mappingTransform.clear();
    // The first three entries must be the free diamonds, the packs and the diamonds, in that
    // order. Sections added after them have no ShopType and can't be scrolled to by name.
    if (profitGroup.size() >= 3) {
        auto& packs = profitGroup[1]->transform();
        _mappingTransform[ShopType::FreeDia] = profitGroup[0];
        // Child 0 of the packs is their header, so the product blocks start at child 1. A block
        // put in front of them in Build would shift these three entries.
        _mappingTransform[ShopType::EnergyDiaPack] = &packs.GetChild(1)->gameObject();
        _mappingTransform[ShopType::BoostPack] = &packs.GetChild(2)->gameObject();
        _mappingTransform[ShopType::BatteryPack] = &packs.GetChild(3)->gameObject();
        _mappingTransform[ShopType::Dia] = profitGroup[2];
    }
    if (!objectGroup.empty()) {
        _mappingTransform[ShopType::LimitedGoods] = objectGroup[0];
    }
}

void UIShop::OnWillOpen() {
    StartTask(*this, UpdateUIElementSort());
}

// Keeps the layout group off while the expansion row is shown or hidden and until the next frame,
// then turns it on again before the tab's sections are switched. It suspends, so the code after a
// co_await runs in a later frame than OnWillOpen.
engine::Task<> UIShop::UpdateUIElementSort() {
    if (_scroll) {
        _scroll->StopMovement();
    }
    if (_verticalLayout) {
        _verticalLayout->SetEnabled(false);
    }
    UpdateBoardExpand();
    co_await engine::Tasks::NextFrame();
    // The event goes out only while the shop has no visited mark. The mark is set right after it,
    // so later openings skip both.
    if (!GameLog::IsVisitedContent("shop")) {
        GameAnalytics::CustomEvent("a24_1st_shop_view", false);
        GameLog::VisitContent("shop");
    }
    if (_verticalLayout) {
        _verticalLayout->SetEnabled(true);
    }
    // Every opening starts on the first tab, whichever tab was left showing. This also undoes the
    // tab chosen by a jump made during opening, which is why such a jump is repeated below.
    OnClickMenu(0);
    // A section asked for while the shop was opening is scrolled to once the list stands.
    if (pendingSection_) {
        // SelectOpenScrollPosition stores its section again while the view is still opening, so it
        // must not be repeated before isDidOpen is true, or the request would stay pending.
        co_await engine::Tasks::WaitUntil([this] { return isDidOpen(); });
        // Read after the wait and cleared in the same step: when several sections were asked for
        // during opening, the last one wins and nothing is left over for the next opening.
        const auto section = *std::exchange(pendingSection_, std::nullopt);
        SelectOpenScrollPosition(section);
    }
}

void UIShop::UpdateBoardExpand() {
    if (!boardExpand) {
        return;
    }
    // The row shows from player level 5 on, and only until the expansion has been bought once.
    const bool show = BoardController::PlayerLevel() > 4 &&
                      IAPController::Instance().GetPurchaseCount(UIBoardExpandShop::sku) <= 0;
    boardExpand->gameObject().SetActive(show);
}

void UIShop::UpdateDoubleTag() {
    if (!doubleTag) {
        return;
    }
    auto* views = UIViews::Instance();
    // A missing screen registry or a missing offer view counts as no offer, which hides the tag
    // and leaves the timer alone.
    auto* offer = views ? views->Get<UIWeeklyPackage>("doubleDia") : nullptr;
    const bool active = offer != nullptr && offer->CanPurchase();
    doubleTag->gameObject().SetActive(active);
    if (active) {
        if (doubleTimer) {
            doubleTimer->SetTimerText(offer->RemainTime());
        }
    }
}

void UIShop::OnClickMenu(int idx) {
    std::vector<engine::Ref<UITag>> tabs;
    for (size_t i = 0; i < _menuBtn.size() && i < 2; ++i) {
        if (auto& button = _menuBtn[i]) {
            // The chosen tab's button is disabled, so a second click on it does nothing, and the
            // other one is enabled again.
            button->SetInteractable(static_cast<int>(i) != idx);
            tabs.emplace_back(button->gameObject().GetComponent<UITag>());
        }
    }
    UITag::SelectAmong(tabs, idx);
    OpenContent(idx);
}

void UIShop::OpenContent(int idx) {
    tab_ = idx;
    if (_scroll) {
        // Ends any scrolling still under way before the list's height changes with the sections.
        _scroll->StopMovement();
    }
    for (auto& go : profitGroup) {
        if (go) {
            go->SetActive(idx == 0);
        }
    }
    if (idx == 0) {
        // The expansion row and the double tag are both on this tab, so their state is brought up
        // to date whenever it is shown, not when tab 1 is.
        UpdateBoardExpand();
        UpdateDoubleTag();
    }
    for (auto& go : objectGroup) {
        if (go) {
            go->SetActive(idx == 1);
        }
    }
}

void UIShop::SelectOpenScrollPosition(ShopType shopType) {
    // There is no return here: the jump is also tried at once, and the stored section serves the
    // opening task, which resets the tab later on.
    if (isOpen() && !isDidOpen()) {
        pendingSection_ = shopType;
    }
    // The tab has to change before anything is measured, because a section of the hidden tab takes
    // no room in the list. If the section is unknown or there is no scroll view, the tab change
    // still stands.
    OpenContent(shopType == ShopType::LimitedGoods ? 1 : 0);
    auto it = _mappingTransform.find(shopType);
    if (it == _mappingTransform.end() || !it->second || !_scroll || !_scroll->content()) {
        return;
    }
    _scroll->StopMovement();
    // Switching sections only marks the layout for a later pass. Without a rebuild now, the rects
    // read below would still describe the list as it was before the switch.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*_scroll->content());
    const auto content = _scroll->content()->worldRect();
    const auto viewport = _scroll->viewport()
                              ? _scroll->viewport()->worldRect()
                              : gameObject().transform().rectTransform()->worldRect();
    const auto anchor = it->second->transform().rectTransform()->worldRect();
    const float scrollable = content.height - viewport.height;
    // The share of the scrollable height that lies above the section. With a list 3000 high, a
    // viewport of 1000 and a section starting 500 below the top, it is 500 / 2000 = 0.25; a
    // section starting at 2400 is clamped to 1, the list's end. A list that fits the viewport
    // gives 0 and avoids the division.
    const float offset =
        scrollable > 0 ? std::clamp((content.yMax() - anchor.yMax()) / scrollable, 0.f, 1.f) : 0.f;
    // The normalized position counts from the bottom, 1 being the top, so the 0.25 above becomes
    // 0.75.
    _scroll->SetVerticalNormalizedPosition(1 - offset);
}

UIShop* UIShop::Build(engine::Transform* parent) {
    auto* root = UIFactory::Fill("shop", parent);
    auto* view = root->AddComponent<UIShop>();
    view->tweenType = TweenType::Modal;
    view->showDim = true;
    auto* panel = UIFactory::Rect("Panel", &root->transform(), kPanel);
    UIFactory::Panel(panel, kPanelColor, GameArt::kHudPanelPath);
    auto& p = panel->transform();
    UIFactory::Label("txtTitle", &p, {400, 60}, {0, kPanel.y / 2 - 45}, "shop_title", 40)
        ->SetBold(true);
    auto* close = UIFactory::Button("btnClose", &p, {70, 70},
                                    {kPanel.x / 2 - 45, kPanel.y / 2 - 45}, "", kCloseColor);
    // The button is made with an empty label id and the sign is written straight into its text, as
    // it needs no translation.
    close->transform().Find("txtLabel")->gameObject().GetComponent<engine::Text>()->SetText("X");
    auto* menu = UIFactory::Rect("rootMenu", &p, {600, 70}, {0, kPanel.y / 2 - 120});
    view->rootMenu = menu;
    for (auto* tab : {UIFactory::Button("tab0", &menu->transform(), {290, 64}, {-150, 0},
                                        "shop_tab_products", kTabColor),
                      UIFactory::Button("tab1", &menu->transform(), {290, 64}, {150, 0},
                                        "shop_tab_limited", kTabColor)}) {
        tab->transform()
            .Find("txtLabel")
            ->gameObject()
            .GetComponent<engine::Text>()
            ->SetColor(engine::Color::FromRgba8(60, 52, 46));
        UITag::MakeTab(tab->gameObject());
    }

    auto* content =
        UIFactory::VerticalScrollList("scroll", &p, kViewport, {0, -70}, "content").content;
    auto* layout = content->AddComponent<engine::VerticalLayoutGroup>();
    layout->SetSpacing(kGap * 2);
    layout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    // Width is left to the blocks and height is taken over by the group, which is what makes the
    // preferred heights set in Block count.
    layout->SetChildControlWidth(false);
    layout->SetChildControlHeight(true);
    layout->SetChildForceExpandWidth(false);
    layout->SetChildForceExpandHeight(false);
    view->_verticalLayout = layout;
    // The content grows and shrinks with the sections that are active, so the scroll range fits
    // the tab that shows.
    content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    auto& c = content->transform();

    // Tab 0: the free diamonds, the packs (header, energy and diamond packs, boosters, battery),
    // the diamonds and the expansion row.
    auto* freeBlock = Block("secFreeDia", &c, kCellHeight);
    view->freeDiaCell =
        UIShopFreeDiaCell::Build(&freeBlock->transform(), {kCellWidth, kCellHeight});
    view->profitGroup.emplace_back(freeBlock);

    // Not a Block with a fixed height: its own layout group adds up its children, 50 + 618 + 476 +
    // 192 plus three gaps of 12, which makes 1372. A product added to one of the arrays therefore
    // needs no number changed here.
    auto* packs = engine::GameObject::CreateUI("secPacks", &c);
    auto* packsLayout = packs->AddComponent<engine::VerticalLayoutGroup>();
    packsLayout->SetSpacing(kGap);
    packsLayout->SetChildAlignment(engine::TextAnchor::UpperCenter);
    packsLayout->SetChildControlWidth(false);
    packsLayout->SetChildControlHeight(true);
    packsLayout->SetChildForceExpandWidth(false);
    packsLayout->SetChildForceExpandHeight(false);
    packs->transform().rectTransform()->SetSizeDelta({kCellWidth, 0});
    // Must stay the first child, because Init finds the product blocks by their place after it.
    auto* packsHeader = Block("header", &packs->transform(), kHeaderHeight);
    UIFactory::Label("txtHeader", &packsHeader->transform(), {kCellWidth, kHeaderHeight}, {},
                     "shop_section_packs", 30)
        ->SetBold(true);
    Products("energyDiaPacks", &packs->transform(), "shop_section_energy_dia", kEnergyDiaPacks);
    Products("boosters", &packs->transform(), "shop_section_boosters", kBoosters);
    Products("batteries", &packs->transform(), "shop_section_battery", kBatteries);
    view->profitGroup.emplace_back(packs);

    auto* dia = Products("secDia", &c, "shop_section_dia", kDiamonds);
    view->profitGroup.emplace_back(dia);
    // The double-diamond day's tag beside the diamonds' header, with its countdown.
    const float diaTop = dia->transform().rectTransform()->size().y / 2;
    const auto tagInk = engine::Color::FromRgba8(220, 90, 60);
    // The tag is a child of the diamonds' block and the timer a child of the tag, so both vanish
    // with the section, and hiding the tag hides the countdown too.
    view->doubleTag =
        UIFactory::Label("doubleTag", &dia->transform(), {60, 40},
                         {kCellWidth / 2 - 190, diaTop - kHeaderHeight / 2}, "", 24, tagInk);
    view->doubleTag->SetText("x2");
    view->doubleTimer = UILeftTimer::BuildRow("timer", &view->doubleTag->transform(), {150, 40},
                                              {105, 0}, 24, tagInk);
    // Hidden until UpdateDoubleTag finds an offer that can be bought.
    view->doubleTag->gameObject().SetActive(false);

    auto* expandBlock = Block("secExpand", &c, kCellHeight);
    view->boardExpand =
        UIBoardExpandShop::Build(&expandBlock->transform(), {kCellWidth, kCellHeight});
    view->profitGroup.emplace_back(expandBlock);
    // The two portal packs.
    auto* portals = Block("secPortal", &c, 2 * kCellHeight + kGap);
    view->portalPack1 =
        UIMagicPortalShop::Build(&portals->transform(), "qz_portal_1", {kCellWidth, kCellHeight});
    // The centres lie 71 above and below the block's middle. Half a cell is 65, so 6 remains on
    // either side, which makes the gap of 12 between the packs.
    view->portalPack1->transform().rectTransform()->SetAnchoredPosition(
        {0, (kCellHeight + kGap) / 2});
    view->portalPack2 =
        UIMagicPortalShop::Build(&portals->transform(), "qz_portal_2", {kCellWidth, kCellHeight});
    view->portalPack2->transform().rectTransform()->SetAnchoredPosition(
        {0, -(kCellHeight + kGap) / 2});
    view->profitGroup.emplace_back(portals);
    // The ad-removal banner, or the offer wall's while that may be shown.
    auto* bannerBlock = Block("secBanner", &c, kCellHeight * 0.7f);
    BannerSlotController::Build(&bannerBlock->transform(), {kCellWidth * 0.7f, kCellHeight * 0.7f});
    view->profitGroup.emplace_back(bannerBlock);

    // Tab 1: the limited goods.
    auto* limited = Block("secLimited", &c, UILimitedGoods::kHeight);
    view->limitedGoods = UILimitedGoods::Build(&limited->transform(), kCellWidth);
    view->objectGroup.emplace_back(limited);

    // The tab handlers hold this reference rather than the bare pointer and test it before use,
    // since they may be called after the view is gone.
    engine::Ref<UIShop> self(view);
    view->clicks_ += UIFactory::OnClick(close, view, &UIShop::Close);
    for (int i = 0; i < 2; ++i) {
        // Child i is the button that opens tab i, the same order Init relies on.
        auto* tab = menu->transform().GetChild(i)->gameObject().GetComponent<engine::Button>();
        view->clicks_ += tab->onClick.Subscribe([self, i] {
            if (self) {
                self->OnClickMenu(i);
            }
        });
    }
    root->SetActive(false);
    return view;
}

} // namespace game
