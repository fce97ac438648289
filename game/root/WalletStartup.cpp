/*
 * Sets up the login day, the check-in period, the wallet component, the one-second tick and the
 * run timer, each by its own call, and owns what must outlive those calls. The nested Links object
 * stands between the wallet and the content managers, notifications and sounds, and passes each
 * call on. The checks and timer calls do nothing until their matching Init method has created the
 * object they use.
 */
#include "game/root/WalletStartup.h"

#include "engine/core/GameObject.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameRun.h"
#include "game/data/GameSound.h"
#include "game/data/MainLooper.h"
#include "game/data/UserController.h"
#include "game/data/WalletLinks.h"
#include "game/hud/InGameUI.h"
#include "game/root/GameContents.h"
#include "game/root/GameMain.h"
#include "game/services/AppNotification.h"

namespace game {

// The content managers and the notification service, as the wallet sees them.
struct WalletStartup::Links : IQuestProgress, IEventBox, IChargeReminders, IRewardFeedback {
    // While there is no quest manager the progress is dropped, not kept for later.
    void SetDailyQuestProgress(GameActionType type, int32_t amount) override {
        if (auto* quests = Quests()) {
            quests->SetDailyQuestProgress(type, amount);
        }
    }
    void AddSeasonPassQuestProgress(GameActionType type, int32_t amount) override {
        if (auto* quests = Quests()) {
            quests->AddSeasonPassQuestProgress(type, amount);
        }
    }
    void AddEventItem(int32_t group, int32_t value) override {
        if (auto* contents = GameContents::Instance(); contents && contents->EventItem()) {
            contents->EventItem()->AddEventItem(group, value);
        }
    }
    // An item whose group is 0 means nothing was popped, and so does a missing event box; both
    // give false.
    bool PopEventItem() override {
        auto* contents = GameContents::Instance();
        return contents && contents->EventItem() &&
               contents->EventItem()->PopEventItem().group != 0;
    }
    bool PermissionGranted() override { return AppNotification::isNotificationPermissionGranted(); }
    void OnPush(const std::string& id, const std::string& itemName, int64_t seconds) override {
        AppNotification::OnPush(id, itemName, seconds);
    }
    void ClearAll() override { AppNotification::ClearAllNotification(); }
    void PlayEffect(std::string_view clip, float volume) override {
        GameSound::PlayEffect(clip, volume);
    }
    void VibrateWeak() override { GameSound::Vibrate(GameSound::VibeOptions::WeekVibe); }

    // Looked up at each call instead of being stored, so the links can be registered before the
    // content managers exist.
    static QuestManager* Quests() {
        auto* contents = GameContents::Instance();
        return contents ? contents->Quest() : nullptr;
    }

    // Holds this object's registrations with WalletLinks, so that they last no longer than the
    // object they point to.
    engine::SubscriptionSet set;
};

// The constructor and destructor are defined here because the unique_ptr to Links needs the
// complete type, which the header only declares.
WalletStartup::WalletStartup() = default;
WalletStartup::~WalletStartup() = default;

WalletStartup& WalletStartup::Get() {
    return GameRun::Current().Get<WalletStartup>();
}

void WalletStartup::InitLoginDay() {
    loginData_.InitializeLoginDay();
}

void WalletStartup::InitDailyCheckIn() {
    dlcDailyCheckIn_ = std::make_unique<DateLifeCycle>(DateLifeCycle::Type::Day, kDailyCheckInId,
                                                       [] { GameLog::DailyCheckIn(); });
    CheckDailyCheckIn();
}

void WalletStartup::CheckDailyCheckIn() {
    if (!dlcDailyCheckIn_ || !dlcDailyCheckIn_->CheckExpired()) {
        return;
    }
    // The end date is renewed before the event goes out, so listeners of OnNextDay already run
    // inside the new period.
    dlcDailyCheckIn_->RefreshEndDate();
    GameLog::DailyCheckIn();
    GameEvents::OnNextDay().Raise();
}

engine::Task<> WalletStartup::InitUserController(GameMain& main) {
    // Registered once, before the wallet is initialised, so the wallet can reach its links from
    // the start. A repeated call keeps the existing registrations.
    if (!links_) {
        links_ = std::make_unique<Links>();
        auto& links = WalletLinks::Get();
        links_->set += links.SetQuests(links_.get());
        links_->set += links.SetEventBox(links_.get());
        links_->set += links.SetReminders(links_.get());
        links_->set += links.SetFeedback(links_.get());
    }
    auto* root = &main.gameObject();
    auto* wallet = root->GetComponent<UserController>();
    if (!wallet) {
        wallet = root->AddComponent<UserController>();
    }
    auto init = wallet->InitUserController();
    co_await init;
    // The HUD is built after the awaited initialisation, when the wallet has its values to show;
    // without an InGameUI this step is skipped.
    if (auto* ui = InGameUI::Instance()) {
        ui->BuildHud();
    }
}

void WalletStartup::AddExecuteEverySecond(GameMain& main) {
    auto* looper = main.gameObject().GetComponent<MainLooper>();
    if (!looper) {
        looper = main.gameObject().AddComponent<MainLooper>();
    }
    // Captured as a Ref and tested on each tick, since a raw pointer could not show that GameMain
    // is gone.
    engine::Ref<GameMain> root = &main;
    // Storing the subscription in the member keeps the tick running; a repeated call replaces the
    // earlier one instead of adding a second tick.
    everySecond_ = looper->AddExecuteEverySecond([root] {
        if (root) {
            root->UpdateEverySecond();
        }
    });
}

void WalletStartup::InitRunTimer() {
    // A repeated call destroys the earlier timer, so pointers taken from runTimer() before it must
    // not be used afterwards.
    runTimer_ = std::make_unique<GameRunTimer>();
}

void WalletStartup::PauseRunTimer() {
    if (runTimer_) {
        runTimer_->PauseTimer();
    }
}

void WalletStartup::ResumeRunTimer() {
    if (runTimer_) {
        runTimer_->ResumeTimer();
    }
}

} // namespace game
