#pragma once
// The pay-point appeal entry of the paying regions: shown while the second ad network reports
// its rewarded video ready; its first tap pays 10 energy once (kept in the key-value store, so
// a cloud copy of the save record does not bring it back).

#include <string>

namespace game {

class NPayAppealManager {
public:
    static constexpr int FIRST_CHECK_ENERGY_REWARD = 10;

    static bool CanShow();
    static bool HasFirstChecked();
    static void SetFirstChecked();
    // The appeal button's tap: the first pays, every one opens the point-reward page.
    static void OnTap();

private:
    static void SaveBool(const std::string& key, bool value);
    static bool LoadBool(const std::string& key);
};

} // namespace game
