/*
 * Polls a queue file and raises an event for each message read from it. Start() gets a kept token
 * and queues one step that raises it and then polls for the first time, so listeners learn the
 * token before the messages. From then on Poll() keeps itself scheduled, and ParseQueue() turns
 * the text into messages without touching the object's state.
 */
#include "engine/platform/LocalCloudMessaging.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/json/JsonParse.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

LocalCloudMessaging::LocalCloudMessaging(std::filesystem::path queueFile,
                                         std::filesystem::path idsFile)
    : queueFile_(std::move(queueFile)), ids_(std::move(idsFile)) {}

void LocalCloudMessaging::Start() {
    // A second run would raise the token again and set off a second chain of polls.
    if (started_) {
        return;
    }
    started_ = true;
    std::string token = ids_.Get("messagingToken", [] { return KeptIds::NewUuid(); });
    queue_.Later([this, token] {
        onTokenReceived.Raise(token);
        Poll();
    });
}

std::vector<CloudMessage> LocalCloudMessaging::ParseQueue(std::string_view text,
                                                          std::string_view source) {
    std::vector<CloudMessage> out;
    auto parsed = ParseJsonAs<nlohmann::json>(text);
    if (!parsed || !parsed.value().is_array()) {
        Log::Error("LocalCloudMessaging", "{} is not a JSON array of messages ({}); it is dropped",
                   source, parsed ? "another value" : parsed.error());
        return out;
    }
    const auto& root = parsed.value();
    for (const auto& m : root) {
        if (!m.is_object()) {
            Log::Warn("LocalCloudMessaging", "skipped a message that is not an object");
            continue;
        }
        CloudMessage msg;
        auto title = m.find("title");
        auto body = m.find("body");
        // A message with neither text gets no notification but is still delivered with its data;
        // with only one of them, the other becomes "".
        if ((title != m.end() && title->is_string()) || (body != m.end() && body->is_string())) {
            msg.notification = CloudNotification{
                title != m.end() && title->is_string() ? title->get<std::string>() : "",
                body != m.end() && body->is_string() ? body->get<std::string>() : ""};
        }
        if (auto d = m.find("data"); d != m.end() && d->is_object()) {
            for (auto& [k, v] : d->items()) {
                // Values that are not strings are kept as their JSON text: 5 becomes "5" and true
                // becomes "true".
                msg.data[k] = v.is_string() ? v.get<std::string>() : v.dump();
            }
        }
        out.push_back(std::move(msg));
    }
    return out;
}

void LocalCloudMessaging::Poll() {
    // Scheduled first, so none of the returns below can end the polling.
    queue_.After(kPollSeconds, [this] { Poll(); });
    // While nobody listens the file is left alone, and its messages wait for the first handler.
    if (queueFile_.empty() || onMessageReceived.handlerCount() == 0) {
        return;
    }
    auto text = AtomicFile::Read(queueFile_);
    if (!text) {
        return;
    }
    // Taken before delivering, so a handler that fails cannot make a message arrive twice.
    std::error_code ec;
    std::filesystem::remove(queueFile_, ec);
    for (auto& msg : ParseQueue(*text, queueFile_.string())) {
        msg.messageId = "local-" + std::to_string(nextId_++);
        onMessageReceived.Raise(msg);
    }
}

} // namespace engine
