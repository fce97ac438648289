#pragma once
// The one registry through which the game reaches its screens. It holds each view under the
// name every caller knows it by, hides them all when the game scene starts, closes the focused
// view for the back key and tells the test driver which screens are open.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UIMessagePopup.h"
#include "game/ui/UITransition.h"
#include "game/ui/ViewController.h"
#include "game/ui/library/Common_Modal.h"
#include "game/ui/library/ControllerConnector.h"
#include "game/ui/library/MessageModal.h"
#include "game/ui/library/UI_Controller.h"
#include "game/ui/library/UI_EventSO.h"
#include "game/ui/library/WaitingSpinner.h"

namespace game {

class UIViews : public engine::Component {
public:
    // The registered instance, or nullptr before the game scene has built one.
    static UIViews* Instance();

    // The shared views; each screen's own view is added under its name as its screen lands.
    engine::Ref<UIMessagePopup> messagePopup;
    engine::Ref<UITransition> transition;
    engine::Ref<ViewController> loading;
    // The highlight overlay of spotlights and guided moments.
    engine::Ref<UIFocus> focus;
    // The UI library: its request broker, its event channel, its controller and the panels
    // the controller opens.
    ControllerConnector connector;
    UI_EventSO uiEvents;
    engine::Ref<UI_Controller> uiController;
    engine::Ref<WaitingSpinner> waitingSpinner;
    engine::Ref<MessageModal> messageModal;
    engine::Ref<Common_Modal> commonModal;

    // Views by name (the field names above, and every view registered with Add).
    void Add(std::string name, ViewController* view);
    ViewController* Find(std::string_view name) const;
    template <class T>
    T* Get(std::string_view name) const {
        return dynamic_cast<T*>(Find(name));
    }
    // The registered name of a view, or its object's name.
    std::string NameOf(const ViewController& view) const;

    // Closes the top view of the back stack, when there is one.
    void CloseFocusedView();
    // The open views' names, front last (by layer, then sort order).
    std::vector<std::string> OpenScreenNames() const;

    // Builds the registry's canvas with the shared views under a parent (a root when none),
    // with the back key closing the focused view until the game controller takes the key over;
    // views of the scene added under it before it wakes start hidden.
    static UIViews* Build(engine::Transform* parent = nullptr);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    std::map<std::string, engine::Ref<ViewController>, std::less<>> views_;
    engine::Subscription screensProvider_;
    engine::Subscription inputLock_;
};

} // namespace game
