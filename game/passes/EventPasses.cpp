/*
 * Connects the event-pass manager to what the player sees. The constructor loads the tables, and
 * Start builds the screen, the popups and the order-bar cell and hooks up the callbacks. From then
 * on events drive it: an ended run reaches the end popup through the manager's handler, a
 * deactivation refreshes the cell, landed marks go to the cell, and a board arrival may open a
 * start popup. The manager owns the state of a run; this code asks for it anew on each update.
 * Updating the cell, offering a popup and granting a product do nothing before Start has set the
 * manager.
 */
#include "game/passes/EventPasses.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/json/EnumNames.h"
#include "engine/json/StateReport.h"
#include "game/data/GameEvents.h"
#include "game/data/GameMode.h"
#include "game/data/GameRun.h"
#include "game/data/TimeProvider.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/hud/InGameParticleProvider.h"
#include "game/hud/InGameUI.h"
#include "game/orders/UIOrderList.h"
#include "game/passes/EventPassManager.h"
#include "game/passes/EventPassRewards.h"
#include "game/passes/UIEventPass.h"
#include "game/passes/UIEventPassOrderListCell.h"
#include "game/passes/UIEventPassPopups.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"
#include "game/unlocks/OpenSequencer.h"

namespace game {

namespace {

constexpr const char* kLog = "EventPasses";
// Loading, popup building and product lookup all walk this list. A type added here also needs its
// own Slot and room in starts_.
constexpr EventPassType kTypes[] = {EventPassType::EnergyFever, EventPassType::Mileage};
// Ahead of the portal's start popup among the board's arrival popups.
constexpr int kStartPopupRank = 1;

// Everything but Mileage lands in slot 0, None included, which is why StartPopup turns None away
// first.
int Slot(EventPassType type) {
    return type == EventPassType::Mileage ? 1 : 0;
}

} // namespace

EventPasses::EventPasses() {
    auto* engine = engine::Engine::TryCurrent();
    if (!engine) {
        return;
    }
    auto* gameTables = GameRun::FindCurrent<GameTables>();
    for (auto type : kTypes) {
        // gameTables may be null here: the rewards are then not checked against it, and a table
        // that fails is logged but not listed as damaged.
        if (auto table = EventPassSO::Load(engine->assetsDir() / "tables", type, gameTables)) {
            tables_.insert_or_assign(type, std::move(*table));
        } else if (gameTables) {
            gameTables->AddDamaged("eventpass/" + engine::EnumToString(type));
        }
    }
}

EventPasses* EventPasses::Current() {
    return GameRun::FindCurrent<EventPasses>();
}

UIEventPassStartPopup* EventPasses::StartPopup(EventPassType type) const {
    if (type == EventPassType::None) {
        return nullptr;
    }
    return starts_[Slot(type)].get();
}

void EventPasses::Start(const Scene& scene) {
    // A call without a manager or views leaves started_ false, so a later, complete call still
    // works. After that, further calls are ignored and nothing is built or subscribed twice.
    if (started_ || !scene.manager || !scene.views) {
        return;
    }
    started_ = true;
    scene_ = scene;
    auto& views = *scene_.views;
    auto* screen = UIEventPass::Build(views);
    screen->Setup(*scene_.manager);
    // Only loaded tables are handed over, so the screen has no entry for a type whose table was
    // left out.
    for (auto& [type, table] : tables_) {
        screen->eventPassSOs.insert_or_assign(type, table);
    }
    screen_ = engine::Ref<UIEventPass>(screen);
    end_ = engine::Ref<UIEventPassEnd>(UIEventPassEnd::Build(views));
    for (auto type : kTypes) {
        auto* popup = UIEventPassStartPopup::Build(views, type);
        popup->manager = scene_.manager;
        popup->passScreen = screen_;
        starts_[Slot(type)] = engine::Ref<UIEventPassStartPopup>(popup);
    }
    // The order bar is optional. Without it there is no cell, and both UpdateEventPassCell and
    // CountPoint return without effect.
    if (scene_.orderBar) {
        auto* cell = UIEventPassOrderListCell::Build(&scene_.orderBar->transform());
        cell->eventPass = screen_;
        cell->passManager = scene_.manager;
        cell_ = engine::Ref<UIEventPassOrderListCell>(cell);
        scene_.orderBar->WhenCellsBuilt([this] { UpdateEventPassCell(); });
    }
    auto screenRef = screen_;
    auto endRef = end_;
    // Set only after the screen and the end popup are built, because ends found earlier are shown
    // as soon as the handler is there. It captures the two refs instead of this, and tests each
    // before use.
    scene_.manager->SetEndHandler([screenRef, endRef](EventPassType type) {
        // The next run builds its rows from its own table.
        if (screenRef) {
            screenRef->ResetData();
            if (screenRef->isOpen()) {
                screenRef->Close();
            }
        }
        if (endRef) {
            endRef->SetTitle(type).Open();
        }
    });
    subs_ += GameEvents::OnEventPassDeActivate().Subscribe(
        [this](EventPassType) { UpdateEventPassCell(); });
    // The particle provider may not be there yet when Start runs, so each mode switch tries again
    // until one is found.
    subs_ += GameEvents::OnSwitchInOut().Subscribe([this](GameMode) { AttachParticles(); });
    // The board's arrival: the start popup comes first of the board's own popups.
    if (auto* sequencer = GameRun::FindCurrent<OpenSequencer>()) {
        subs_ += sequencer->AddBoardRule("eventPassStart", kStartPopupRank,
                                         [this] { return OfferStartPopup(); });
    }
    AttachParticles();
    report_ = engine::StateReport::Add("eventPassRun", [this] { return Report(); });
    // The game opens on the board: the first arrival is the end of the start-up.
    subs_ += GameEvents::OnCompleteInitGame().Subscribe([this] {
        if (ViewSwitch::Current() && ViewSwitch::IsInGame()) {
            OfferStartPopup();
        }
    });
}

void EventPasses::AttachParticles() {
    // A second subscription would count each landed mark twice, so nothing is attached while a
    // provider is held.
    if (particles_) {
        return;
    }
    auto* ui = InGameUI::Instance();
    auto* provider =
        ui ? ui->gameObject().GetComponentInChildren<InGameParticleProvider>(true) : nullptr;
    if (!provider) {
        return;
    }
    particles_ = engine::Ref<InGameParticleProvider>(provider);
    // One listener for the run: each mark that lands counts exactly one point.
    arrived_ =
        provider->onParticleArrived.Subscribe([this](EventPassType type) { CountPoint(type); });
    // The cell's ref is copied here, so Start must build the cell before it calls this method.
    engine::Ref<UIEventPassOrderListCell> cell = cell_;
    provider->landingTarget = [cell](EventPassType type) -> engine::RectTransform* {
        // Gives no target when the cell is gone, bound to another type or hidden, so marks are
        // never sent to a cell that does not show their pass.
        if (!cell || cell->Type() != type || !cell->gameObject().activeInHierarchy()) {
            return nullptr;
        }
        return cell->transform().rectTransform();
    };
}

void EventPasses::CountPoint(EventPassType type) {
    if (cell_) {
        cell_->OnAttracted(type);
    }
}

void EventPasses::UpdateEventPassCell() {
    if (!cell_ || !scene_.manager) {
        return;
    }
    EventPassType type = EventPassType::None;
    const auto now = TimeProvider::Now();
    const bool running = scene_.manager->TryGetActivate(type, now);
    const auto* pass = running ? scene_.manager->GetEventPass(type) : nullptr;
    // Uses the same bound as TryGetActivate, where the end second still counts: a run ending at
    // 12:00:00 keeps its cell at that moment and loses it at the first update after it.
    if (pass && pass->isProcessing && !(pass->endTime < now)) {
        cell_->SetType(type);
        cell_->gameObject().SetActive(true);
        // This method runs many times in one run; cellInBar_ pairs each AddSideCell with one
        // RemoveSideCell, however often it is called.
        if (!cellInBar_ && scene_.orderBar) {
            cellInBar_ = true;
            scene_.orderBar->AddSideCell(cell_->gameObject());
        }
        return;
    }
    cell_->Unbind();
    cell_->gameObject().SetActive(false);
    if (cellInBar_ && scene_.orderBar) {
        cellInBar_ = false;
        scene_.orderBar->RemoveSideCell(cell_->gameObject());
    }
}

// The result tells the board rule whether a popup really opened. It is false when no pass may
// start, and also when that type's popup is missing, not allowed to open or already open.
bool EventPasses::OfferStartPopup() {
    if (!scene_.manager) {
        return false;
    }
    EventPassType type = EventPassType::None;
    if (!scene_.manager->TryGetAvailable(type)) {
        return false;
    }
    auto* popup = StartPopup(type);
    if (!popup || !popup->CanOpen() || popup->isOpen()) {
        return false;
    }
    popup->Open();
    return true;
}

bool EventPasses::GrantProduct(const std::string& sku) {
    // An empty sku is refused up front, or it would match a pass record that has no product set.
    if (!scene_.manager || sku.empty()) {
        return false;
    }
    for (auto type : kTypes) {
        const auto* pass = scene_.manager->GetEventPass(type);
        if (!pass || pass->sku != sku) {
            continue;
        }
        // Granted inside the purchase, before its save: a paid line is never lost or granted
        // twice.
        EventPassRewards::SetPurchased(type, true);
        engine::Log::Info(kLog, "{} granted", sku);
        return true;
    }
    return false;
}

nlohmann::ordered_json EventPasses::Report() const {
    nlohmann::ordered_json out;
    EventPassType type = EventPassType::None;
    if (scene_.manager) {
        scene_.manager->TryGetActivate(type);
    }
    // With no run going on the type stays None. The purchase and level below are then looked up
    // under None, and the claimed list stays empty because None has no table.
    out["type"] = engine::EnumToString(type);
    out["purchased"] = EventPassRewards::IsPurchased(type);
    out["prevLevel"] = EventPassRewards::PrevLevel(type);
    auto claimed = nlohmann::ordered_json::array();
    if (screen_) {
        auto it = screen_->eventPassSOs.find(type);
        if (it != screen_->eventPassSOs.end()) {
            // Claimed keys are read from the stored flags, level rows first and the final row
            // after them, for the running type alone.
            for (const auto& row : EventPassRewards::GenerateRewardProps(it->second)) {
                for (const auto& cell : row) {
                    if (EventPassRewards::IsReceived(cell)) {
                        claimed.push_back(cell.GetReceiveKey());
                    }
                }
            }
            for (const auto& cell : EventPassRewards::FinalCells(it->second)) {
                if (EventPassRewards::IsReceived(cell)) {
                    claimed.push_back(cell.GetReceiveKey());
                }
            }
        }
        out["screenOpen"] = screen_->isOpen();
    }
    out["claimed"] = claimed;
    out["cellShown"] = cell_ && cell_->gameObject().activeSelf();
    // True when either type's start popup waits in the view queue, whichever pass is running.
    bool queued = false;
    for (auto* view : ViewController::ViewOpenQueue()) {
        for (const auto& popup : starts_) {
            queued = queued || (popup && view == popup.get());
        }
    }
    out["startPopupQueued"] = queued;
    out["startPopupArmed"] =
        type == EventPassType::None ? true : EventPassManager::CanOpenStartPopup(type);
    return out;
}

} // namespace game
