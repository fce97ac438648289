#pragma once
// The receiver of points-programme purchases: one row per waiting product (its name, the kind
// and amount of its reward, its picture) and a button that grants and confirms them. Leaving it
// any other way grants nothing; the purchases are offered again after the next switch of view.

#include <vector>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/shop/GooglePoints.h"
#include "game/ui/ViewController.h"

namespace game {

class UIGoogleReceiver : public ViewController {
public:
    engine::Ref<engine::GameObject> contents;

    // Fills the list for the map and shows the receiver at once.
    void Show(const GooglePoints::PendingMap& map);
    void OnBtnClick();
    size_t RowCount() const { return instances_.size(); }

    static UIGoogleReceiver* Build(engine::Transform* parent);

private:
    void ClearInstances();

    GooglePoints::PendingMap map_;
    std::vector<engine::Ref<engine::GameObject>> instances_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
