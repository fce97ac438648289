/*
 * Builds one JSON object per event from the time in milliseconds, the name, the parameters and the
 * user id and properties set at that moment, then appends it to the file. With an empty path
 * nothing is written.
 */
#include "engine/platform/LocalAnalytics.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

void LocalAnalytics::LogEvent(const std::string& name, const nlohmann::json& parameters) {
    nlohmann::json line{{"time", std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count()},
                        {"name", name},
                        {"params", parameters.is_object() ? parameters : nlohmann::json::object()}};
    if (!userId_.empty()) {
        line["userId"] = userId_;
    }
    if (!properties_.empty()) {
        line["userProperties"] = properties_;
    }
    // Indent -1 keeps the object on one line, and replace substitutes bytes that are not UTF-8,
    // where the default handler would throw.
    if (!file_.empty() &&
        !AtomicFile::AppendLine(
            file_, line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace))) {
        Log::Warn("LocalAnalytics", "could not append event {} to {}", name, file_.string());
    }
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    properties_[name] = value;
}

} // namespace engine
