#pragma once
// The popups of the weekday event passes: the start popup of each type ("eventPassStart_<Type>"),
// which starts a run once it has opened, and the end popup ("eventPassEnd") shown when a run
// ends.

#include <string>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/data/EventPassType.h"
#include "game/ui/UILeftTimer.h"
#include "game/ui/ViewController.h"

namespace game {

class EventPassManager;
class UIEventPass;
class UIViews;
struct EventPass;

class UIEventPassStartPopup : public ViewController {
public:
    EventPassType eventPassType = EventPassType::None;
    engine::Ref<UILeftTimer> timer;
    EventPassManager* manager = nullptr;
    engine::Ref<UIEventPass> passScreen;

    // Armed until it opens; each end of its type's run arms it again.
    bool CanOpen() const;
    void SetCanOpen(bool value);
    const EventPass* Pass() const { return pass_; }

    static UIEventPassStartPopup* Build(UIViews& views, EventPassType type);
    static std::string ViewName(EventPassType type);

protected:
    void OnDidOpen() override;
    void FixedUpdate() override;

private:
    const EventPass* pass_ = nullptr;
    engine::SubscriptionSet clicks_;
};

class UIEventPassEnd : public ViewController {
public:
    static constexpr const char* kName = "eventPassEnd";

    engine::Ref<engine::Text> title;
    engine::Ref<engine::GameObject> confirmBtn;

    UIEventPassEnd& SetTitle(EventPassType type);

    static UIEventPassEnd* Build(UIViews& views);

protected:
    void OnWillOpen() override;
    void OnDidOpen() override;

private:
    engine::SubscriptionSet clicks_;
};

} // namespace game
