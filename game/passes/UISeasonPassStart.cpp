/*
 * Leads the player from the announcement to the pass. The start button switches to the board if a
 * view switch exists, closes the popup and continues in FollowUp, which either opens the pass or
 * starts the tour. The tour scrolls the order bar, then focuses its pass cell, and the tap on that
 * cell records the tour as done. The three callbacks come from outside, and each is tested before
 * use.
 */
#include "game/passes/UISeasonPassStart.h"

#include "game/data/GameLog.h"
#include "game/orders/OrderArt.h"
#include "game/passes/SeasonPassManager.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewSwitch.h"

namespace game {

namespace {

const auto kInk = engine::Color::FromRgba8(60, 52, 46);

} // namespace

std::string UISeasonPassStart::ViewName(SeasonPassType type) {
    return "seasonPassStart_" + SeasonPassManager::Name(type);
}

void UISeasonPassStart::OnClickStart() {
    // The continuation is handed to the view switch and may run after the popup has closed, so it
    // holds a checked reference. Without a current switch it runs immediately, before Close.
    engine::Ref<UISeasonPassStart> self(this);
    auto followUp = [self] {
        if (self) {
            self->FollowUp();
        }
    };
    if (ViewSwitch::Current()) {
        ViewSwitch::ToInGame(followUp);
    } else {
        followUp();
    }
    Close();
}

void UISeasonPassStart::FollowUp() {
    // The tour runs until the player has opened the pass from it once.
    if (GameLog::IsUsedContent(_tutorialKey)) {
        // Opens nothing if no pass screen was supplied or the callback returns null.
        if (auto* view = passView ? passView() : nullptr) {
            view->Open();
        }
        return;
    }
    StartTutorial();
}

void UISeasonPassStart::StartTutorial() {
    engine::Ref<UISeasonPassStart> self(this);
    // The cell is looked up inside this step and not before it, so the lookup happens when the
    // scroll calls back.
    auto point = [self] {
        if (!self) {
            return;
        }
        auto* views = UIViews::Instance();
        auto* cell = self->orderCell ? self->orderCell() : nullptr;
        // With no focus view or no cell to point at, the pass opens directly. The tour is not
        // recorded as used on this path, so it is tried again next time.
        if (!views || !views->focus || !cell) {
            if (auto* view = self->passView ? self->passView() : nullptr) {
                view->Open();
            }
            return;
        }
        views->focus
            ->SetTarget(cell, engine::Vec3{0, -0.2f, 0}, kHole,
                        [self] {
                            if (!self) {
                                return;
                            }
                            // Recorded on the tap and not when the highlight appears, so a player
                            // who leaves before tapping gets the tour again.
                            GameLog::UseContent(_tutorialKey);
                            if (auto* view = self->passView ? self->passView() : nullptr) {
                                view->OpenImmediate();
                            }
                        })
            .SetPointer();
        views->focus->Open();
    };
    // With a scroll supplied, pointing waits for its callback; otherwise it happens straight away.
    if (scrollFirst) {
        scrollFirst(point);
    } else {
        point();
    }
}

UISeasonPassStart* UISeasonPassStart::Build(UIViews& views, SeasonPassType type) {
    // Layout: a card with the theme's title, a line on what the pass gives and the start button.
    const std::string name = ViewName(type);
    auto* root = UIFactory::Fill(name, &views.transform());
    auto* view = root->AddComponent<UISeasonPassStart>();
    view->type = type;
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    auto* page = UIFactory::Rect("Panel", &root->transform(), {600, 560});
    UIFactory::Panel(page, engine::Color::FromRgba8(255, 248, 236), OrderArt::kPanel);
    auto& p = page->transform();
    UIFactory::Label("txtTitle", &p, {540, 60}, {0, 210},
                     "season_pass_title_" + SeasonPassManager::LowerName(type), 36, kInk);
    UIFactory::Label("txtDesc", &p, {520, 240}, {0, 20}, "season_pass_start_desc", 24, kInk);
    auto* start = OrderArt::Soften(UIFactory::Button("btnStart", &p, {260, 84}, {0, -200},
                                                     "season_pass_start",
                                                     engine::Color::FromRgba8(104, 176, 110)));
    view->clicks_ += UIFactory::OnClick(start, view, &UISeasonPassStart::OnClickStart);
    root->SetActive(false);
    // Registered under the name that ViewName gives for the type, so a lookup must build its key
    // the same way.
    views.Add(name, view);
    return view;
}

} // namespace game
