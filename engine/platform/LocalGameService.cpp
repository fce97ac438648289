/*
 * Signs a player in and keeps saved games as files beside the account file, while the settings
 * choose whether calls succeed, fail or go unanswered. Saved-game calls pass through Request(),
 * which checks the state at the moment of the call and queues either the refusal or the work. A
 * game must be open to be read or committed, and a successful commit closes it, so the next one
 * needs a fresh open. Deleting needs only a sign-in and a valid name.
 */
#include "engine/platform/LocalGameService.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/AtomicFile.h"

namespace engine {

LocalGameService::LocalGameService(std::filesystem::path cloudDir, GameServiceSettings settings)
    : cloudDir_(std::move(cloudDir)), settings_(settings),
      ids_(cloudDir_.empty() ? std::filesystem::path() : cloudDir_ / "account.json") {
    playerId_ = ids_.Get("playerId", [] { return "g" + KeptIds::NewDigits(20); });
}

void LocalGameService::Authenticate(std::function<void(SignInStatus)> answer) {
    SignIn(std::move(answer));
}

void LocalGameService::ManuallyAuthenticate(std::function<void(SignInStatus)> answer) {
    SignIn(std::move(answer));
}

void LocalGameService::SignIn(std::function<void(SignInStatus)> answer) {
    switch (settings_.signIn) {
    case GameServiceSettings::Answer::Never:
        // No answer is queued, and the sign-in state stays as it was.
        return;
    case GameServiceSettings::Answer::Fail:
        queue_.Later([answer = std::move(answer)] {
            if (answer) {
                answer(SignInStatus::InternalError);
            }
        });
        return;
    case GameServiceSettings::Answer::Ok:
        queue_.Later([this, answer = std::move(answer)] {
            // Set first, so the handlers of the event and the caller's answer already see the
            // player as signed in.
            signedIn_ = true;
            onSignedIn.Raise(playerId_);
            if (answer) {
                answer(SignInStatus::Success);
            }
        });
        return;
    }
}

bool LocalGameService::IsValidName(const std::string& name) {
    // The leading dot rules out "." and "..", and the account file is reserved because a save of
    // that name would overwrite the player id. With no slash allowed below, FileOf() names a
    // direct child of cloudDir_: "slot_1.sav" passes, "a/b" does not.
    if (name.empty() || name.size() > 100 || name[0] == '.' || name == "account.json") {
        return false;
    }
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '.' || c == '_' || c == '-';
    });
}

// The check for an open game uses open_ as it is now, while an open adds its name only when its
// queued work runs. A commit made right after the first open call, before that open has answered,
// is thus refused with BadInputError.
void LocalGameService::Request(const std::string& name, bool needsOpen,
                               std::function<void(SavedGameRequestStatus)> refuse,
                               std::function<void()> work) {
    std::optional<SavedGameRequestStatus> refusal;
    if (settings_.savedGames == GameServiceSettings::Answer::Never) {
        return;
    }
    // The order decides the status: a bad name while signed out is reported as
    // AuthenticationError, and the Fail setting shows only for requests that are otherwise valid.
    if (!signedIn_) {
        refusal = SavedGameRequestStatus::AuthenticationError;
    } else if (!IsValidName(name) || (needsOpen && !open_.contains(name))) {
        refusal = SavedGameRequestStatus::BadInputError;
    } else if (settings_.savedGames == GameServiceSettings::Answer::Fail) {
        refusal = SavedGameRequestStatus::InternalError;
    }
    if (refusal) {
        Log::Warn("LocalGameService", "saved game \"{}\" refused: {}", name, ToString(*refusal));
        queue_.Later([refuse = std::move(refuse), status = *refusal] { refuse(status); });
        return;
    }
    queue_.Later(std::move(work));
}

