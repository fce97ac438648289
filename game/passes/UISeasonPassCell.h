#pragma once
// One level of a season pass on its screen's track: the level number, the connector to the
// next level, the free reward and the premium rewards, each with its claim button, received
// mark and, on the premium side, the lock while no tier is bought. It pays through the pass's
// rules, once per side.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/passes/SeasonPassSO.h"
#include "game/passes/UISeasonPassRewardCell.h"

namespace game {

class SeasonPassTrack;

class UISeasonPassCell : public engine::Component {
public:
    static constexpr float kHeight = 140;
    static constexpr float kWidth = 640;

    engine::Ref<engine::Text> level;
    engine::Ref<engine::Image> slider;
    engine::Ref<UISeasonPassRewardCell> freeCell;
    engine::Ref<engine::GameObject> premiumPanel;
    engine::Ref<engine::GameObject> freeGetDim;
    engine::Ref<engine::GameObject> premiumGetDim;
    engine::Ref<engine::GameObject> lockGo;
    engine::Ref<engine::GameObject> freeBtn;
    engine::Ref<engine::GameObject> premiumBtn;
    // After a claim (the screen scrolls to the next claimable cell).
    std::function<void()> OnClickReward;

    void SetCell(const SeasonPassProperty& prop, SeasonPassTrack& track);
    void UpdateUI();
    void UpdateFreeCell();
    void UpdatePremiumCell();
    // The connector fills to the next level, then the cell refreshes.
    void FillAnimation(float duration);
    void GetFreeReward();
    void CheckFreeReward();
    void GetPremiumReward();
    void CheckPremiumReward();

    int32_t CellIndex() const { return property_.level; }
    bool CanGetFree() const;
    bool CanGetPremium() const;

    static UISeasonPassCell* Build(engine::Transform* parent);

protected:
    void OnDisable() override;

private:
    static void Alert(const char* id);

    SeasonPassProperty property_;
    SeasonPassTrack* track_ = nullptr;
    std::vector<engine::Ref<UISeasonPassRewardCell>> premiumCells_;
    engine::TweenHandle tweener_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
