#pragma once
// The base of the season event's own screens (the page, the daily gift, the mini popup, the
// packages and the parade): a page with the event's name, its countdown refreshed every second
// and a close button. A screen closes itself as it opens while the event is not available to
// the player, and switches itself off when its countdown reaches "00:00:00".

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class UIViews;

class EventPackageBase : public ViewController {
public:
    // The event is available: open, not finished or closed, the player's level reached.
    static bool IsContents();

    engine::Ref<engine::Text> txtTitle, txtSubtitle, remainTimer;

protected:
    // Makes a screen's hidden root under the registry and its component.
    template <class T>
    static T* MakeScreen(UIViews& views, const char* name) {
        return static_cast<T*>(AddScreen(views, name, [](engine::GameObject& root) {
            return static_cast<EventPackageBase*>(root.AddComponent<T>());
        }));
    }
    // The page of the screen, with the event's name above `subtitleId`, the countdown and the
    // close button.
    engine::GameObject* BuildPage(engine::Vec2 size, const char* subtitleId);

    void OnWillOpen() override;
    void Update() override;
    // The screen's own refresh, at opening and every second.
    virtual void Refresh() {}
    // Whether the screen may show now.
    virtual bool Available() const { return IsContents(); }
    // At "00:00:00", before the screen switches off.
    virtual void OnTimeUp() {}
    void UpdateTime();

    engine::SubscriptionSet subs_;

private:
    static ViewController* AddScreen(UIViews& views, const char* name,
                                     EventPackageBase* (*make)(engine::GameObject&));
    double secondLeft_ = 0;
};

} // namespace game
