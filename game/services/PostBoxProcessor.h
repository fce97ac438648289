#pragma once
// The player's cloud mail box: reads the entries under "PostBox/<player id>" of the realtime
// database into the inbox. Entries that cannot be read are skipped with a log line.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/platform/IRealtimeDatabase.h"
#include "game/services/PostData.h"

namespace game {

class PostBoxProcessor {
public:
    static constexpr const char* PostBoxPath = "PostBox";

    // Starts a first read of the inbox.
    explicit PostBoxProcessor(engine::IRealtimeDatabase& database);
    ~PostBoxProcessor();
    PostBoxProcessor(const PostBoxProcessor&) = delete;
    PostBoxProcessor& operator=(const PostBoxProcessor&) = delete;

    // Refreshes the inbox: onSuccess once entries were read, onFail when there is no player id
    // or the read failed. A player without entries keeps the inbox as it was.
    void AccessPostDatabase(std::function<void()> onSuccess = {},
                            std::function<void()> onFail = {});
    // The messages waiting.
    const std::vector<PostData>& inBoxData() const { return inBox_; }

    static std::optional<PostData> ParsePostData(const std::string& key,
                                                 const engine::DatabaseValue& entry);

private:
    engine::IRealtimeDatabase& database_;
    std::vector<PostData> inBox_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace game
