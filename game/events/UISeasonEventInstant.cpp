/*
 * Builds a small popup for the running season event and handles its one button. Opening it marks
 * its sequence type as opened and loads the event's picture; a tap closes it and leads to the
 * event's board. What the tap does depends on where the player is: in game the board opens at
 * once, otherwise the view switches first and a callback adds the items and then opens the board.
 */
#include "game/events/UISeasonEventInstant.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/data/GameResLoader.h"
#include "game/events/SeasonEvents.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"
#include "game/unlocks/GameOpenSequence.h"

namespace game {

namespace {
constexpr engine::Vec2 kPage{560, 620};
} // namespace

UISeasonEventInstant* UISeasonEventInstant::Build(UIViews& views) {
    auto* view = MakeScreen<UISeasonEventInstant>(views, kName);
    auto* page = view->BuildPage(kPage, "season_mini_title");
    auto* icon = UIFactory::Rect("imgEvent", &page->transform(), {200, 200}, {0, 20});
    auto* image = icon->AddComponent<engine::Image>();
    image->SetPreserveAspect(true);
    image->SetRaycastTarget(false);
    auto* go = UIFactory::Button("btnGoMerge", &page->transform(), {260, 80}, {0, -220},
                                 "season_go_merge", engine::Color::FromRgba8(120, 190, 120));
    view->subs_ += UIFactory::OnClick(go, view, &UISeasonEventInstant::OnClickGoMerge);
    return view;
}

// The type comes from the current season's settings on each call, and falls back to
// popupTypeSetting when there is no season or it has no settings.
int UISeasonEventInstant::popupType() const {
    auto* season = SeasonEvents::Current();
    return season && season->Settings()
               ? static_cast<int>(season->Settings()->MiniPopupSequenceType)
               : popupTypeSetting;
}

void UISeasonEventInstant::OnWillOpen() {
    auto* season = SeasonEvents::Current();
    if (season && season->Settings()) {
        GameOpenSequence::Instance().SetPopupOpened(season->Settings()->MiniPopupSequenceType,
                                                    true);
        // The path ends in the name that Build gives the picture, so the two have to change
        // together.
        if (auto* icon = transform().Find("Panel/imgEvent")) {
            icon->gameObject().GetComponent<engine::Image>()->SetSprite(
                GameResLoader::BoardItem(static_cast<int32_t>(season->ActiveType()), 4));
        }
    }
    EventPackageBase::OnWillOpen();
}

void UISeasonEventInstant::OnClickGoMerge() {
    // Closing comes before the season check, so the popup goes away even when the season has ended
    // and nothing else follows.
    Close();
    auto* season = SeasonEvents::Current();
    if (!season || !season->IsOpen()) {
        return;
    }
    if (ViewSwitch::IsInGame()) {
        if (openBoard) {
            openBoard();
        }
        return;
    }
    auto type = static_cast<int32_t>(season->ActiveType());
    // Copied, like the type, so that the callback does not use this popup, which is already closed
    // by then.
    auto open = openBoard;
    ViewSwitch::ToInGame([type, open] {
        // Sent from the street, the player finds a handful of first items waiting.
        try {
            if (auto* events = SeasonEvents::Current()) {
                events->AddStockItem(type, 1, kGoMergeItems);
            }
        } catch (const std::exception& ex) {
            // Logged and not passed on, so that the board still opens when the items could not be
            // added.
            engine::Log::Error("UISeasonEventInstant", "{}", ex.what());
        }
        if (open) {
            open();
        }
    });
}

} // namespace game
