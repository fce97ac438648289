#pragma once
// The ad-removal banner that other screens carry: while the ad removal is not owned it shows
// its title in the player's language (kept in step with a change of language while shown) and
// a tap opens the ad-removal offer in place of the screen that holds it. The banner slot shows
// either that banner or the offer wall's, the offer wall's whenever it may be shown.

#include <array>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/ui/LangCodes.h"

namespace game {

class ViewController;

class Remove_Banner : public engine::Component {
public:
    // Scene references and settings.
    engine::Ref<ViewController> view;
    engine::Ref<engine::Text> titleBase;
    // English or any other language, Korean, Japanese, Chinese.
    std::array<std::string, 4> titles;
    engine::Vec3 fixedScale{0.7f, 0.7f, 0.7f};

    void OnClick();
    // The title of a language: Korean 1, Japanese 2, both Chinese 3, anything else 0.
    static int TitleIndex(LangCodes code);
    void ApplyTitle();

    // A banner of `size` under the parent; `holder` is the screen it closes.
    static Remove_Banner* Build(engine::Transform* parent, engine::Vec2 size);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::SubscriptionSet clicks_;
};

class BannerSlotController : public engine::Component {
public:
    engine::Ref<engine::GameObject> freeCashBanner;
    engine::Ref<engine::GameObject> removeBanner;

    // A slot of `size` with both banners under the parent.
    static BannerSlotController* Build(engine::Transform* parent, engine::Vec2 size);

protected:
    void OnEnable() override;

private:
    engine::SubscriptionSet clicks_;
};

} // namespace game
