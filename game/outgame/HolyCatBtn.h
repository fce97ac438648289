#pragma once
// The auto-collect cat's button on the street, shown once the street has more than four
// floors: its badge counts the work items waiting on floors whose manager works, and a hint
// points at it until the one free flight is spent. The flight is the product "qz_autocat_2";
// without it a tap asks the cat's offer (which grants the free flight or sells the product).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/data/GameRun.h"

namespace game {

class HolyCat;
class OutGameController;

// The cat's offer screen as the street reaches it: the shop sets itself for as long as it lives.
class IAutoCatOffer {
public:
    virtual ~IAutoCatOffer() = default;
    // Opens the offer; on the free flight it starts the cat with `startCat`.
    virtual void OpenAutoCatOffer(std::function<void()> startCat) = 0;

    static IAutoCatOffer* Current() { return GameRun::Attached<IAutoCatOffer>(); }
    [[nodiscard]] static engine::Subscription Set(IAutoCatOffer* offer) {
        return GameRun::Attach(offer);
    }
};

class HolyCatBtn : public engine::Component {
public:
    static constexpr const char* kProductSku = "qz_autocat_2";
    // The street needs more floors than this before the cat comes.
    static constexpr int kMinBuilds = 4;

    engine::Ref<HolyCat> holyCat;
    engine::Ref<engine::GameObject> pointer;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::Text> qty;

    void OnUpdateIndicatorUI();
    void OnPointerClick();
    void StartAutoCat();
    // Whether the row is long enough for the button to show.
    void UpdateVisible();

    static bool OwnsProduct();
    static bool FreeUseSpent();

    static HolyCatBtn* Build(engine::Transform* parent, OutGameController& ctr, HolyCat& cat);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<OutGameController> ctr_;
    engine::Ref<engine::GameObject> body_;
    engine::Subscription reward_;
    engine::Subscription added_;
    engine::Subscription click_;
};

} // namespace game
