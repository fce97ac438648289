#pragma once
// What the platform game service deals in: sign-in answers and saved games.

#include <chrono>
#include <optional>
#include <string>

namespace engine {

enum class SignInStatus { Success, InternalError, Canceled };

enum class SavedGameRequestStatus {
    Success,
    TimeoutError,
    InternalError,
    AuthenticationError,
    BadInputError,
};

// Where an open reads from, and which copy wins when the device and the cloud disagree.
enum class SavedGameDataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolutionStrategy {
    UseLastKnownGood,
    UseLongestPlaytime,
    UseMostRecentlySaved,
    UseOriginal,
};

// One saved game as the service describes it; commits and reads need an open one.
struct SavedGameMetadata {
    std::string filename;
    bool isOpen = false;
    std::string description;
    std::optional<std::chrono::system_clock::time_point> lastModified;
};

// What a commit changes besides the data; empty members leave the old values.
struct SavedGameMetadataUpdate {
    std::optional<std::string> description;
};

const char* ToString(SignInStatus status);
const char* ToString(SavedGameRequestStatus status);

} // namespace engine
