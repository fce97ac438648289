#pragma once
// One reward of a permanent pass's row: its icon and quantity, the received mark and, on a
// paid line not yet bought, the lock. A tap claims it (after a rewarded ad on an ad pass's paid
// line); the pass's rules decide whether it may.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/tables/PassRewardData.h"

namespace game {

class Pass;
class PassManager;

class UIPassCellItem : public engine::Component {
public:
    static constexpr float kSize = 84;

    engine::Ref<engine::Image> imgItem;
    engine::Ref<engine::Text> txtQty;
    engine::Ref<engine::GameObject> goCompleteMark;
    engine::Ref<engine::GameObject> goLock;

    void SetReward(PassManager& manager, Pass& pass, int32_t line, int32_t cellNum,
                   int32_t rewardIdx, const PassRewardProperty::RewardInfo& reward);
    void UpdateUI();
    bool IsReceivePossible() const;
    void OnTap();
    void ReceiveReward();

    static UIPassCellItem* Build(engine::Transform* parent, engine::Vec2 position);

private:
    PassManager* manager_ = nullptr;
    Pass* pass_ = nullptr;
    int32_t line_ = 0;
    int32_t cellNum_ = 0;
    int32_t rewardIdx_ = 0;
    bool waitingAd_ = false;
    engine::Subscription click_;
};

} // namespace game
