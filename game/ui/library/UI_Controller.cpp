/*
 * Keeps two records: the registry, which maps a kind to its panel, and the list of open kinds in
 * opening order. Open looks a panel up, lends it a pooled backdrop, appends its kind and shows it
 * at an order taken from the list's length. A panel's own Close travels over the event channel to
 * Close here, which undoes those steps. The registry has to be filled before the start-up walk or
 * an Open can find anything.
 */
#include "game/ui/library/UI_Controller.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "engine/task/Tasks.h"
#include "engine/ui/EventSystem.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/ui/UIFactory.h"
#include "game/ui/library/ControllerConnector.h"
#include "game/ui/library/UI_EventSO.h"

namespace game {

UI_Controller* UI_Controller::GetUIController() {
    return GameRun::Registered<UI_Controller>();
}

void UI_Controller::Awake() {
    GameRun::Replace(this);
    // Open and Close use the pool without checking it, so it has to exist before the first panel
    // is opened.
    pool_.emplace(*this, kPoolCount);
    // The dump lists the open panels, last opened last.
    engine::Ref<UI_Controller> self(this);
    report_ = engine::StateReport::Add("uiPanels", [self] {
        auto open = nlohmann::ordered_json::array();
        if (self) {
            for (UIType type : self->activateUIs_) {
                open.push_back(UITypeName(type));
            }
        }
        return open;
    });
}

void UI_Controller::OnEnable() {
    if (connector) {
        engine::Ref<UI_Controller> self(this);
        connector->SetOpenUIHandler([self](UIType type, const std::string& id) -> UI_Base* {
            return self ? self->Open(type, id) : nullptr;
        });
    }
    if (eventSo) {
        engine::Ref<UI_Controller> self(this);
        // The subscription lives in closeSub_, which OnDisable resets, so a disabled controller no
        // longer reacts to closes and enabling it again leaves one subscription.
        closeSub_ = eventSo->OnClose().Subscribe([self](UI_Base* ui) {
            if (self) {
                self->Close(ui);
            }
        });
    }
    // The walk started next copies the registry, so the registry is rebuilt first.
    BuildRegistry();
    engine::StartTask(*this, ActivateUIs());
}

void UI_Controller::OnDisable() {
    closeSub_.Reset();
}

void UI_Controller::OnDestroy() {
    report_.Reset();
    Dispose();
    GameRun::Unregister(this);
}

void UI_Controller::BuildRegistry() {
    serializedDatabase_.clear();
    // Inactive panels are asked for too, since a panel such as the waiting spinner is built
    // hidden. If two panels share a kind, the one visited later replaces the earlier.
    for (auto* panel : gameObject().GetComponentsInChildren<UI_Base>(true)) {
        panel->eventSo = eventSo;
        serializedDatabase_.insert_or_assign(panel->uiType(), engine::Ref<UI_Base>(panel));
    }
}

void UI_Controller::Register(UI_Base& panel) {
    panel.eventSo = eventSo;
    serializedDatabase_.insert_or_assign(panel.uiType(), engine::Ref<UI_Base>(&panel));
    // A kind that is already in the open list is left as it is; hiding the panel here would leave
    // its entry behind.
    if (std::find(activateUIs_.begin(), activateUIs_.end(), panel.uiType()) == activateUIs_.end()) {
        panel.gameObject().SetActive(false);
    }
}

engine::Task<> UI_Controller::ActivateUIs() {
    // A copy: an open during the walk may change the registry.
    auto panels = serializedDatabase_;
    std::vector<std::pair<UIType, engine::Ref<UI_Base>>> starting;
    for (const auto& [type, panel] : panels) {
        if (!panel) {
            continue;
        }
        if (panel->PlayOnAwake()) {
            starting.emplace_back(type, panel);
        } else {
            panel->gameObject().SetActive(false);
        }
    }
    // With nothing to start, the UI input is never touched.
    if (starting.empty()) {
        co_return;
    }
    // The starting panels open one a frame, with the UI input off meanwhile.
    EventSystemLock();
    for (const auto& [type, panel] : starting) {
        // Frames pass between the openings, so each panel is tested again before its turn.
        if (panel) {
            Open(type, kPopupLayer);
        }
        co_await engine::Tasks::EndOfFrame();
    }
    EventSystemUnLock();
}

void UI_Controller::OnStartUI() {
    engine::StartTask(*this, ActivateUIs());
}

// An unregistered kind and an empty reference both give null, so Open throws for either.
UI_Base* UI_Controller::Find(UIType type) const {
    auto it = serializedDatabase_.find(type);
    return it == serializedDatabase_.end() ? nullptr : it->second.get();
}

bool UI_Controller::IsActive(UIType type) const {
    return std::find(activateUIs_.begin(), activateUIs_.end(), type) != activateUIs_.end();
}

bool UI_Controller::IsSettingOpen() {
    auto* controller = GetUIController();
    return controller && controller->IsActive(UIType::Setting_Modal);
}

UI_Base* UI_Controller::Open(UIType uiType, const std::string& id) {
    auto* panel = Find(uiType);
    if (!panel) {
        throw std::runtime_error(fmt::format("UI not found: {}", UITypeName(uiType)));
    }
    // A panel opened again while it is open keeps one backdrop, not one per open.
    if (auto* old = panel->GetDim();
        old && std::find(activateUIs_.begin(), activateUIs_.end(), uiType) != activateUIs_.end()) {
        // Returned before the Get below, so that Get can hand out the same backdrop instead of
        // cloning another.
        pool_->Release(*old);
        panel->SetDim(nullptr);
    }
    Dim* backdrop = nullptr;
    if (panel->UseDim() && dim) {
        backdrop = pool_->Get<Dim>(&transform(), *dim);
    }
    panel->Initialize(backdrop, uiType);
    activateUIs_.push_back(uiType);
    // The kind is already in the list, so the first panel opens at 10 and its backdrop sits at 9;
    // the next gets 20 and 19. Opening the same panel twice adds a second entry, which raises it
    // from 10 to 20.
    panel->OpenExecute(id, static_cast<int>(activateUIs_.size()) * 10);
    return panel;
}

void UI_Controller::Close(UI_Base* ui) {
    if (!ui) {
        return;
    }
    const UIType type = ui->Type();
    // A repeated close finds no entry and stops here, so a backdrop is not released twice.
    if (std::find(activateUIs_.begin(), activateUIs_.end(), type) == activateUIs_.end()) {
        return;
    }
    if (ui->UseDim()) {
        if (auto* backdrop = ui->GetDim()) {
            pool_->Release(*backdrop);
            // The released backdrop may be lent to another panel, so this one must let go of it.
            ui->SetDim(nullptr);
        }
    }
    // A panel is shown once however often it was opened, so its close takes every entry:
    // a stale entry would make a later back key "close" a hidden panel and swallow the key.
    std::erase(activateUIs_, type);
    ui->gameObject().SetActive(false);
}

bool UI_Controller::CloseLastActiveUI() {
    if (activateUIs_.empty()) {
        return false;
    }
    // After opening A, B and then A again, the last entry is A. Closing it removes both of its
    // entries, and the next call closes B.
    auto* panel = Find(activateUIs_.back());
    if (!panel) {
        return false;
    }
    Close(panel);
    return true;
}

void UI_Controller::OpenSetting() {
    if (std::find(activateUIs_.begin(), activateUIs_.end(), UIType::Setting_Modal) !=
        activateUIs_.end()) {
        // Returning before the sound keeps a second request silent and adds no second entry.
        return;
    }
    GameSound::PlayEffect("spawn", 0.5f);
    Open(UIType::Setting_Modal, kPopupLayer);
}

void UI_Controller::EventSystemLock() {
    engine::EventSystem::Get().SetInputEnabled(false);
}

void UI_Controller::EventSystemUnLock() {
    engine::EventSystem::Get().SetInputEnabled(true);
}

void UI_Controller::Dispose() {
    if (pool_) {
        // The pool object itself stays usable: a later Open creates its holder and backdrop
        // afresh.
        pool_->ReleaseAll();
    }
    activateUIs_.clear();
}

UI_Controller*
UI_Controller::Build(engine::Transform* parent, UI_EventSO& eventSo, ControllerConnector& connector,
                     const std::function<void(engine::Transform& root)>& buildPanels) {
    auto* root = UIFactory::Fill("UI_Controller", parent);
    // The root stays inactive while it is wired, because OnEnable reads the channel and the
    // connector and scans the children for panels. Activating it sooner would register none of
    // them.
    root->SetActive(false);
    auto* controller = root->AddComponent<UI_Controller>();
    controller->eventSo = &eventSo;
    controller->connector = &connector;
    controller->dim = Dim::Build(&root->transform());
    if (buildPanels) {
        buildPanels(root->transform());
    }
    root->SetActive(true);
    return controller;
}

} // namespace game
