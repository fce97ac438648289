#pragma once
// A panel of the UI library (the waiting spinner and the library's modals): opened by the
// library's request broker, closed by whoever holds it. Each open is matched by one close; the
// panel hides when the last holder has closed it.

#include <cstdint>

#include "engine/core/Component.h"

namespace game {

// The library's panel kinds.
enum class UIType : int32_t {
    MessageModal = 0,
    WaitingSpinner = 1,
    Setting_Modal = 2,
    Common_Modal = 3,
    DevAlert = 4,
};

class UI_Base : public engine::Component {
public:
    virtual UIType uiType() const = 0;

    void Open();
    void Close();
    bool isOpen() const { return holders_ > 0; }

protected:
    virtual void OnOpen() {}
    virtual void OnClose() {}

private:
    int holders_ = 0;
};

} // namespace game
