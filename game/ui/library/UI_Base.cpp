/*
 * Shows and hides one library panel on a canvas of its own. OpenExecute activates the object,
 * which brings on OnEnable and the show animation, then sets the canvas's layer and order and
 * places the backdrop behind the panel. Close only announces; the controller listening on the
 * channel does the hiding, and OnDisable then clears the order.
 */
#include "game/ui/library/UI_Base.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/ui/ModalAction.h"
#include "game/ui/PopupAction.h"
#include "game/ui/library/Dim.h"
#include "game/ui/library/UI_EventSO.h"

namespace game {

const char* UITypeName(UIType type) {
    switch (type) {
    case UIType::MessageModal:
        return "MessageModal";
    case UIType::WaitingSpinner:
        return "WaitingSpinner";
    case UIType::Setting_Modal:
        return "Setting_Modal";
    case UIType::Common_Modal:
        return "Common_Modal";
    case UIType::DevAlert:
        return "DevAlert";
    }
    return "?";
}

void UI_Base::SetDim(Dim* dim) {
    dim_ = dim;
}

void UI_Base::Awake() {
    canvas_ = gameObject().GetOrAddComponent<engine::Canvas>();
    canvas_->SetOverrideSorting(true);
    canvas_->SetSortingOrder(0);
}

void UI_Base::OnEnable() {
    std::shared_ptr<ITweenAction> action;
    if (tweenType == TweenType::Popup) {
        action = std::make_shared<PopupAction>();
    } else if (tweenType == TweenType::Modal) {
        action = std::make_shared<ModalAction>();
    }
    engine::Ref<UI_Base> self(this);
    auto opened = [self] {
        if (self && self->OnOpen) {
            self->OnOpen();
        }
    };
    // With TweenType::None there is no animation to wait for, so OnOpen runs inside OnEnable.
    if (!action) {
        opened();
        return;
    }
    engine::Tweens::Kill(&transform(), true);
    action->TweenSet(gameObject());
    // The callback holds the action as well, which keeps it alive after this method returns.
    action->PlayTween([opened, action] { opened(); });
}

void UI_Base::OnDisable() {
    if (canvas_) {
        canvas_->SetSortingOrder(0);
    }
    currentSortOrder = 0;
}

bool UI_Base::isOpen() const {
    return gameObject().activeSelf();
}

void UI_Base::Close() {
    // The callback runs before the announcement, so before the controller hides the panel and
    // takes its backdrop.
    if (OnClose) {
        OnClose();
    }
    if (eventSo) {
        eventSo->OnClose().Raise(this);
    }
}

void UI_Base::Initialize(Dim* dim, UIType type) {
    dim_ = dim;
    type_ = type;
}

void UI_Base::OpenExecute(const std::string& id, int sortOrder) {
    gameObject().SetActive(true);
    if (canvas_) {
        canvas_->SetSortingLayerName(id);
        canvas_->SetSortingOrder(sortOrder);
        currentSortOrder = canvas_->sortingOrder();
    }
    if (useDim && dim_) {
        auto& dim = dim_->transform();
        dim.SetParent(transform().parent(), false);
        dim.SetAsFirstSibling();
        engine::Ref<UI_Base> self(this);
        std::function<void()> onClick;
        if (dimClickClose) {
            onClick = [self] {
                if (self) {
                    self->Close();
                }
            };
        }
        // A panel at order 20 gets its backdrop at 19, in front of a panel at 10 on the same
        // layer. Without dimClickClose, onClick is empty and a click does not close the panel.
        dim_->SetDim("Popup-1", currentSortOrder - 1, std::move(onClick));
    }
}

} // namespace game
