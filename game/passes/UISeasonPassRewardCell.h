#pragma once
// One reward inside a season-pass level cell: its icon, its quantity (shown above 1), the
// highlight while it can be claimed, and the item book of a board item.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/EventTypeData.h"

namespace game {

class UISeasonPassRewardCell : public engine::Component {
public:
    static constexpr float kSize = 84;

    engine::Ref<engine::GameObject> effect;
    engine::Ref<engine::Image> icon;
    engine::Ref<engine::Text> textQty;
    engine::Ref<engine::GameObject> openInfo;

    void SetCell(const MissionCellProperty& prop, bool isRewardable);

    static UISeasonPassRewardCell* Build(engine::Transform* parent, engine::Vec2 position);

private:
    MissionCellProperty prop_;
    engine::Subscription click_;
};

} // namespace game
