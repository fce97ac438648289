#pragma once
// One tab of the permanent pass screen: its pass's title, the paid line's heading, and the
// scrolled list of its milestone rows, scrolled to the first row with something to claim.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Text.h"
#include "game/passes/UIPassCell.h"

namespace game {

class Pass;
class PassManager;

class UIPassContent : public engine::Component {
public:
    engine::Ref<engine::GameObject> rootCell;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::GameObject> goPaidMenus;

    void SetPass(PassManager& manager, Pass& pass);
    Pass* GetPass() const { return pass_; }
    const std::vector<engine::Ref<UIPassCell>>& Cells() const { return cells_; }
    void UpdateUI();
    void UpdateReceivableCell();

    static UIPassContent* Build(engine::Transform* parent, int index);

private:
    Pass* pass_ = nullptr;
    std::vector<engine::Ref<UIPassCell>> cells_;
    engine::TweenHandle scroll_;
};

} // namespace game
