#pragma once
// The bridge to the native update dialog: a forced one (confirm only) or an optional one
// (confirm or next time), shown by the device in the game window.

#include <functional>
#include <string>

#include "engine/platform/IPlatformPresenter.h"

namespace game {

class AOS_Native_Dialog {
public:
    using Answer = std::function<void(engine::UpdateDialogChoice)>;

    static void ShowForceUpdate(const std::string& title, const std::string& message,
                                const std::string& yes, Answer answer = {});
    static void ShowOptionalUpdate(const std::string& title, const std::string& message,
                                   const std::string& yes, const std::string& nextTime,
                                   Answer answer = {});
};

} // namespace game
