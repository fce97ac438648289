#pragma once
// Power mode: while it is on, a generator's tap spends and throws double. The switch is kept in
// the save record's mode section; every change is announced on the event hub, where the
// generators and the banner listen.

namespace game {

class PowerMode {
public:
    static bool IsOn();
    // Stores the mode and announces it.
    static void Set(bool on);
    // Stores the mode without announcing it (the banner that shows the change stores it).
    static void Store(bool on);
};

} // namespace game
