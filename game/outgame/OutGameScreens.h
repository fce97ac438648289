#pragma once
// The street's build screens (work-item upgrades, the complete reward, the manager hire),
// laid out once in the screen registry.

namespace game {

class UIViews;

class OutGameScreens {
public:
    static void Build(UIViews& views);
};

} // namespace game
