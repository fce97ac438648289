#pragma once
// The manager hire screen, opened by a finished floor's hire button: the floor and its manager,
// the diamond price (red while the player has fewer diamonds, following every change) and the
// rewards that come with hiring. Hiring goes through the street's controller, which charges and
// pays once: a second tap, or a manager already hired, charges nothing. Short of diamonds the
// wallet opens its own offer and the screen stays open.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

class UIBuildCharacterDetail : public ViewController {
public:
    static constexpr const char* kName = "buildCharacterDetail";

    // The hire itself; true when the manager was hired now.
    std::function<bool(int32_t buildId)> onHire;
    engine::Ref<engine::Text> txtTitle;
    engine::Ref<engine::Text> txtName;
    engine::Ref<engine::Text> txtCostDia;
    engine::Ref<engine::Image> chImage;
    engine::Ref<engine::Image> storeImg;
    engine::Ref<engine::GameObject> outPurchase;
    engine::Ref<engine::Button> btn;

    UIBuildCharacterDetail& SetCharacter(int32_t buildId);
    void SetCharacterText();
    void SetPurchaseItems();
    void UpdateBtn();
    void OnClick(int idx);
    engine::Button* HireBtn() const { return btn.get(); }
    int32_t BuildId() const { return buildId_; }

    static UIBuildCharacterDetail* Build(UIViews& views);

protected:
    void Init() override;
    void OnWillOpen() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    int32_t buildId_ = 0;
    engine::Subscription diaChanged_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
