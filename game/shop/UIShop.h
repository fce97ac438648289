#pragma once
// The main shop: a vertically scrolled list in two tabs. Tab 0 sells for money or ads: the
// free diamonds, the energy and diamond packs, the boosters, the battery pack, the diamond
// products and the board's expansion row; tab 1 holds the limited goods. Opened from the HUD's
// shop button, the not-enough-diamonds popup and the offers, which may ask it to scroll to a
// section.

#include <map>
#include <optional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/ui/UILeftTimer.h"
#include "game/ui/ViewController.h"

namespace game {

class UIShopFreeDiaCell;
class UILimitedGoods;
class UIBoardExpandShop;
class UIMagicPortalShop;

class UIShop : public ViewController {
public:
    // The shop's sections.
    enum class ShopType {
        FreeDia = 0,
        EnergyDiaPack = 1,
        BoostPack = 2,
        BatteryPack = 3,
        Dia = 4,
        LimitedGoods = 5
    };

    // Settings, chosen by the builder.
    engine::Ref<UIShopFreeDiaCell> freeDiaCell;
    engine::Ref<UILimitedGoods> limitedGoods;
    engine::Ref<UIBoardExpandShop> boardExpand;
    engine::Ref<UIMagicPortalShop> portalPack1;
    engine::Ref<UIMagicPortalShop> portalPack2;
    engine::Ref<engine::GameObject> rootMenu;
    std::vector<engine::Ref<engine::GameObject>> profitGroup;
    std::vector<engine::Ref<engine::GameObject>> objectGroup;
    engine::Ref<engine::VerticalLayoutGroup> _verticalLayout;
    // The double-diamond day's tag on the diamonds.
    engine::Ref<engine::Text> doubleTag;
    engine::Ref<UILeftTimer> doubleTimer;

    UIShopFreeDiaCell* FreeDiaCell() const { return freeDiaCell.get(); }
    UILimitedGoods* LimitedGoods() const { return limitedGoods.get(); }

    void OnClickMenu(int idx);
    void OpenContent(int idx);
    void UpdateBoardExpand();
    void UpdateDoubleTag();
    // Shows the tab of a section and scrolls its top to the top of the list, or as near as the
    // list's ends allow.
    void SelectOpenScrollPosition(ShopType shopType);
    // The tab that shows (0 or 1).
    int CurrentTab() const { return tab_; }

    // Builds the shop, hidden, under the screen registry's root.
    static UIShop* Build(engine::Transform* parent);

protected:
    void Init() override;
    void OnWillOpen() override;

private:
    engine::Task<> UpdateUIElementSort();

    std::vector<engine::Ref<engine::Button>> _menuBtn;
    engine::Ref<engine::ScrollRect> _scroll;
    std::map<ShopType, engine::Ref<engine::GameObject>> _mappingTransform;
    int tab_ = 0;
    std::optional<ShopType> pendingSection_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
