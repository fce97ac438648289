#pragma once
// The cloud copy of the save record: one saved game, "playerData.dat", holding the record as
// the local store writes it (compact JSON, UTF-8), in the platform game service's saved games.
// It signs the player in at start-up (three tries), writes the copy, reads it back to replace
// the local record, and deletes it. Each request carries its own CloudAction and ends in
// exactly one of its two callbacks, also when the service never answers (a bound in real
// seconds). A recovery replaces the local record only once the whole copy was read and parsed,
// and keeps the replaced record aside first. One of the run's instances; it listens to the
// save record's cloud-save request for the run, and the dump shows it under "cloud".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/event/Event.h"
#include "engine/platform/GameServiceTypes.h"
#include "engine/task/Task.h"
#include "game/data/CloudAction.h"
#include "game/data/UserData.h"

namespace engine {
class IGameService;
}

namespace game {

class PlatformServices;

class CloudServiceInstance {
public:
    static constexpr std::string_view DataFile = "playerData.dat";
    // The start-up sign-in: tries, the wait before try k is k seconds, each raced against this.
    static constexpr int kAuthAttempts = 3;
    static constexpr double kAuthRaceSeconds = 5;
    // The longest one answer of the game service is waited for; past it the request fails.
    static constexpr double kAnswerSeconds = 15;
    // Where the record that a recovery replaced is kept, as stored text.
    static constexpr std::string_view kKeptAsideKey = "USERDATA_BEFORE_RECOVERY";

    explicit CloudServiceInstance(PlatformServices& services);
    ~CloudServiceInstance();
    CloudServiceInstance(const CloudServiceInstance&) = delete;
    CloudServiceInstance& operator=(const CloudServiceInstance&) = delete;

    static CloudServiceInstance& Instance();
    // The run's instance, or nullptr when the run has none.
    static CloudServiceInstance* Find();

    // The start-up sign-in sequence; runs on by itself.
    void StartAuth();
    // The requests. A save without an action only logs its outcome.
    void Save(std::optional<CloudAction> action = std::nullopt);
    // The player's own save: the record is written locally first, then copied.
    void SaveRecordAndCopy(CloudAction action);
    void Recovery(CloudAction action);
    void Delete(CloudAction action);
    // The interactive sign-in: the player's id, or empty when it did not succeed in time.
    engine::Task<std::string> IsAuthenticate();
    // Whether the cloud copy holds data; nothing when the service could not tell.
    engine::Task<std::optional<bool>> CheckCloudCopy();

    // What is known of the copy: true, false, or nothing before anyone asked.
    std::optional<bool> hasCopy() const { return hasCopy_; }
    bool signedIn() const;
    // The last outcome of each kind, for the dump.
    nlohmann::ordered_json Report() const;

private:
    struct Request;
    using Alive = std::shared_ptr<bool>;
    using OpenResult = std::pair<engine::SavedGameRequestStatus, engine::SavedGameMetadata>;
    using ReadResult = std::pair<engine::SavedGameRequestStatus, std::vector<uint8_t>>;

    engine::Task<> AuthPlatform(Alive alive);
    engine::Task<> RunSave(std::shared_ptr<Request> request, Alive alive);
    engine::Task<> RunRecovery(std::shared_ptr<Request> request, Alive alive);
    engine::Task<> RunDelete(std::shared_ptr<Request> request, Alive alive);
    engine::Task<std::optional<engine::SignInStatus>> AwaitSignIn(bool manual, double seconds);
    engine::Task<std::optional<OpenResult>> AwaitOpen();
    engine::Task<std::optional<ReadResult>> AwaitRead(engine::SavedGameMetadata metadata);
    engine::Task<std::optional<OpenResult>> AwaitCommit(engine::SavedGameMetadata metadata,
                                                        std::vector<uint8_t> bytes);
    // The listener side: logs the outcome and runs the request's one callback.
    void OnAuthComplete(const SequenceStatus& status, const std::string& id);
    void Finish(Request& request, const SequenceStatus& status);
    // True when a player is signed in; otherwise the request is finished as refused.
    bool SignedInFor(Request& request);

    engine::IGameService& games_;
    Alive alive_ = std::make_shared<bool>(true);
    std::optional<bool> hasCopy_;
    std::string lastAuth_, lastSave_, lastRecovery_, lastDelete_;
    engine::Subscription saveRequested_;
    engine::Subscription report_;
};

} // namespace game
