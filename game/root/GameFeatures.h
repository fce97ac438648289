#pragma once
// The features of today's game plugged into the feature unlocks and the automatic popup
// sequence, and the start of both once the game controller has set up the two views. A feature
// that lives in one subsystem registers itself from there (see docs/ARCHITECTURE.md); the ones
// that need both views or the controller are registered here. Today that is the high street
// (the bottom bar's street button shows once something on the street can be bought, with a
// spotlight the first time, and leads to the building view) and the ad-removal offer among the
// building view's popups.

#include "engine/core/Object.h"
#include "engine/event/Event.h"

namespace game {

class GameMain;

class GameFeatures {
public:
    // One of the run's instances.
    static GameFeatures& Get();

    // Registers the features, runs the first unlock check and the start-up popups, and lets the
    // popup sequence follow the arrivals in the building view.
    void Start(GameMain& main);
    // Something on the street can be bought with the gold held now.
    static bool IsPurchasableAnything();

private:
    // The badge hub's dots of the features above it: the lasting passes and the season's page.
    void RegisterBadges();

    engine::SubscriptionSet registrations_;
    bool started_ = false;
    // The page about holding a generator waits for the board after the street opened.
    bool throttleDue_ = false;
};

} // namespace game
