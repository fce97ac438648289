#pragma once
// The pay-point appeal entry of the paying regions: shown while the second ad network reports
// its rewarded video ready.

namespace game {

class NPayAppealManager {
public:
    static bool CanShow();
};

} // namespace game
