#pragma once
// The UI library's controller: it registers every library panel under it by its kind, opens
// panels with a sort order of ten per open panel (and a pooled dim backdrop one below), closes
// them when they announce their close on the event channel, and closes the last one for the
// back key. Panels laid out with playOnAwake open at start, one per frame, while the UI input
// is off; the others start hidden. Callers that must not hold the controller go through the
// request broker (ControllerConnector), which the controller answers while it is enabled.
//
//   auto* modal = UI_Controller::GetUIController()->Open<MessageModal>(
//       UIType::MessageModal, UI_Controller::kPopupLayer);
//   modal->SetupMessage("", "game_quit_desc");
//   modal->SetupBtn({{"btn_confirm", [] { ... }}});

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "game/ui/library/Dim.h"
#include "game/ui/library/UI_Base.h"
#include "game/ui/library/UI_Pool.h"

namespace game {

class ControllerConnector;
class UI_EventSO;

class UI_Controller : public engine::Component {
public:
    // The layers panels open on: the front popups, and the one above them for waits.
    static constexpr const char* kPopupLayer = "Popup-1";
    static constexpr const char* kWaitingLayer = "Waiting";
    static constexpr int kPoolCount = 3;

    // The game scene's controller, or nullptr.
    static UI_Controller* GetUIController();

    // Laid out with the controller.
    engine::Ref<Dim> dim;
    UI_EventSO* eventSo = nullptr;
    ControllerConnector* connector = nullptr;

    // Opens the panel of a kind on a sorting layer; throws "UI not found: {kind}" when no
    // panel of that kind is registered.
    UI_Base* Open(UIType uiType, const std::string& id);
    template <class T>
    T* Open(UIType uiType, const std::string& id) {
        return dynamic_cast<T*>(Open(uiType, id));
    }
    // Hides a panel that closed and gives its backdrop back to the pool.
    void Close(UI_Base* ui);
    // The back key's first step: closes the panel opened last; false when none is open.
    bool CloseLastActiveUI();
    // Opens the settings panel once.
    void OpenSetting();
    void EventSystemLock();
    void EventSystemUnLock();
    // Takes a panel laid out under the controller after it started (a subsystem's own panel),
    // hidden until it is opened.
    void Register(UI_Base& panel);
    // Runs the start-up walk over the panels again.
    void OnStartUI();
    // Destroys the pooled objects and forgets the open panels.
    void Dispose();

    // The kinds of the open panels, in opening order.
    const std::vector<UIType>& activateUIs() const { return activateUIs_; }
    UI_Base* Find(UIType type) const;
    // Whether a panel of the kind is open.
    bool IsActive(UIType type) const;
    // Whether the settings panel is open in the game scene (the board ignores touches then).
    static bool IsSettingOpen();
    UI_Pool& pool() { return *pool_; }

    // The controller with its backdrop template under a parent, and the panels that
    // `buildPanels` lays out under it; it starts once they are all there.
    static UI_Controller* Build(engine::Transform* parent, UI_EventSO& eventSo,
                                ControllerConnector& connector,
                                const std::function<void(engine::Transform& root)>& buildPanels);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void BuildRegistry();
    engine::Task<> ActivateUIs();

    std::map<UIType, engine::Ref<UI_Base>> serializedDatabase_;
    std::vector<UIType> activateUIs_;
    std::optional<UI_Pool> pool_;
    engine::Subscription closeSub_;
    engine::Subscription report_;
};

} // namespace game
