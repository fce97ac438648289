/*
 * Builds the shared page of a season event screen and drives its countdown. AddScreen registers a
 * hidden view, BuildPage creates the labels, and OnWillOpen either refuses the opening or fills
 * them. Update then counts off one second at a time and calls UpdateTime followed by Refresh. That
 * order matters, because UpdateTime also ends the screen when the time is up.
 */
#include "game/events/EventPackageBase.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/data/GameString.h"
#include "game/events/SeasonEvents.h"
#include "game/ui/StringTables.h"
#include "game/ui/UIFactory.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {
const engine::Color kInk = engine::Color::FromRgba8(60, 52, 46);
// The end of the event is found by comparing text, so this has to equal what LeftTime returns for
// a season that is over.
constexpr const char* kTimeUp = "00:00:00";
} // namespace

bool EventPackageBase::IsContents() {
    auto* season = SeasonEvents::Current();
    return season && season->IsOpen();
}

ViewController* EventPackageBase::AddScreen(UIViews& views, const char* name,
                                            EventPackageBase* (*make)(engine::GameObject&)) {
    auto* root = UIFactory::Fill(name, &views.transform());
    auto* view = make(*root);
    view->tweenType = TweenType::Popup;
    view->showDim = true;
    root->SetActive(false);
    views.Add(name, view);
    return view;
}

// Offsets run from the page's centre: at a height of 800 the title sits at 354, the subtitle at
// 312 and the countdown at 278.
engine::GameObject* EventPackageBase::BuildPage(engine::Vec2 size, const char* subtitleId) {
    auto* page = UIFactory::Rect("Panel", &transform(), size);
    UIFactory::Panel(page, engine::Color::FromRgba8(250, 246, 255));
    txtTitle = UIFactory::Label("txtTitle", &page->transform(), {size.x - 160, 50},
                                {0, size.y / 2 - 46}, "", 34, kInk);
    txtSubtitle = UIFactory::ShrinkToFit(UIFactory::Label("txtSubtitle", &page->transform(),
                                                          {size.x - 160, 34}, {0, size.y / 2 - 88},
                                                          subtitleId, 24, kInk),
                                         16);
    remainTimer = UIFactory::Label("remainTimer", &page->transform(), {size.x - 160, 30},
                                   {0, size.y / 2 - 122}, "", 20, kInk);
    auto* close =
        UIFactory::CloseButton(&page->transform(), {64, 64}, {size.x / 2 - 48, size.y / 2 - 48},
                               engine::Color::FromRgba8(200, 120, 110));
    subs_ += UIFactory::OnClick(close, this, &EventPackageBase::Close);
    return page;
}

void EventPackageBase::OnWillOpen() {
    if (!Available()) {
        // A stale button never shows a closed event.
        ForceClose();
        return;
    }
    secondLeft_ = 1;
    UpdateTime();
    Refresh();
}

void EventPackageBase::UpdateTime() {
    auto* season = SeasonEvents::Current();
    if (!season) {
        return;
    }
    if (txtTitle) {
        txtTitle->SetText(
            GameString::BoardItemGroupName(static_cast<int32_t>(season->ActiveType())));
    }
    auto left = season->LeftTime();
    if (remainTimer) {
        remainTimer->SetText(StringTables::Current().Get("season_ends_in", {left}));
    }
    if (left == kTimeUp && isOpen()) {
        OnTimeUp();
        ForceClose();
    }
}

void EventPackageBase::Update() {
    // Unscaled time keeps the countdown going while game time is paused or slowed.
    if ((secondLeft_ -= engine::Time::Get().unscaledDeltaTime) <= 0) {
        // Starting again from a full second drops the overshoot, so a three-second frame causes
        // one refresh, not three.
        secondLeft_ = 1;
        UpdateTime();
        // UpdateTime may just have closed the screen.
        if (isOpen()) {
            Refresh();
        }
    }
}

} // namespace game
