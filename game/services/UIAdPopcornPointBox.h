#pragma once
// The point box: after a rewarded ad has paid, it sends the player to the ad network's
// point-reward page. Its icon shows the point service of the player's region.

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "game/ui/ViewController.h"

namespace game {

class UIAdPopcornPointBox : public ViewController {
public:
    static constexpr const char* kName = "adPopcornPointBox";
    // The box's own art, kept outside the paying regions.
    static constexpr const char* kDefaultIcon = "Img/PointService/PointBox";

    engine::Ref<engine::Image> icon;
    engine::SpritePtr npaySprite;
    engine::SpritePtr paypaySprite;

    static UIAdPopcornPointBox* Build(engine::Transform* parent);
    void OnButton();

protected:
    void OnWillOpen() override;

private:
    engine::SubscriptionSet clicks_;
};

} // namespace game
