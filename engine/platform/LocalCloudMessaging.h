#pragma once
// Cloud messages of a desktop: once started, the messages an operator leaves in messages.json
// of the data directory (a JSON array of {"title", "body", "data"}) are delivered while the
// game runs, then the file is emptied.

#include <filesystem>
#include <vector>

#include "engine/platform/ICloudMessaging.h"
#include "engine/platform/KeptIds.h"
#include "engine/platform/ServiceQueue.h"

namespace engine {

class LocalCloudMessaging : public ICloudMessaging {
public:
    LocalCloudMessaging(std::filesystem::path queueFile, std::filesystem::path idsFile);

    // Begins delivering: the token on a later frame, then the queued messages.
    void Start();
    // Seconds between looks at the queue file.
    static constexpr double kPollSeconds = 1.0;
    // Parses a queue file's text; a malformed one is logged once and gives no messages.
    static std::vector<CloudMessage> ParseQueue(std::string_view text, std::string_view source);

private:
    void Poll();

    std::filesystem::path queueFile_;
    KeptIds ids_;
    bool started_ = false;
    uint64_t nextId_ = 1;
    ServiceQueue queue_{"LocalCloudMessaging"};
};

} // namespace engine
