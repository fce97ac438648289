#pragma once
// The player's cloud mail box: reads the entries under "PostBox/<player id>" of the realtime
// database into the inbox, and claims them. A claim puts a mark of the claimed entry into the
// record, grants the gift and saves both at once before the entry is deleted, and the mark goes
// once the deletion is done: a game killed between the two neither loses the gift nor grants it
// again, because an entry that carries a mark is deleted at the next read instead of being
// listed. Each read also clears the marks of entries no longer in the box (killed after the
// deletion, before the mark went), so a mark never outlives its entry; the operator gives every
// gift an index no earlier gift of the player had. Entries that cannot be read (a bad kind,
// name or quantity) are logged, never deleted, and left for the operator.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/event/Event.h"
#include "engine/platform/IRealtimeDatabase.h"
#include "game/data/GameItemProvider.h"
#include "game/services/PostData.h"

namespace game {

class PostBoxProcessor {
public:
    static constexpr const char* PostBoxPath = "PostBox";
    // A read that has not answered within this many seconds of game time changes nothing.
    static constexpr double kReadTimeoutSeconds = 5;
    // The save record's log key of a claimed entry, followed by its index.
    static constexpr const char* kClaimMarkPrefix = "post_box/claimed/";

    // Starts a first read of the inbox.
    explicit PostBoxProcessor(engine::IRealtimeDatabase& database);
    ~PostBoxProcessor();
    PostBoxProcessor(const PostBoxProcessor&) = delete;
    PostBoxProcessor& operator=(const PostBoxProcessor&) = delete;

    // Refreshes the inbox: onSuccess once entries were read, onFail when there is no player id.
    // A player without entries, a failed read or one past the time limit keeps the inbox as it
    // was and calls neither.
    void AccessPostDatabase(std::function<void()> onSuccess = {},
                            std::function<void()> onFail = {});
    // The messages waiting.
    const std::vector<PostData>& inBoxData() const { return inBox_; }
    // Raised whenever the inbox changes.
    engine::Event<> onChanged{"PostBoxProcessor.onChanged"};

    // Claims the entry of that index: grants it (false, and nothing granted, when it is not in
    // the inbox or the reward routine refuses it), saves, then deletes it; onDeleted tells
    // whether the deletion went through (the entry has then left the inbox).
    bool ReceivePostItem(int32_t idx, const GameItemProvider::Params& params,
                         std::function<void(bool)> onDeleted = {});

    static std::optional<PostData> ParsePostData(const std::string& key,
                                                 const engine::DatabaseValue& entry);
    // The mark a claim leaves: a fingerprint of the entry, never 0.
    static int64_t ClaimMark(const PostData& post);

private:
    // The signed-in player's id; without one, one interactive sign-in per run is asked for.
    void GetUserId(std::function<void(std::string)> answer);
    void GetDataSnapshot(const std::string& id, std::function<void()> onSuccess);
    void Delete(const PostData& post, std::function<void(bool)> onDeleted);
    static std::string MarkKey(int32_t idx);
    // Clears the marks of claimed entries that the box read no longer holds as claimed.
    static void ForgetMarksNotIn(const engine::DatabaseValue& box);

    engine::IRealtimeDatabase& database_;
    std::vector<PostData> inBox_;
    std::string playerId_;
    bool askedSignIn_ = false;
    uint64_t readSerial_ = 0;
    engine::Subscription report_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace game
