#pragma once
// The outside services' screens and where the player reaches them: the post box and the
// offer wall (side buttons shown on the street by their rules, decided again on every switch
// of view), the pay-point pages and the appeal button of the paying regions, the
// cross-promotion banner on the street and the rate prompt. Started once the game screen is
// built; it lives as long as the run.

#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/data/GameMode.h"

namespace game {

class UIViews;
class UIPostBox;
class UIFreeCash;
class UINaverPoint;
class InGameUI;

class ServiceScreens {
public:
    ServiceScreens() = default;
    static ServiceScreens& Get();

    // Builds the screens into the registry and hooks the side buttons; once.
    void Start(UIViews& views, engine::GameObject* outGame);

    // The side buttons' rules, for the current view.
    void RefreshButtons(GameMode mode);
    static bool ShowsFreeCashButton();

private:
    void OnSwitch(GameMode mode);
    void ShowPostBoxButton(bool show);
    // The point-reward icon among the offers: today's count against the limit; opens the page.
    void BuildPointIcon(InGameUI* hud, UINaverPoint* naver);
    void ShowPointStatus(const std::string& id, int16_t count, int16_t limit);

    bool started_ = false;
    GameMode mode_ = GameMode::InGame;
    engine::Ref<UIPostBox> postBox_;
    engine::Ref<UIFreeCash> freeCash_;
    engine::Ref<engine::GameObject> pointIcon_;
    engine::SubscriptionSet subscriptions_;
};

} // namespace game
