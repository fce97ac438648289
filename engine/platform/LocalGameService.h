#pragma once
// The game service of a desktop: sign-in answers as set in services.json with a player id made
// once per installation, and saved games kept as files under cloud/ in the data directory.

#include <filesystem>
#include <memory>
#include <set>

#include "engine/event/Event.h"
#include "engine/platform/IGameService.h"
#include "engine/platform/KeptIds.h"
#include "engine/platform/ServiceQueue.h"
#include "engine/platform/ServiceSettings.h"

namespace engine {

class LocalGameService : public IGameService {
public:
    // cloudDir holds the saved games and the player's account file.
    LocalGameService(std::filesystem::path cloudDir, GameServiceSettings settings);

    void Authenticate(std::function<void(SignInStatus)> answer) override;
    void ManuallyAuthenticate(std::function<void(SignInStatus)> answer) override;
    bool IsAuthenticated() const override { return signedIn_; }
    std::string LocalPlayerId() const override { return signedIn_ ? playerId_ : std::string(); }

    void OpenWithAutomaticConflictResolution(const std::string& name, SavedGameDataSource source,
                                             ConflictResolutionStrategy strategy,
                                             OpenAnswer answer) override;
    void CommitUpdate(const SavedGameMetadata& metadata, const SavedGameMetadataUpdate& update,
                      std::vector<uint8_t> data, OpenAnswer answer) override;
    void ReadBinaryData(const SavedGameMetadata& metadata, ReadAnswer answer) override;
    void Delete(const SavedGameMetadata& metadata) override;

    void SetSettings(GameServiceSettings settings) { settings_ = settings; }
    // Raised with the player id after each successful sign-in, before the caller's answer.
    Event<std::string> onSignedIn{"signedIn"};
    // Signing out, as the player could in the platform's settings.
    void SignOut() { signedIn_ = false; }
    // The id the player signs in with (kept whether signed in or not).
    const std::string& accountId() const { return playerId_; }
    // A name is a plain file name: letters, digits, '.', '_' and '-', not starting with '.'.
    static bool IsValidName(const std::string& name);

private:
    void SignIn(std::function<void(SignInStatus)> answer);
    // Answers a saved-games request through the queue: the refusal when there is one (no
    // answer at all when the service is set never to answer), else the result of work().
    void Request(const std::string& name, bool needsOpen,
                 std::function<void(SavedGameRequestStatus)> refuse, std::function<void()> work);
    std::filesystem::path FileOf(const std::string& name) const { return cloudDir_ / name; }

    std::filesystem::path cloudDir_;
    GameServiceSettings settings_;
    KeptIds ids_;
    std::string playerId_;
    bool signedIn_ = false;
    std::set<std::string> open_;
    ServiceQueue queue_{"LocalGameService"};
};

} // namespace engine
