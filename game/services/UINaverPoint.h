#pragma once
// The point-reward screen of the paying regions. Linked (signed in to the game service, an
// account linked to the ad network): the account, the points earned in total, today's points
// and today's count against the limit. Not linked: the sign-in and the linking steps, each
// done step greyed. It asks for a fresh status whenever it is shown and follows every status
// that arrives while it is.

#include <cstdint>
#include <string>

#include "engine/core/Object.h"
#include "engine/event/Event.h"
#include "engine/task/Task.h"
#include "engine/ui/Text.h"
#include "game/ui/ViewController.h"

namespace game {

class UINaverPoint : public ViewController {
public:
    static constexpr int16_t setRewardValue = 2;
    static constexpr const char* kSignedKey = "ADPOPCORN_SIGNED";

    engine::Ref<engine::GameObject> naverSign;
    engine::Ref<engine::GameObject> naverUnSign;
    engine::Ref<engine::Text> userId, cumulative, todayProgress, todayLimit;
    engine::Ref<engine::GameObject> gameServices, naver;

    static UINaverPoint* Build(engine::Transform* parent);

    void UpdateState(const std::string& id, int16_t progress, int16_t limit);
    void OnClickGameService();
    void OnClickNaverService();

protected:
    void OnWillOpen() override;
    void OnClose() override;

private:
    void Subscribe();
    void UpdateStatus();
    engine::Task<> SignIn();

    engine::Subscription status_;
    engine::Subscription pageClosed_;
    engine::SubscriptionSet clicks_;
};

} // namespace game