// The data source and the conflict strategy have no effect here; the one file on disk is what gets
// opened.
void LocalGameService::OpenWithAutomaticConflictResolution(const std::string& name,
                                                           SavedGameDataSource,
                                                           ConflictResolutionStrategy,
                                                           OpenAnswer answer) {
    auto refuse = [answer, name](SavedGameRequestStatus s) { answer(s, SavedGameMetadata{name}); };
    Request(name, false, refuse, [this, name, answer] {
        open_.insert(name);
        SavedGameMetadata m{name, true};
        std::error_code ec;
        auto time = std::filesystem::last_write_time(FileOf(name), ec);
        // A missing file is no failure: its time cannot be read, lastModified keeps its default
        // and the open still succeeds.
        if (!ec) {
            // The file clock may count from another epoch, so the file's age is carried over
            // instead: a file written 60 s ago gives -60 s, which is added to the system clock's
            // now.
            m.lastModified = std::chrono::time_point_cast<std::chrono::system_clock::duration>(
                std::chrono::system_clock::now() +
                (time - std::filesystem::file_time_type::clock::now()));
        }
        answer(SavedGameRequestStatus::Success, m);
    });
}

void LocalGameService::CommitUpdate(const SavedGameMetadata& metadata,
                                    const SavedGameMetadataUpdate& update,
                                    std::vector<uint8_t> data, OpenAnswer answer) {
    auto refuse = [answer, metadata](SavedGameRequestStatus s) { answer(s, metadata); };
    Request(metadata.filename, true, refuse,
            [this, metadata, update, data = std::move(data), answer] {
                std::string error;
                std::string_view bytes(reinterpret_cast<const char*>(data.data()), data.size());
                SavedGameMetadata m = metadata;
                // Without a new description the one in the caller's metadata is kept.
                if (update.description) {
                    m.description = *update.description;
                }
                if (!AtomicFile::Write(FileOf(metadata.filename), bytes, &error)) {
                    Log::Error("LocalGameService", "could not write saved game \"{}\": {}",
                               metadata.filename, error);
                    // The name is still in open_ here, so the caller can commit again without
                    // another open.
                    answer(SavedGameRequestStatus::InternalError, m);
                    return;
                }
                // A commit closes the saved game; the next write opens it again.
                open_.erase(metadata.filename);
                m.isOpen = false;
                m.lastModified = std::chrono::system_clock::now();
                answer(SavedGameRequestStatus::Success, m);
            });
}

void LocalGameService::ReadBinaryData(const SavedGameMetadata& metadata, ReadAnswer answer) {
    auto refuse = [answer](SavedGameRequestStatus s) { answer(s, {}); };
    Request(metadata.filename, true, refuse, [this, metadata, answer] {
        std::error_code ec;
        // A game that was opened but never written gives Success with no data, which keeps it
        // apart from a file that exists but cannot be read.
        if (!std::filesystem::exists(FileOf(metadata.filename), ec)) {
            answer(SavedGameRequestStatus::Success, {});
            return;
        }
        auto text = AtomicFile::Read(FileOf(metadata.filename));
        if (!text) {
            answer(SavedGameRequestStatus::InternalError, {});
            return;
        }
        answer(SavedGameRequestStatus::Success, std::vector<uint8_t>(text->begin(), text->end()));
    });
}

void LocalGameService::Delete(const SavedGameMetadata& metadata) {
    // A refusal goes to an empty function, so it shows only in the log and the caller gets no
    // answer either way.
    Request(
        metadata.filename, false, [](SavedGameRequestStatus) {},
        [this, metadata] {
            std::error_code ec;
            // A file that does not exist sets no error, so deleting a game twice is quiet. The
            // name leaves open_ even when the removal fails.
            std::filesystem::remove(FileOf(metadata.filename), ec);
            open_.erase(metadata.filename);
            if (ec) {
                Log::Error("LocalGameService", "could not delete saved game \"{}\": {}",
                           metadata.filename, ec.message());
            }
        });
}

} // namespace engine
