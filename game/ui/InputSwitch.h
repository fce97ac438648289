#pragma once
// The game's input switch: while it is locked, no button, drag or tap reaches the screens or
// the board (the device's own sheets sit above it and still take the pointer). A flight, an ad
// or an open animation locks it and releases it when done; the last call wins.

namespace game {

class InputSwitch {
public:
    static bool IsLocked();
    static void Lock();
    static void Release();
};

} // namespace game
