#pragma once
// The merge pass's upsell: shown when a new generator's information closes, while the merge
// pass has not been bought. It pictures two items of the generator's group; its ticket button
// closes it and, unless the pass was bought meanwhile, leads to the pass screen's merge tab.

#include <functional>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Image.h"
#include "game/ui/ViewController.h"

namespace game {

class MergePass : public ViewController {
public:
    static constexpr const char* kSku = "qz_pass_achv_03_merge";
    // The pass screen's tab of the merge pass.
    static constexpr int kMergeTab = 2;

    engine::Ref<engine::Image> cell1_Item;
    engine::Ref<engine::Image> cell2_Item;
    // Opens the pass screen at a tab; the pass screen sets it when it exists.
    std::function<void(int tab)> openPass;

    static bool CanOpen();
    // Pictures the group's items of level 3 and 7 and returns the popup to open.
    MergePass& SetItem(int32_t group);
    void OnClickTicket();

    static MergePass* Build(engine::Transform* parent);

private:
    engine::SubscriptionSet clicks_;
};

// A screen of the daily check-in's family without behaviour of its own.
class UIAttendance : public ViewController {};

} // namespace game
