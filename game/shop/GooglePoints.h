#pragma once
// Delivers the points-programme purchases ("_gp" diamond packs) that the store wrapper parks
// pending: after a switch between the board and the street, a message lists what arrived and
// its button opens the receiver, whose button grants and confirms them. One processor per call.

#include <string>
#include <utility>
#include <vector>

#include "engine/platform/StoreTypes.h"
#include "game/data/IAP_Data.h"

namespace game {

class GooglePoints {
public:
    // Products waiting, oldest first, each once, with their catalogue rows.
    using PendingMap = std::vector<std::pair<std::string, IAP_Data>>;

    // Announces the waiting purchases, when there are any.
    void GooglePlayPointProcess();
    static PendingMap ProcessPurchaseStack();
    static void OpenPointReceivePopup(const PendingMap& map);
    // Grants one waiting purchase of each product of the map, once, and confirms it with the
    // store once the grant is saved.
    static void Receive(const PendingMap& map);
    // The string id of a reward kind's name ("" for a kind without one).
    static const char* KindName(ItemType type);
};

} // namespace game
