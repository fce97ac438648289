/*
 * Turns the ad network's and the game service's callbacks into calls on the owning manager and
 * into two events. The network's start report leads to Started, which signs in and then tells the
 * manager that initialisation is finished. SignedIn carries the outcome to the manager and the
 * network, and a successful sign-in also requests the point-reward status. Callbacks and
 * coroutines that may outlast the listener test a weak copy of alive_ before they touch it.
 */
#include "game/services/AdPopcornListener.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/task/TaskCompletionSource.h"
#include "engine/task/Tasks.h"
#include "game/services/AdPopcornManager.h"

namespace game {

using engine::Log;

namespace {
constexpr const char* kLog = "AdPopcorn";
} // namespace

AdPopcornListener::AdPopcornListener(AdPopcornManager& owner, engine::IAdNetwork& network,
                                     engine::IGameService& games)
    : owner_(owner), network_(network), games_(games) {
    // The token dies with the listener, so a failed lock means `this` is gone. It is tested inside
    // the posted call, because the listener may be destroyed between the report and its turn on
    // the main thread.
    std::weak_ptr<bool> alive = alive_;
    subscriptions_ += network_.onInitialized.Subscribe([this, alive] {
        engine::MainThread::Post([this, alive] {
            if (alive.lock()) {
                // Lives as long as the listener's reports; it ends with start-up.
                Started().Forget();
            }
        });
    });
    subscriptions_ += network_.onPointRewardPageClosed.Subscribe([this, alive] {
        engine::MainThread::Post([this, alive] {
            if (alive.lock()) {
                OnCloseSetting.Raise();
                GetNaverInformation();
            }
        });
    });
}

AdPopcornListener::~AdPopcornListener() = default;

engine::Task<> AdPopcornListener::Started() {
    std::weak_ptr<bool> alive = alive_;
    Log::Info(kLog, "[AdPopcorn] OnInitializationFinished - USN 설정 시작");
    auto signIn = SetUserIdAsync();
    co_await signIn;
    // The listener may have been destroyed during the wait, and only the local `alive` can still
    // be read then. Otherwise the manager is told to go on whether or not the sign-in succeeded.
    if (!alive.lock()) {
        co_return;
    }
    Log::Info(kLog, "[AdPopcorn] USN 설정 완료 - FinishedInitialize 호출");
    owner_.FinishedInitialize();
}

void AdPopcornListener::SignedIn(bool ok) {
    const std::string id = games_.LocalPlayerId();
    // A successful status without a player id is handled as a failed login, as the network would
    // have no id to be given.
    if (!ok || id.empty()) {
        Log::Warn(kLog, "[AdPopcorn] USN 미설정 - 로그인 실패 (result={})", ok ? "True" : "False");
        owner_.LoginService(false);
        return;
    }
    // The player's id stays out of the log.
    Log::Info(kLog, "[AdPopcorn] USN 설정 성공 - Game Center ID set");
    // The order matters: GetNaverInformation returns at once unless the manager already counts as
    // logged in, and the network should know the user before it is asked for that user's status.
    owner_.LoginService(true);
    network_.SetUserId(id);
    GetNaverInformation();
}

engine::Task<bool> AdPopcornListener::SetUserIdAsync(bool interactive) {
    engine::TaskCompletionSource<bool> answered;
    std::weak_ptr<bool> alive = alive_;
    // The handler works independently of the time-out below. An answer after 12 seconds still runs
    // SignedIn, although the awaiting caller was given false after 10.
    auto answer = [this, alive, answered](engine::SignInStatus status) mutable {
        if (!alive.lock()) {
            return;
        }
        const bool ok = status == engine::SignInStatus::Success;
        SignedIn(ok);
        answered.TrySetResult(ok);
    };
    if (interactive) {
        games_.ManuallyAuthenticate(answer);
    } else {
        games_.Authenticate(answer);
    }
    auto wait =
        engine::Tasks::Timeout(answered.task(), kSignInTimeoutSeconds, engine::TimeKind::Real);
    auto result = co_await wait;
    // An empty result means no answer came in time, which differs from an answer that says false.
    if (!result) {
        Log::Warn(kLog,
                  "[AdPopcorn] the game service did not answer within {} s; going on "
                  "signed out",
                  kSignInTimeoutSeconds);
        co_return false;
    }
    co_return *result;
}

engine::Task<> AdPopcornListener::SignGameService() {
    Log::Info(kLog, "[AdPopcorn] SignGameService - USN 재설정 시작");
    // The returned bool is not needed here, since SignedIn has already passed the outcome on.
    auto signIn = SetUserIdAsync(true);
    co_await signIn;
}

void AdPopcornListener::GetNaverInformation() {
    if (!owner_.LoginToService()) {
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    network_.GetPointRewardUserSetting([this, alive](engine::PointRewardStatus status) {
        engine::MainThread::Post([this, alive, status] {
            if (alive.lock()) {
                OnGetNaverInformation.Raise(status.accountId, status.dayCount, status.dayLimit);
            }
        });
    });
}

void AdPopcornListener::OpenNaverSetting() {
    if (owner_.LoginToService()) {
        network_.OpenPointRewardPage(kPageVersion);
    }
}

} // namespace game
