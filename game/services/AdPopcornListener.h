#pragma once
// The second ad network's start-up and point-reward listener: once the network has started it
// signs the player in to the game service, hands the network the player's id and asks for the
// point-reward status, then tells the adapter start-up is done. It opens the point-reward page
// and asks for a fresh status when the page closes. Every report is handled on the main
// thread.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/event/Event.h"
#include "engine/platform/GameServiceTypes.h"
#include "engine/platform/IAdNetwork.h"
#include "engine/platform/IGameService.h"
#include "engine/task/Task.h"

namespace game {

class AdPopcornManager;

class AdPopcornListener {
public:
    // How long start-up waits for the game service's sign-in before it goes on signed out; a
    // later answer still signs the player in.
    static constexpr double kSignInTimeoutSeconds = 10;
    static constexpr const char* kPageVersion = "1.5";

    AdPopcornListener(AdPopcornManager& owner, engine::IAdNetwork& network,
                      engine::IGameService& games);
    ~AdPopcornListener();
    AdPopcornListener(const AdPopcornListener&) = delete;
    AdPopcornListener& operator=(const AdPopcornListener&) = delete;

    // Signs in (silently at start-up, interactively when the player asks again).
    engine::Task<bool> SetUserIdAsync(bool interactive = false);
    engine::Task<> SignGameService();
    // Only while the network knows the player; the status arrives as OnGetNaverInformation.
    void GetNaverInformation();
    void OpenNaverSetting();

    // (linked account id, today's count, today's limit)
    engine::Event<std::string, int16_t, int16_t> OnGetNaverInformation{"OnGetNaverInformation"};
    engine::Event<> OnCloseSetting{"OnCloseSetting"};

private:
    engine::Task<> Started();
    void SignedIn(bool ok);

    AdPopcornManager& owner_;
    engine::IAdNetwork& network_;
    engine::IGameService& games_;
    engine::SubscriptionSet subscriptions_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace game
