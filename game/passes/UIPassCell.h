#pragma once
// One milestone row of a permanent pass: its label, its free rewards on the left and its paid
// rewards on the right, and the dim over it while its count has not reached it.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/data/tables/PassRewardData.h"
#include "game/passes/UIPassCellItem.h"

namespace game {

class Pass;
class PassManager;

class UIPassCell : public engine::Component {
public:
    static constexpr float kHeight = 110;
    static constexpr float kWidth = 640;

    engine::Ref<engine::GameObject> goDim;
    engine::Ref<engine::Text> txtNum;
    engine::Ref<engine::GameObject> rootLeftItem;
    engine::Ref<engine::GameObject> rootRightItem;

    void SetPassReward(PassManager& manager, Pass& pass, int32_t num,
                       const PassRewardProperty& row);
    bool IsOpened() const { return !goDim || !goDim->activeSelf(); }
    bool IsFreeReceivedPossible() const;
    bool IsPaidReceivedPossible() const;
    void UpdateDim();
    void UpdatePaidCells();
    void UpdateUI();

    static UIPassCell* Build(engine::Transform* parent);

private:
    PassManager* manager_ = nullptr;
    Pass* pass_ = nullptr;
    int32_t num_ = 0;
    std::vector<engine::Ref<UIPassCellItem>> freeCells_;
    std::vector<engine::Ref<UIPassCellItem>> paidCells_;
};

} // namespace game
