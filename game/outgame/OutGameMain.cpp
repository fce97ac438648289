/*
 * Lays out the street once in Init: the scroll view, the play button and the elevator first, then
 * the floors and everything that depends on their model. Because the layout comes first, a missing
 * model or a failed build still leaves a view with its play button. From then on each enable
 * starts a delayed entry step that lets the controller open a due floor before onEntered is
 * raised, and each disable saves the user data. The initialized_ flag keeps both of these idle
 * until Init has run.
 */
#include "game/outgame/OutGameMain.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "game/board/BoardArt.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/data/tables/GameTables.h"
#include "game/outgame/ElevatorScroll.h"
#include "game/outgame/HolyCat.h"
#include "game/outgame/HolyCatBtn.h"
#include "game/outgame/MovingCart.h"
#include "game/outgame/OutGameArt.h"
#include "game/outgame/OutGameBuildFrame.h"
#include "game/outgame/OutGameBuilds.h"
#include "game/outgame/OutGameController.h"
#include "game/outgame/OutGameUI.h"
#include "game/outgame/SnapScrollRect.h"
#include "game/outgame/StreetReport.h"
#include "game/ui/UIFactory.h"
#include "game/ui/ViewSwitch.h"

namespace game {

namespace {

constexpr const char* kSource = "OutGameMain";

// Every floor row gets the placeholder shop front as its frame template.
void RegisterFrameTemplates(const OutGameBuilds& builds) {
    // Without table rows no template is registered, and the controller leaves out floors that have
    // none.
    if (builds.Manager() == nullptr) {
        return;
    }
    for (const auto& row : builds.Manager()->BuildProps()) {
        int32_t id = row.id;
        // The factory captures the id by value, so it does not depend on the loop's row when a
        // frame is made.
        engine::Resources::RegisterPrefab(
            OutGameController::FrameTemplate(id), [id](engine::Transform* parent) {
                return &OutGameBuildFrame::Build(parent, id)->gameObject();
            });
    }
}

} // namespace

void OutGameMain::Init() {
    if (initialized_) {
        return;
    }
    // Set before the building starts, so a later call returns at once even when the build below
    // failed partway.
    initialized_ = true;
    auto* root = &gameObject();
    if (root->GetComponent<engine::Canvas>() == nullptr) {
        root->AddComponent<engine::Canvas>();
    }
    OutGameArt::Register();
    auto* street = UIFactory::Fill("street", &root->transform());
    auto* backdrop = street->AddComponent<engine::Image>();
    backdrop->SetSprite(engine::Resources::Load(OutGameArt::kStreet));
    backdrop->SetRaycastTarget(false);

    // The row: a viewport the width of the screen and the content of frames inside it.
    auto* viewport = UIFactory::Fill("scroll", &street->transform());
    // The clear image draws nothing, but gives the viewport a surface for the pointer, so a drag
    // can also start where no frame lies.
    viewport->AddComponent<engine::Image>()->SetColor(engine::Color::Clear());
    viewport->AddComponent<engine::RectMask2D>();
    scroll_ = viewport->AddComponent<SnapScrollRect>();
    scroll_->SetHorizontal(true);
    scroll_->SetVertical(false);
    scroll_->SetMovementType(engine::ScrollRect::MovementType::Elastic);
    scroll_->SetViewport(viewport->transform().rectTransform());
    auto* content = engine::GameObject::CreateUI("rootBuildCell", &viewport->transform());
    auto& contentRect = *content->transform().rectTransform();
    // Anchored and pivoted at the left edge and stretched to the full height, the content grows to
    // the right only. With frames 720 wide, x = 0 shows the first floor and x = -1440 the third.
    contentRect.SetAnchors({0, 0}, {0, 1});
    contentRect.SetPivot({0, 0.5f});
    contentRect.SetSizeDelta({OutGameController::kFrameWidth, 0});
    contentRect.SetAnchoredPosition({0, 0});
    scroll_->SetContent(&contentRect);
    ctr_ = root->AddComponent<OutGameController>();

    auto* play = UIFactory::Button("btnPlay", &street->transform(), {300, 92}, {0, 66}, "btn_play",
                                   engine::Color::FromRgba8(0x3F, 0xA3, 0x4D));
    if (auto* image = play->GetComponent<engine::Image>()) {
        image->SetSprite(engine::Resources::Load(BoardArt::kPlain));
    }
    auto& playRect = *play->transform().rectTransform();
    playRect.SetAnchors({0.5f, 0}, {0.5f, 0});
    // The position counts from the anchors, so it is set again after they move to the bottom
    // centre: 66 units above the lower edge.
    playRect.SetAnchoredPosition({0, 66});
    playClick_ = play->onClick.Subscribe([this] { OnClickPlay(); });
    ElevatorScroll::Build(&street->transform(), *ctr_);
    ui_ = OutGameUI::Build(*street, *play);

    auto* builds = GameRun::FindCurrent<OutGameBuilds>();
    if (builds == nullptr) {
        engine::Log::Error(kSource, "the run has no shop floors; the street stays empty");
        return;
    }
    try {
        if (!builds->IsLoaded()) {
            builds->Load(GameTables::Get());
        }
        // The order matters: the controller makes its frames from these templates, the cat needs
        // the controller, the cat's button needs the cat, and the report needs the cart.
        RegisterFrameTemplates(*builds);
        ctr_->Init(*builds, contentRect, *scroll_);
        // The cat is a child of the scrolled content and moves with the row; its button and the
        // cart hang on the street itself.
        auto* cat = HolyCat::Build(contentRect.transform(), *ctr_);
        ctr_->SetCat(cat);
        HolyCatBtn::Build(&street->transform(), *ctr_, *cat);
        cart_ = MovingCart::Build(&street->transform(), *ctr_);
        report_ = StreetReport::Add(*ctr_, *cart_);
    } catch (const std::exception& e) {
        // Members not reached before the exception stay empty, so Cart() can return null
        // afterwards.
        ExceptionLogger::LogException(e);
        engine::Log::Error(kSource, "the street could not be built: {}", e.what());
    }
}

void OutGameMain::OnClickPlay() {
    ViewSwitch::ToInGame();
}

void OutGameMain::OnEnable() {
    if (!initialized_) {
        return;
    }
    // The task ends when the street is disabled, and the raised counter marks it as the newest
    // entry.
    StartTask(*this, Enter(++entries_), engine::TaskEnd::OnDisable);
    GameEvents::OnChangedCollectionSet().Raise();
}

// Shown as entry 1, hidden and shown again as entry 2 within 0.3 seconds, a surviving first task
// compares 1 with 2 and stops, so onEntered is raised once.
engine::Task<> OutGameMain::Enter(int entry) {
    auto wait = engine::Tasks::Delay(kEntryDelay);
    co_await wait;
    // Hidden and shown again meanwhile: the newer entry does the work.
    if (entry != entries_) {
        co_return;
    }
    if (ctr_) {
        ctr_->DidEnter();
    }
    onEntered.Raise();
}

void OutGameMain::OnDisable() {
    // Nothing is saved before the user data has been loaded.
    if (!initialized_ || !UserAPI::IsLoaded()) {
        return;
    }
    try {
        UserAPI::SaveAllData(false);
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        engine::Log::Error(kSource, "saving as the street hides failed: {}", e.what());
    }
}

} // namespace game
