#pragma once
// The everyday screens of the game screen, built into the screen registry and wired to their
// side buttons: the daily gift and the star gift (check-ins, offered once a day on arriving in
// the building view), the daily bonus track with its countdown on its button, the collection
// book, the new-generator and new-magic-tool popups, the magic-tool list and the profile panel.
// It hands the feature unlocks their buttons, puts the badge hub on the game screen and lights
// its dots, and reports the check-ins, the track, the book and the lit dots to the dump.

#include <string>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/hud/UICollectionSet.h"
#include "game/hud/UIDailyBonusTrack.h"
#include "game/hud/UIDailyGift.h"

namespace game {

class UIViews;

class EverydayScreens {
public:
    static EverydayScreens& Get();

    struct Settings {
        // The bonus track's video placement, by its name in the ad settings.
        std::string bonusTrackPlacement;
    };
    // Builds the screens, registers the unlocks, the popups and the dots. Once per run.
    void Start(UIViews& views, const Settings& settings);
    // Shows and hides the side buttons by the features' flags and the view showing.
    void RefreshButtons();

private:
    void WireButtons();
    void WireUnlocks();
    void WirePopups();
    void WireBadges();
    void WireReports();

    engine::Ref<UIDailyGift> dailyGift_;
    engine::Ref<UIDailyGift2> starGift_;
    engine::Ref<UIDailyDimSum> dimSumGift_;
    engine::Ref<UIDailyBonusTrack> bonusTrack_;
    engine::Ref<UICollectionSet> collection_;
    engine::SubscriptionSet subscriptions_;
    bool started_ = false;
};

} // namespace game
