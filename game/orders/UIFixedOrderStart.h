#pragma once
// The fixed-order line's one-time introduction. Opening it opens the line: the line's unlock
// and the popup's own flag are set, a welcome generator drops into the event box and the order
// bar puts up its fixed-order cell. Its confirm button grows in after a short pause.

#include <cstdint>
#include <functional>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Button.h"
#include "game/ui/ViewController.h"

namespace game {

class UIOrderList;
class UIViews;

class UIFixedOrderStart : public ViewController {
public:
    static constexpr const char* kName = "fixedOrderStart";
    // The welcome item dropped into the event box.
    static constexpr int32_t kWelcomeGroup = 9000;
    static constexpr int32_t kWelcomeValue = 3;
    // The player's level the line waits for (above it), and the tutorials it follows.
    static constexpr int32_t kLevelAbove = 7;

    engine::Ref<engine::Button> confirmBtn;

    // True once the popup has been shown.
    static bool CanOpen();
    // Whether the feature unlock opens it now: the level, the tutorials, not shown before and
    // not open.
    static bool IsDue();
    // Opens the registered popup when it is due; false otherwise.
    static bool TryOpen();
    void OnClickConfirm();

    // `bar` finds the order bar (it may not exist).
    static UIFixedOrderStart* Build(UIViews& views, std::function<UIOrderList*()> bar);

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;

private:
    std::function<UIOrderList*()> bar_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
