#pragma once
// The cross-promotion banner for our other game: a tap opens its store link, and the first
// return to the game after the tap pays a one-time gift (CrossPromotionGift, which keeps its
// mark in the save record). A player whose record holds the mark never sees the gift mark again.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/data/ItemType.h"

namespace game {

class Quill_Ory : public engine::Component {
public:
    // Settings
    ItemType rewardType = ItemType::Dia;
    int rewardValue = 20;
    std::string storeURL;
    engine::Ref<engine::GameObject> gift;

    static Quill_Ory* Build(engine::Transform* parent);

    void InitBanner();
    void OpenURL();
    void ReceiveReward();
    bool hadReceive() const { return hadReceive_; }
    bool armed() const { return armed_; }

protected:
    void OnDestroy() override;

private:
    bool armed_ = false;
    bool hadReceive_ = false;
    engine::Subscription focus_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
