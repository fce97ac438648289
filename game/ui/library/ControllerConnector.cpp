/*
 * Pairs requests for a panel with the responses waiting for it, keyed by sender id. Request stores
 * the response, calls the open handler and passes the panel to Response, all within one call. A
 * sender has at most one response waiting.
 */
#include "game/ui/library/ControllerConnector.h"

#include "engine/core/Log.h"

namespace game {

namespace {
constexpr const char* kLog = "ControllerConnector";
}

void ControllerConnector::Request(const std::string& senderId, UIType type, const std::string& id,
                                  ResponseAction responseAction) {
    if (responses_.contains(senderId)) {
        engine::Log::Warn(kLog, "Overwriting existing response action for sender: {}", senderId);
    }
    // Stored before the handler runs, so a CancelRequest made while the panel opens still finds
    // it.
    responses_[senderId] = std::move(responseAction);
    UI_Base* panel = nullptr;
    if (openUI_) {
        try {
            panel = openUI_(type, id);
        } catch (const std::exception& e) {
            // A handler that throws is treated like one that found no panel: `panel` stays null
            // and the response is erased below.
            engine::Log::Error(kLog, "{}", e.what());
        }
    }
    if (panel == nullptr) {
        engine::Log::Error(kLog, "Failed to open UI of type {} for sender {}", UITypeName(type),
                           senderId);
        responses_.erase(senderId);
        return;
    }
    Response(senderId, panel);
}

void ControllerConnector::Response(const std::string& senderId, UI_Base* ui) {
    // Taken before it runs, so the response may request again.
    auto node = responses_.extract(senderId);
    if (!node) {
        engine::Log::Warn(kLog, "No response action found for sender: {}", senderId);
        return;
    }
    // Calling an empty std::function would throw.
    if (node.mapped()) {
        node.mapped()(ui);
    }
}

void ControllerConnector::CancelRequest(const std::string& senderId) {
    if (responses_.erase(senderId) > 0) {
        engine::Log::Info(kLog, "Cancelled request for sender: {}", senderId);
    } else {
        engine::Log::Warn(kLog, "No active request found for sender: {}", senderId);
    }
}

} // namespace game
