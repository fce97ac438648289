#pragma once
// One reward of an offer popup: the item's picture, its count, a dim over a reward already
// taken, and a tap that opens the item book of a board item.

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/IAP_Data.h"
#include "game/data/ItemType.h"

namespace game {

class UIWeeklyPackagePopupCell : public engine::Component {
public:
    // Scene references; all but the icon may be missing.
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> qtyText;
    engine::Ref<engine::GameObject> dim;

    void SetCell(ItemType type, const std::string& id, int32_t qty, bool isRewarded);
    void UpdateDim(bool isRewarded);

    static UIWeeklyPackagePopupCell* Build(engine::Transform* parent, engine::Vec2 position);
    // A product's items as the catalogue lists them, also before the catalogue has loaded.
    static std::vector<IAP_Data::ProvideItem> ItemsOf(const std::string& sku);
    // A row of cells centred at `y`, one per item, filled from the items.
    static std::vector<UIWeeklyPackagePopupCell*>
    Row(engine::Transform* parent, float y, const std::vector<IAP_Data::ProvideItem>& items);
};

} // namespace game
