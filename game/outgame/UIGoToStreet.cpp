/*
 * Builds the street button on its own canvas above the board and decides when it can be seen.
 * Visibility is worked out again on enabling and on every gold change while enabled, from the
 * unlock flag first and then from whether the street has anything affordable. The first affordable
 * decoration sets the flag, so spending the gold afterwards does not hide the button again.
 */
#include "game/outgame/UIGoToStreet.h"

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/data/GameEvents.h"
#include "game/data/UserAPI.h"
#include "game/data/art/GameArt.h"
#include "game/outgame/OutGameArt.h"
#include "game/outgame/OutGameController.h"
#include "game/shell/GameController.h"
#include "game/ui/UIFactory.h"

namespace game {

namespace {

// Just above the board's bottom bar.
constexpr int kSortOrder = 101;

bool StreetUnlocked() {
    // A player whose data has no entry for this flag counts as locked.
    const auto& flags = UserAPI::GetContentsData().UnLockContents;
    auto it = flags.find(UnLockContent::OutGame);
    return it != flags.end() && it->second;
}

} // namespace

UIGoToStreet* UIGoToStreet::Build(engine::Transform* parent, OutGameController* street) {
    auto* root = engine::GameObject::CreateUI("UIGoToStreet", parent);
    // Kept inactive until everything is wired, so that OnEnable first runs when button_ and
    // street_ are already set.
    root->SetActive(false);
    auto& rt = *root->transform().rectTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.Stretch();
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(kSortOrder);
    auto* self = root->AddComponent<UIGoToStreet>();
    self->street_ = street;
    auto* button = UIFactory::Button("btnStreet", &root->transform(), {112, 112}, {72, 74}, "",
                                     OutGameArt::FloorColor(1));
    if (auto* panel = button->GetComponent<engine::Image>()) {
        panel->SetSprite(engine::Resources::Load(GameArt::kHudPanelPath));
    }
    auto& buttonRect = *button->transform().rectTransform();
    buttonRect.SetAnchors({0, 0}, {0, 0});
    // Set again because moving the anchors to the corner changes the point this position is
    // measured from.
    buttonRect.SetAnchoredPosition({72, 74});
    auto* icon = UIFactory::Rect("icon", &button->transform(), {70, 70}, {0, 12});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetSprite(engine::Resources::Load(OutGameArt::Deco(1, 2)));
    image->SetPreserveAspect(true);
    // The icon covers part of the button and would otherwise catch taps meant for it.
    image->SetRaycastTarget(false);
    if (auto* label = button->transform().Find("txtLabel")) {
        label->gameObject().SetActive(false);
    }
    UIFactory::Label("txtStreet", &button->transform(), {110, 30}, {0, -36}, "btn_street", 22,
                     engine::Color::White());
    self->button_ = button;
    self->click_ = button->onClick.Subscribe([self] { self->OnClick(); });
    root->SetActive(true);
    return self;
}

void UIGoToStreet::OnEnable() {
    goldChanged_ = GameEvents::OnChangedGold().Subscribe([this](int64_t) { UpdateVisibility(); });
    // Gold may have changed while the component was disabled and not listening.
    UpdateVisibility();
}

void UIGoToStreet::OnDisable() {
    goldChanged_ = {};
}

void UIGoToStreet::UpdateVisibility() {
    // Without loaded user data there are no flags to read; the next gold change or enabling tries
    // again.
    if (!button_ || !UserAPI::IsLoaded()) {
        return;
    }
    bool show = StreetUnlocked();
    if (!show && street_ && street_->IsPurchasableAnything()) {
        UserAPI::GetContentsData().UnLockContents.insert_or_assign(UnLockContent::OutGame, true);
        show = true;
    }
    // Hides the button object and not the root, so this component stays enabled and keeps hearing
    // gold changes.
    button_->gameObject().SetActive(show);
}

void UIGoToStreet::OnClick() {
    if (auto* controller = GameController::Instance(); controller && controller->IsInGameMode()) {
        controller->GoToOutGame();
    }
}

} // namespace game
