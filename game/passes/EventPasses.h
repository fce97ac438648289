#pragma once
// The weekday event passes in the running game: the pass screen, each type's start popup, the
// end popup and the order bar's cell. It offers the start popup on each arrival on the board,
// shows the cell while a run goes on, counts one point for each mark that lands (one listener
// for the whole run, so a mark counts once however often the cell is bound), grants the pass
// line a purchase pays and reports the run's rewards to the dump.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/data/EventPassType.h"
#include "game/passes/EventPassSO.h"

namespace game {

class EventPassManager;
class InGameParticleProvider;
class UIEventPass;
class UIEventPassEnd;
class UIEventPassOrderListCell;
class UIEventPassStartPopup;
class UIOrderList;
class UIViews;

class EventPasses {
public:
    // Reads each type's table; one that is missing or damaged is left out and named among the
    // game tables' damaged ones.
    EventPasses();
    static EventPasses* Current();

    struct Scene {
        EventPassManager* manager = nullptr;
        UIViews* views = nullptr;
        UIOrderList* orderBar = nullptr;
    };
    void Start(const Scene& scene);

    // The order bar's cell: shown, bound to the running type, while a run goes on.
    void UpdateEventPassCell();
    // On the board: the start popup of the pass that may start now, once per idle period;
    // true when it opened.
    bool OfferStartPopup();
    // One mark of `type` reached the cell.
    void CountPoint(EventPassType type);
    // A paid product: the pass line of the pass with that product. False for any other.
    bool GrantProduct(const std::string& sku);

    UIEventPass* Screen() const { return screen_.get(); }
    UIEventPassOrderListCell* Cell() const { return cell_.get(); }
    UIEventPassStartPopup* StartPopup(EventPassType type) const;
    UIEventPassEnd* EndPopup() const { return end_.get(); }
    nlohmann::ordered_json Report() const;

private:
    void AttachParticles();

    Scene scene_;
    std::map<EventPassType, EventPassSO> tables_;
    engine::Ref<UIEventPass> screen_;
    engine::Ref<UIEventPassEnd> end_;
    engine::Ref<UIEventPassStartPopup> starts_[2];
    engine::Ref<UIEventPassOrderListCell> cell_;
    engine::Ref<InGameParticleProvider> particles_;
    bool cellInBar_ = false;
    bool started_ = false;
    engine::SubscriptionSet subs_;
    engine::Subscription arrived_;
    engine::Subscription report_;
};

} // namespace game
