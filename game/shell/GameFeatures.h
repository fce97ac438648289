#pragma once
// The features of today's game plugged into the feature unlocks and the automatic popup
// sequence, and the start of both once the game controller has set up the two views. A feature
// that lives in one subsystem registers itself from there (see docs/ARCHITECTURE.md); the ones
// that need both views or the controller are registered here. Today that is the high street
// (its button on the board opens once something on the street can be bought, with a spotlight
// the first time, and leads to the building view) and the ad-removal offer among the building
// view's popups.

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "game/unlocks/UISideButtons.h"

namespace game {

class GameMain;

class GameFeatures {
public:
    // One of the run's instances.
    static GameFeatures& Get();

    // Builds the board's side buttons, registers the features, runs the first unlock check and
    // the start-up popups, and lets the popup sequence follow the arrivals in the building view.
    void Start(GameMain& main);
    // Something on the street can be bought with the gold held now.
    static bool IsPurchasableAnything();

    UISideButtons* BoardButtons() const { return boardButtons_.get(); }

private:
    engine::Ref<UISideButtons> boardButtons_;
    engine::SubscriptionSet registrations_;
    bool started_ = false;
};

} // namespace game
