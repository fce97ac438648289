#pragma once
// The platform game service: sign-in with a stable player id, and the saved-games client.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/GameServiceTypes.h"

namespace engine {

class IGameService {
public:
    virtual ~IGameService() = default;

    // Signing in: silently (at start-up) or interactively; each answers once, later.
    virtual void Authenticate(std::function<void(SignInStatus)> answer) = 0;
    virtual void ManuallyAuthenticate(std::function<void(SignInStatus)> answer) = 0;
    virtual bool IsAuthenticated() const = 0;
    // The signed-in player's id; empty while signed out.
    virtual std::string LocalPlayerId() const = 0;

    // Saved games by name. Open first; commit and read take the opened metadata.
    using OpenAnswer = std::function<void(SavedGameRequestStatus, SavedGameMetadata)>;
    using ReadAnswer = std::function<void(SavedGameRequestStatus, std::vector<uint8_t>)>;
    virtual void OpenWithAutomaticConflictResolution(const std::string& name,
                                                     SavedGameDataSource source,
                                                     ConflictResolutionStrategy strategy,
                                                     OpenAnswer answer) = 0;
    virtual void CommitUpdate(const SavedGameMetadata& metadata,
                              const SavedGameMetadataUpdate& update, std::vector<uint8_t> data,
                              OpenAnswer answer) = 0;
    virtual void ReadBinaryData(const SavedGameMetadata& metadata, ReadAnswer answer) = 0;
    // Deleting gives no answer, as on the phone.
    virtual void Delete(const SavedGameMetadata& metadata) = 0;
};

} // namespace engine
