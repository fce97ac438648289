#pragma once
// The game's connection to the local realtime database (backend.db): the access rules on every
// request, answers on later frames, and listeners that also see what the operator tool writes
// from another process.

#include <filesystem>
#include <memory>
#include <set>
#include <vector>

#include "engine/platform/DatabaseRules.h"
#include "engine/platform/DatabaseTree.h"
#include "engine/platform/IRealtimeDatabase.h"
#include "engine/platform/ServiceQueue.h"

namespace engine {

class LocalRealtimeDatabase : public IRealtimeDatabase {
public:
    LocalRealtimeDatabase(const std::filesystem::path& file, DatabaseRules rules);
    ~LocalRealtimeDatabase() override;

    // The signed-in player's id (the platform module hands it over at each sign-in), and the
    // installation that may claim records of the claimable nodes. Not for the game.
    void ActAs(const std::string& id);
    void SetInstallation(const std::string& id) { installation_ = id; }
    void Get(const std::string& path, Answer answer) override;
    void Set(const std::string& path, const DatabaseValue& value, Answer answer) override;
    void Update(const std::string& path, const DatabaseValue& children, Answer answer) override;
    void Remove(const std::string& path, Answer answer) override;
    Subscription Listen(const std::string& path, Answer onValue) override;

    // Where a damaged backend.db was kept when opening (empty if none).
    const std::filesystem::path& movedAsidePath() const { return tree_.movedAsidePath(); }

    // Seconds between looks for changes made by other processes.
    static constexpr double kPollSeconds = 0.5;

private:
    struct Listener {
        uint64_t id;
        std::vector<std::string> keys;
        Answer onValue;
        DatabaseValue last;
        bool delivered = false;
    };
    // The refusal of a request, or an empty text when the rules allow it.
    std::string Check(DatabaseAccess access, const std::string& path,
                      std::vector<std::string>& keys) const;
    // The owner record of a claimable record, and whether this installation may use it.
    static std::string OwnerPath(const std::vector<std::string>& keys);
    bool MayUseRecord(const std::vector<std::string>& keys) const;
    // After a write: a claimable record written for the first time becomes this installation's.
    void Claim(const std::vector<std::string>& keys);
    void Write(std::function<bool(std::string*)> write, Answer answer);
    void Notify();
    void Poll();

    DatabaseTree tree_;
    DatabaseRules rules_;
    std::set<std::string> ids_;
    std::string installation_;
    std::vector<std::shared_ptr<Listener>> listeners_;
    uint64_t nextListener_ = 1;
    int64_t dataVersion_ = 0;
    double nextPoll_ = 0;
    ServiceQueue queue_{"LocalRealtimeDatabase"};
    Subscription pollHook_;
};

} // namespace engine
