#pragma once
// A panel of the UI library (the message modal, the common modal, the waiting spinner). The
// library's controller opens it by its kind (UI_Controller::Open), which gives it a sort order
// by the number of panels open and, when it wants one, a pooled dim backdrop behind it; its
// Close hands it back through the library's event channel. A panel class builds its own
// content in code and returns its kind from uiType().

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace game {

class Dim;
class UI_EventSO;

// The library's panel kinds.
enum class UIType : int32_t {
    MessageModal = 0,
    WaitingSpinner = 1,
    Setting_Modal = 2,
    Common_Modal = 3,
    DevAlert = 4,
};
const char* UITypeName(UIType type);

class UI_Base : public engine::Component {
public:
    // The animation played each time the panel shows.
    enum class TweenType : int32_t { Popup = 0, Modal = 1, None = 2 };

    // Settings laid out with the panel.
    TweenType tweenType = TweenType::Popup;
    bool playOnAwake = false;
    bool useDim = true;
    bool dimClickClose = false;
    int32_t currentSortOrder = 0;
    UI_EventSO* eventSo = nullptr;

    bool PlayOnAwake() const { return playOnAwake; }
    bool UseDim() const { return useDim; }
    UIType Type() const { return type_; }
    Dim* GetDim() const { return dim_.get(); }
    void SetDim(Dim* dim);
    engine::Canvas* canvas() const { return canvas_.get(); }
    virtual UIType uiType() const = 0;

    // Set by callers: OnOpen runs when the show animation ends, OnClose at every Close.
    std::function<void()> OnWillOpen;
    std::function<void()> OnOpen;
    std::function<void()> OnClose;

    // Runs OnClose and hands the panel back to the controller.
    void Close();
    // Shown: opened and not closed since.
    bool isOpen() const;

    // The controller's open sequence: takes the backdrop and the kind, then shows the panel on
    // the sorting layer `id` at `sortOrder`.
    virtual void Initialize(Dim* dim, UIType type);
    virtual void OpenExecute(const std::string& id, int sortOrder);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    UIType type_ = UIType::MessageModal;
    engine::Ref<Dim> dim_;
    engine::Ref<engine::Canvas> canvas_;
};

} // namespace game
