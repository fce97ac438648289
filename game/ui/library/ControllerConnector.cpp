#include "game/ui/library/ControllerConnector.h"

#include "engine/core/Log.h"

namespace game {

namespace {
constexpr const char* kLog = "ControllerConnector";
}

void ControllerConnector::Request(const std::string& senderId, UIType type, const std::string& id,
                                  Response response) {
    if (responses_.contains(senderId)) {
        engine::Log::Warn(kLog, "Overwriting existing response action for sender: {}", senderId);
    }
    responses_[senderId] = std::move(response);
    UI_Base* panel = openUI_ ? openUI_(type, id) : nullptr;
    if (panel == nullptr) {
        engine::Log::Error(kLog, "Failed to open UI of type {} for sender {}",
                           static_cast<int>(type), senderId);
        responses_.erase(senderId);
        return;
    }
    // Answered at once: the stored response is taken before it runs, so it may request again.
    auto node = responses_.extract(senderId);
    if (node && node.mapped()) {
        node.mapped()(panel);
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
