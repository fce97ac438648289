#pragma once
// The UI library's request broker: a caller that must not hold the library's controller asks
// for a panel under its own sender id and gets the opened panel back in its response, or
// cancels the request. The controller installs the handler that opens panels.

#include <functional>
#include <map>
#include <string>

#include "game/ui/library/UI_Base.h"

namespace game {

class ControllerConnector {
public:
    using ResponseAction = std::function<void(UI_Base* panel)>;
    // Opens the panel of a kind on the sorting layer `id`; nullptr when there is none.
    using OpenUIHandler = std::function<UI_Base*(UIType type, const std::string& id)>;

    void SetOpenUIHandler(OpenUIHandler handler) { openUI_ = std::move(handler); }
    bool HasOpenUIHandler() const { return static_cast<bool>(openUI_); }

    // Stores the response under the sender (replacing a waiting one, with a warning), opens
    // the panel and answers; without a panel the request is logged and dropped.
    void Request(const std::string& senderId, UIType type, const std::string& id,
                 ResponseAction responseAction);
    // Runs and drops the sender's waiting response with the panel.
    void Response(const std::string& senderId, UI_Base* ui);
    // Drops the sender's waiting response.
    void CancelRequest(const std::string& senderId);
    bool HasRequest(const std::string& senderId) const { return responses_.contains(senderId); }

private:
    OpenUIHandler openUI_;
    std::map<std::string, ResponseAction> responses_;
};

} // namespace game
