/*
 * Runs sign-in, save, recovery and delete against the platform's saved games as coroutines. A
 * public call builds a shared Request and hands it to its Run method, which awaits the service
 * through the Await wrappers, each turning a callback into a task with a time limit. It ends in
 * Finish, where the outcome is logged, remembered for the report and passed to the caller's
 * callback. After a wait, a coroutine tests its own copy of the alive flag before touching
 * members, because the instance may be gone by then. A request cut off that way ends without a
 * callback.
 */
#include "game/data/CloudServiceInstance.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/json/StateReport.h"
#include "engine/platform/IGameService.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Tasks.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameRun.h"
#include "game/data/InGameData.h"
#include "game/data/PlatformServices.h"
#include "game/data/UserAPI.h"

namespace game {

using engine::Log;
using engine::SavedGameRequestStatus;
using engine::SignInStatus;
using engine::TimeKind;
using Result = SequenceStatus::Result;

namespace {

constexpr const char* kSource = "CloudService";

std::string StatusName(SavedGameRequestStatus status) {
    return engine::ToString(status);
}

// The outcome of a step's answer that is not a success, under the step's failure text: no
// answer in time, or the status the service gave. Nothing when the step succeeded.
template <class Answer>
std::optional<SequenceStatus> Failed(const std::optional<Answer>& answer,
                                     const std::string& failure) {
    // The failure text is a prefix: "[Google] Save Failed : " without an answer becomes "[Google]
    // Save Failed : no answer".
    if (!answer) {
        return SequenceStatus{false, Result::TimeOut, failure + "no answer"};
    }
    if (answer->first != SavedGameRequestStatus::Success) {
        return SequenceStatus{false, Result::Fail, failure + StatusName(answer->first)};
    }
    // Only here is the answer known to hold a value, so callers read its second part only after
    // this result.
    return std::nullopt;
}

} // namespace

// One request in flight: its kind for the log, the caller's callbacks and whether its one
// outcome has been given.
struct CloudServiceInstance::Request {
    // Finish compares this text to choose which last outcome to overwrite; anything other than
    // SAVE or RECOVERY lands in the delete slot.
    const char* kind = "";
    std::optional<CloudAction> action;
    bool done = false;
};

CloudServiceInstance::CloudServiceInstance(PlatformServices& services)
    : games_(services.gameService()) {
    // A save raised by the record has no action, so its outcome shows only in the log and the
    // report.
    saveRequested_ = UserAPI::CloudSaveRequested().Subscribe([this] { Save(); });
    report_ = engine::StateReport::Add("cloud", [this] { return Report(); });
}

// Suspended coroutines hold their own shared pointer to the flag, so they can still read it once
// this object is gone.
CloudServiceInstance::~CloudServiceInstance() {
    *alive_ = false;
}

CloudServiceInstance& CloudServiceInstance::Instance() {
    return GameRun::Current().Get<CloudServiceInstance>();
}

CloudServiceInstance* CloudServiceInstance::Find() {
    return GameRun::FindCurrent<CloudServiceInstance>();
}

bool CloudServiceInstance::signedIn() const {
    return games_.IsAuthenticated();
}

nlohmann::ordered_json CloudServiceInstance::Report() const {
    nlohmann::ordered_json out;
    out["signedIn"] = signedIn();
    // Null in the report means that it is not known yet, as opposed to a known false.
    out["hasCopy"] = hasCopy_ ? nlohmann::ordered_json(*hasCopy_) : nlohmann::ordered_json();
    out["auth"] = lastAuth_;
    out["save"] = lastSave_;
    out["recovery"] = lastRecovery_;
    out["delete"] = lastDelete_;
    return out;
}

// --- answers of the game service as tasks ----------------------------------------------------

engine::Task<std::optional<SignInStatus>> CloudServiceInstance::AwaitSignIn(bool manual,
                                                                            double seconds) {
    // The callback holds a copy of the completion source, so an answer that arrives after the time
    // limit still has somewhere to go and changes nothing for the waiter.
    engine::TaskCompletionSource<SignInStatus> answer;
    auto reply = [answer](SignInStatus status) mutable { answer.TrySetResult(status); };
    if (manual) {
        games_.ManuallyAuthenticate(reply);
    } else {
        games_.Authenticate(reply);
    }
    co_return co_await engine::Tasks::Timeout(answer.task(), seconds, TimeKind::Real);
}

// The metadata in this answer is what a read, a commit or a delete needs, so each of them opens
// first.
engine::Task<std::optional<CloudServiceInstance::OpenResult>> CloudServiceInstance::AwaitOpen() {
    engine::TaskCompletionSource<OpenResult> answer;
    games_.OpenWithAutomaticConflictResolution(
        std::string(DataFile), engine::SavedGameDataSource::ReadCacheOrNetwork,
        engine::ConflictResolutionStrategy::UseLastKnownGood,
        [answer](SavedGameRequestStatus status, engine::SavedGameMetadata metadata) mutable {
            answer.TrySetResult({status, std::move(metadata)});
        });
    co_return co_await engine::Tasks::Timeout(answer.task(), kAnswerSeconds, TimeKind::Real);
}

engine::Task<std::optional<CloudServiceInstance::ReadResult>>
CloudServiceInstance::AwaitRead(engine::SavedGameMetadata metadata) {
    engine::TaskCompletionSource<ReadResult> answer;
    games_.ReadBinaryData(
        metadata, [answer](SavedGameRequestStatus status, std::vector<uint8_t> bytes) mutable {
            answer.TrySetResult({status, std::move(bytes)});
        });
    co_return co_await engine::Tasks::Timeout(answer.task(), kAnswerSeconds, TimeKind::Real);
}

engine::Task<std::optional<CloudServiceInstance::OpenResult>>
CloudServiceInstance::AwaitCommit(engine::SavedGameMetadata metadata, std::vector<uint8_t> bytes) {
    engine::TaskCompletionSource<OpenResult> answer;
    games_.CommitUpdate(
        metadata, engine::SavedGameMetadataUpdate{}, std::move(bytes),
        [answer](SavedGameRequestStatus status, engine::SavedGameMetadata m) mutable {
            answer.TrySetResult({status, std::move(m)});
        });
    co_return co_await engine::Tasks::Timeout(answer.task(), kAnswerSeconds, TimeKind::Real);
}

// --- sign-in ---------------------------------------------------------------------------------

void CloudServiceInstance::StartAuth() {
    // Runs on by itself through its waits; the alive flag ends it with the run.
    AuthPlatform(alive_).Forget();
}

// With no answer at all, the three tries take (1 + 5) + (2 + 5) + (3 + 5) = 21 seconds before the
// failure is reported. The flag comes in as a parameter so that the coroutine owns a copy.
engine::Task<> CloudServiceInstance::AuthPlatform(Alive alive) {
    for (int k = 1; k <= kAuthAttempts; ++k) {
        co_await engine::Tasks::Delay(k, TimeKind::Real);
        if (!*alive) {
            co_return;
        }
        auto status = co_await AwaitSignIn(false, kAuthRaceSeconds);
        if (!*alive) {
            co_return;
        }
        if (!status) {
            Log::Warn(kSource, "[Google] Auth Timeout. Retry {}/{}", k, kAuthAttempts);
            continue;
        }
        if (*status != SignInStatus::Success) {
            Log::Warn(kSource, "[Google] Auth Fail - {}. Retry {}/{}", engine::ToString(*status), k,
                      kAuthAttempts);
            continue;
        }
        auto id = games_.LocalPlayerId();
        OnAuthComplete({true, Result::Success, "[Google] Auth Success - User ID : " + id}, id);
        co_return;
    }
    // No wait lies between the last alive check and this point, so members may still be used.
    OnAuthComplete({false, Result::Fail, "[Google] Auth Fail after max retries"}, "");
}

void CloudServiceInstance::OnAuthComplete(const SequenceStatus& status, const std::string& id) {
    Log::Warn(kSource, "DATA SERVICE - AUTH : {}\n{}", status.result, status.message);
    lastAuth_ = status.message;
    if (!status.result) {
        Log::Info(kSource, "{}", status.message);
        return;
    }
    // The id goes into the record only if one is loaded; a sign-in that finishes sooner leaves it
    // unset here.
    if (UserAPI::IsLoaded()) {
        UserAPI::SetUserID(id);
    }
    // What the dump and the settings know of the copy from now on.
    CheckCloudCopy().Forget();
}

// Copies the flag first, as a coroutine without an Alive parameter must keep its own. A refusal, a
// timeout and the end of the run all give the empty text.
engine::Task<std::string> CloudServiceInstance::IsAuthenticate() {
    auto alive = alive_;
    auto status = co_await AwaitSignIn(true, kAnswerSeconds);
    if (!*alive || !status || *status != SignInStatus::Success) {
        co_return std::string();
    }
    co_return games_.LocalPlayerId();
}

// hasCopy_ changes only after a successful open and read; a failure on the way returns nothing and
// leaves the earlier knowledge in place. A saved game of zero bytes counts as no copy.
engine::Task<std::optional<bool>> CloudServiceInstance::CheckCloudCopy() {
    auto alive = alive_;
    if (!games_.IsAuthenticated()) {
        co_return std::nullopt;
    }
    auto opened = co_await AwaitOpen();
    if (!*alive || !opened || opened->first != SavedGameRequestStatus::Success) {
        co_return std::nullopt;
    }
    auto read = co_await AwaitRead(opened->second);
    if (!*alive || !read || read->first != SavedGameRequestStatus::Success) {
        co_return std::nullopt;
    }
    hasCopy_ = !read->second.empty();
    co_return hasCopy_;
}

// --- requests --------------------------------------------------------------------------------

bool CloudServiceInstance::SignedInFor(Request& request) {
    if (games_.IsAuthenticated()) {
        return true;
    }
    Log::Info(kSource, "NOT AUTH");
    // The failure callback has already run when this returns false, so the caller only has to
    // leave.
    Finish(request, {false, Result::Exception, "[Google] Not Auth"});
    return false;
}

void CloudServiceInstance::Finish(Request& request, const SequenceStatus& status) {
    if (request.done) {
        return;
    }
    // Marked before the callback runs: if the callback throws, the catch in the Run method calls
    // Finish a second time, and this makes that call return at once.
    request.done = true;
    Log::Warn(kSource, "DATA SERVICE - {} : {}\n{}", request.kind, status.result, status.message);
    // A string_view compares the characters; == on the const char* itself would compare addresses.
    std::string_view kind = request.kind;
    (kind == "SAVE"       ? lastSave_
     : kind == "RECOVERY" ? lastRecovery_
                          : lastDelete_) = status.message;
    if (!request.action) {
        return;
    }
    if (status.result) {
        request.action->OnSuccess();
    } else {
        request.action->OnFail();
    }
}

void CloudServiceInstance::Save(std::optional<CloudAction> action) {
    // Shared ownership keeps the callbacks alive through the waits, after this call has returned.
    auto request = std::make_shared<Request>();
    request->kind = "SAVE";
    request->action = std::move(action);
    // Each request runs on through its waits and answers once; the alive flag ends it with
    // the run.
    RunSave(request, alive_).Forget();
}

void CloudServiceInstance::Recovery(CloudAction action) {
    auto request = std::make_shared<Request>();
    request->kind = "RECOVERY";
    request->action = std::move(action);
    RunRecovery(request, alive_).Forget();
}

void CloudServiceInstance::Delete(CloudAction action) {
    auto request = std::make_shared<Request>();
    request->kind = "DELETE";
    request->action = std::move(action);
    RunDelete(request, alive_).Forget();
}

void CloudServiceInstance::SaveRecordAndCopy(CloudAction action) {
    UserAPI::SaveAllData(false);
    Save(std::move(action));
}

// Up to three answers are waited for (sign-in, open, commit), so a save can spend 3 times 15 = 45
// seconds waiting.
engine::Task<> CloudServiceInstance::RunSave(std::shared_ptr<Request> request, Alive alive) {
    try {
        // The returned id is not needed: SignedInFor asks the service itself, so what counts is
        // the state after the attempt, not how the attempt ended.
        co_await IsAuthenticate();
        if (!*alive) {
            co_return;
        }
        if (!SignedInFor(*request)) {
            co_return;
        }
        auto opened = co_await AwaitOpen();
        if (!*alive) {
            co_return;
        }
        if (auto failed = Failed(opened, "[Google] Save Failed : ")) {
            Finish(*request, *failed);
            co_return;
        }
        // The record is read only now, so changes made during the sign-in and the open are in the
        // copy.
        auto text = InGameData::ToText(UserAPI::GetAllData());
        auto committed =
            co_await AwaitCommit(opened->second, std::vector<uint8_t>(text.begin(), text.end()));
        if (!*alive) {
            co_return;
        }
        if (auto failed = Failed(committed, "[Google] Save Failed : ")) {
            Finish(*request, *failed);
        } else {
            hasCopy_ = true;
            Finish(*request, {true, Result::Success, "[Google] Save Success"});
        }
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        Log::Error(kSource, "[Google] Save operation failed: {}", e.what());
        // The log calls above need no instance, but Finish writes members, so it runs only while
        // the instance exists.
        if (*alive) {
            Finish(*request,
                   {false, Result::Exception, std::string("[Google] Save failed: ") + e.what()});
        }
    }
}

// Unlike save and delete, recovery does not start a sign-in: without a signed-in player it fails
// at once.
engine::Task<> CloudServiceInstance::RunRecovery(std::shared_ptr<Request> request, Alive alive) {
    try {
        if (!SignedInFor(*request)) {
            co_return;
        }
        auto opened = co_await AwaitOpen();
        if (!*alive) {
            co_return;
        }
        if (auto failed = Failed(opened, "[Google] Recovery Fail ")) {
            Finish(*request, *failed);
            co_return;
        }
        auto read = co_await AwaitRead(opened->second);
        if (!*alive) {
            co_return;
        }
        if (auto failed = Failed(read, "[Google] Recovery Fail ")) {
            Finish(*request, *failed);
            co_return;
        }
        // Updated even when the recovery then fails, as an empty copy is an answer too.
        hasCopy_ = !read->second.empty();
        if (read->second.empty()) {
            Finish(*request, {false, Result::Fail, "[Google] Recovery Fail no cloud copy"});
            co_return;
        }
        // The whole copy parses before anything local changes; a damaged one changes nothing.
        std::string text(read->second.begin(), read->second.end());
        auto parsed = InGameData::FromText(text);
        if (!parsed) {
            Log::Error(kSource, "the cloud copy does not read as a record: {}", parsed.error());
            Finish(*request, {false, Result::Fail, "[Google] Recovery Fail damaged cloud copy"});
            co_return;
        }
        // The record being replaced stays on disk under its own key.
        engine::PlayerPrefs::SetString(kKeptAsideKey, InGameData::ToText(UserAPI::GetAllData()));
        // The old record must be stored before SyncData replaces it, or it could be lost; if
        // storing fails, the local record stays in use. The key holds one record, so each recovery
        // overwrites the one kept before.
        if (!engine::PlayerPrefs::Save()) {
            Finish(*request,
                   {false, Result::Fail, "[Google] Recovery Fail the local record cannot be kept"});
            co_return;
        }
        UserAPI::SyncData(std::move(parsed).value());
        Finish(*request, {true, Result::Success, "[Google] Recovery Success"});
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        Log::Error(kSource, "[Google] Recovery operation failed: {}", e.what());
        if (*alive) {
            Finish(*request, {false, Result::Exception,
                              std::string("[Google] Recovery failed: ") + e.what()});
        }
    }
}

// The longest path waits for four answers, sign-in and open here, then open and read in
// CheckCloudCopy: 4 times 15 = 60 seconds.
engine::Task<> CloudServiceInstance::RunDelete(std::shared_ptr<Request> request, Alive alive) {
    try {
        co_await IsAuthenticate();
        if (!*alive) {
            co_return;
        }
        if (!SignedInFor(*request)) {
            co_return;
        }
        auto opened = co_await AwaitOpen();
        if (!*alive) {
            co_return;
        }
        if (!opened || opened->first != SavedGameRequestStatus::Success) {
            Finish(*request, {false, Result::Fail,
                              "[Google] Delete Failed : " +
                                  (opened ? StatusName(opened->first) : std::string("no answer"))});
            co_return;
        }
        games_.Delete(opened->second);
        // The service does not answer a delete; reading the copy back tells whether it went.
        auto gone = co_await CheckCloudCopy();
        if (!*alive) {
            co_return;
        }
        // The value tells whether data is left, so false means deleted. True and no value both end
        // as a failure, since neither proves the deletion.
        if (gone && !*gone) {
            Finish(*request, {true, Result::Success, "[Google] Delete Success"});
        } else {
            Finish(*request,
                   {false, Result::Fail, "[Google] Delete Failed : the copy is still there"});
        }
    } catch (const std::exception& e) {
        ExceptionLogger::LogException(e);
        Log::Error(kSource, "[Google] Delete operation failed: {}", e.what());
        if (*alive) {
            Finish(*request,
                   {false, Result::Fail, std::string("[Google] Delete failed: ") + e.what()});
        }
    }
}

} // namespace game
