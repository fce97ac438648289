#pragma once
// The UI library's request broker: a caller that must not hold the library asks for a panel
// under its own sender id and gets it back in its response, or cancels the request. The
// screen registry installs the handler that opens panels.

#include <functional>
#include <map>
#include <string>

#include "game/ui/library/UI_Base.h"

namespace game {

class ControllerConnector {
public:
    using Response = std::function<void(UI_Base* panel)>;
    // Opens the panel of a kind, the text id naming its layer; nullptr when there is none.
    using OpenUIHandler = std::function<UI_Base*(UIType type, const std::string& id)>;

    void SetOpenUIHandler(OpenUIHandler handler) { openUI_ = std::move(handler); }

    // Stores the response under the sender, opens the panel and answers at once; without a
    // panel the request is logged and dropped.
    void Request(const std::string& senderId, UIType type, const std::string& id,
                 Response response);
    // Forgets the sender's pending response.
    void CancelRequest(const std::string& senderId);
    bool HasRequest(const std::string& senderId) const { return responses_.contains(senderId); }

private:
    OpenUIHandler openUI_;
    std::map<std::string, Response> responses_;
};

} // namespace game
