#pragma once
// A customer quest's cell of the order bar: the quest item, the quest's name, the items handed
// in out of all, and a badge while a step or the clear can be claimed. A tap opens the quest's
// screen on its list of steps. The bar makes one per running quest and removes it when the
// quest is cleared.

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

class CustomerQuest;

class UIOrderListCustomerQuestCell : public engine::Component {
public:
    static constexpr float kWidth = 112;

    // Scene references.
    engine::Ref<engine::Text> txtQuestName;
    engine::Ref<engine::Image> imgMergeItem;
    engine::Ref<engine::Text> txtProgress;
    engine::Ref<engine::GameObject> goIndicator;
    engine::Ref<engine::Image> progressSlider;
    // Set by the bar: the cell's tap.
    std::function<void(UIOrderListCustomerQuestCell&)> onClick;

    // Shows the character's quest; false (the cell is to go) when it has none.
    bool SetCustomerQuest(int32_t characterId);
    void UpdateProgress();
    int32_t CharacterId() const { return characterId_; }
    CustomerQuest* quest() const { return quest_; }
    // The landing bump when a handed-in item arrives.
    void Bump();

    static UIOrderListCustomerQuestCell* Build(engine::Transform* parent);

protected:
    void OnDestroy() override;

private:
    int32_t characterId_ = 0;
    CustomerQuest* quest_ = nullptr;
    engine::Subscription click_;
};

} // namespace game
