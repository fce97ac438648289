#pragma once
// Puts the point service's art on a HUD button's icon in the paying regions: the NPay art in
// Korea, the PayPay art in Japan. A condition can limit the swap to the time the button's
// feature still pays points (the first claims of the daily bonus track, the shop's first free
// diamonds); otherwise the icon the button had is put back.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace game {

class NPayIconSwapper : public engine::Component {
public:
    enum class SwapCondition : int32_t { Always = 0, DailyBonusTrack = 1, ShopFreeDia = 2 };
    // The free-diamond claims and the bonus-track position during which the art stays.
    static constexpr int64_t kShopFreeDiaClaims = 5;
    static constexpr int64_t kBonusTrackLastIdx = 10;
    // The shop's count of free-diamond claims today (the shop keeps it under this key).
    static constexpr const char* kShopFreeDiaCountKey = "shop_free_dia/count";
    // The device's ad country code ("KR", "JP", ...), empty without the outside services.
    static std::string Region();

    engine::Ref<engine::Image> icon;
    engine::SpritePtr npaySprite;
    engine::SpritePtr paypaySprite;
    SwapCondition condition = SwapCondition::Always;

    // The point service's art: NPay (Korea) and PayPay (Japan).
    static engine::SpritePtr NPaySprite();
    static engine::SpritePtr PayPaySprite();
    // Puts a swapper with both arts on a side button's icon ("imgIcon"), once; the swapper.
    static NPayIconSwapper* Attach(engine::GameObject* button, SwapCondition condition);
    // Refreshes the swapper on a button's icon, if it has one.
    static void RefreshOn(engine::GameObject* button);

    // Swaps when due, else restores the remembered icon.
    void Refresh();
    bool ShouldSwap() const;

protected:
    void OnEnable() override;

private:
    void Swap();
    void Restore();

    engine::SpritePtr originalSprite_;
};

} // namespace game
