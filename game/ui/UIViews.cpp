/*
 * Builds and keeps the set of game views and reports which of them are open. Build lays the views
 * out under one root and registers them by name through Add; Awake hides the active ones,
 * registers this object for Instance and installs a provider of open screen names. That provider
 * calls OpenScreenNames and appends the library's active panels. OnDestroy withdraws what Awake
 * set up.
 */
#include "game/ui/UIViews.h"

#include <algorithm>

#include "engine/render/RenderModule.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/OpenScreens.h"
#include "game/data/GameRun.h"
#include "game/ui/UIFactory.h"
#include "game/ui/ViewBackKey.h"
#include "game/ui/library/UI_Controller.h"

namespace game {

UIViews* UIViews::Instance() {
    return GameRun::Registered<UIViews>();
}

void UIViews::Awake() {
    // Every view laid out active starts hidden; the ones already hidden stay so.
    for (auto* view : gameObject().GetComponentsInChildren<ViewController>(false)) {
        view->gameObject().SetActive(false);
    }
    GameRun::Replace(this);
    // The game scene's root hands in its own input lock; until it does, views animating in
    // switch the UI input off and on themselves.
    if (!ViewController::HasInputLockHandler()) {
        // The result is kept so that OnDestroy can withdraw the handler.
        inputLock_ = ViewController::SetInputLockHandler(
            [](bool locked) { engine::EventSystem::Get().SetInputEnabled(!locked); });
    }
    // Should the provider be asked once this object is gone, the Ref tests false and only the
    // panels are named.
    engine::Ref<UIViews> self(this);
    // The UI library's panels (the settings) draw over the views, so they come last.
    screensProvider_ = engine::OpenScreens::Get().SetProvider([self] {
        std::vector<std::string> names;
        if (self) {
            names = self->OpenScreenNames();
        }
        if (auto* panels = UI_Controller::GetUIController()) {
            for (UIType type : panels->activateUIs()) {
                names.emplace_back(UITypeName(type));
            }
        }
        return names;
    });
}

void UIViews::OnDestroy() {
    screensProvider_.Reset();
    inputLock_.Reset();
    GameRun::Unregister(this);
}

void UIViews::Add(std::string name, ViewController* view) {
    // A second view under the same name replaces the first.
    views_.insert_or_assign(std::move(name), engine::Ref<ViewController>(view));
}

ViewController* UIViews::Find(std::string_view name) const {
    auto it = views_.find(name);
    return it == views_.end() ? nullptr : it->second.get();
}

// A view that was not passed to Add goes by its object's name; one added under two names gets the
// first in the map's order.
std::string UIViews::NameOf(const ViewController& view) const {
    for (const auto& [name, ref] : views_) {
        if (ref.get() == &view) {
            return name;
        }
    }
    return view.gameObject().name();
}

void UIViews::CloseFocusedView() {
    if (auto* view = ViewController::GetFocusedView()) {
        view->Close();
    }
}

std::vector<std::string> UIViews::OpenScreenNames() const {
    struct Shown {
        int layer;
        int order;
        size_t index;
        const ViewController* view;
    };
    std::vector<Shown> shown;
    auto views = gameObject().GetComponentsInChildren<ViewController>(true);
    for (size_t i = 0; i < views.size(); ++i) {
        auto* view = views[i];
        // Also drops a view that is itself active but sits under a hidden parent.
        if (!view->gameObject().activeInHierarchy()) {
            continue;
        }
        auto* canvas = view->GetComponent<engine::Canvas>();
        // A view without a canvas of its own counts as layer 0, order 0.
        shown.push_back(
            {canvas ? canvas->sortingLayer() : 0, canvas ? canvas->sortingOrder() : 0, i, view});
    }
    // Back to front: views at (layer 0, order 5), (0, 2) and (1, 0) come out as (0, 2), (0, 5),
    // (1, 0). The sort is stable, so views with equal keys keep the order in which the tree gave
    // them.
    std::stable_sort(shown.begin(), shown.end(), [](const Shown& a, const Shown& b) {
        return a.layer != b.layer ? a.layer < b.layer : a.order < b.order;
    });
    std::vector<std::string> names;
    for (const auto& s : shown) {
        names.push_back(NameOf(*s.view));
    }
    return names;
}

UIViews* UIViews::Build(engine::Transform* parent) {
    auto* root = engine::GameObject::CreateUI("UIViews", parent);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    // Under a parent the views rely on a canvas above them; a root on its own has to bring one.
    if (!parent) {
        root->AddComponent<engine::Canvas>();
    }
    auto* loading = UIFactory::Fill("loading", &root->transform());
    auto* loadingView = loading->AddComponent<ViewController>();
    loadingView->tweenType = ViewController::TweenType::None;
    loadingView->preventBackbutton = true;
    UIFactory::Panel(loading, engine::Color::FromRgba8(24, 22, 30, 200));
    auto* popup = UIMessagePopup::Build(&root->transform());
    auto* focus = UIFocus::Build(&root->transform());
    auto* transition = UITransition::Build(&root->transform());

    // Added after the child views, so that the sweep in Awake finds them. This method does not
    // hide loading itself and leaves that to the sweep.
    auto* views = root->AddComponent<UIViews>();
    root->AddComponent<ViewBackKey>();
    views->messagePopup = popup;
    views->transition = transition;
    views->loading = loadingView;
    views->focus = focus;
    views->Add("focus", focus);
    views->Add("messagePopup", popup);
    views->Add("transition", transition);
    views->Add("loading", loadingView);
    // The modals and the spinner are made in a callback because their parent arrives only as its
    // argument.
    views->uiController = UI_Controller::Build(
        &root->transform(), views->uiEvents, views->connector, [views](engine::Transform& panels) {
            views->messageModal = MessageModal::Build(&panels);
            views->commonModal = Common_Modal::Build(&panels);
            views->waitingSpinner = WaitingSpinner::Build(&panels);
        });
    return views;
}

} // namespace game
