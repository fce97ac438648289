#include "game/unlocks/GameUnlockContents.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/tween/Tweens.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UIViews.h"

namespace game {

namespace {

constexpr const char* kSource = "GameUnlockContents";
constexpr const char* kTutorialPrefix = "finish_tutorial/";
// The first-play tutorial's saved step, and the step at which it rests.
constexpr const char* kFirstPlayStepKey = "tutorial/idx";
constexpr int64_t kFirstPlayRestStep = 7;

} // namespace

GameUnlockContents& GameUnlockContents::Instance() {
    return GameRun::Current().Get<GameUnlockContents>();
}

GameUnlockContents::GameUnlockContents() = default;

GameUnlockContents::~GameUnlockContents() {
    *alive_ = false;
}

GameUnlockContents::Feature GameUnlockContents::Preset(UnLockContent flag) {
    struct Row {
        UnLockContent flag;
        GameMode mode;
        int32_t level;
        const char* tutorial;
        const char* message;
        const char* title;
    };
    static constexpr Row kRows[] = {
        {UnLockContent::Inven, GameMode::InGame, 1, "inven", "unlock_msg_inven",
         "unlock_title_inven"},
        {UnLockContent::DailyBonus, GameMode::InGame, 2, "daily_bonus_track", "", ""},
        {UnLockContent::Collection, GameMode::OutGame, 3, "collection", "unlock_msg_collection",
         "unlock_title_collection"},
        {UnLockContent::Pass, GameMode::OutGame, 4, "pass", "unlock_msg_pass", "unlock_title_pass"},
    };
    Feature feature;
    feature.flag = flag;
    if (flag == UnLockContent::PowerMode) {
        // Power mode opens once the player has made (or been handed) the first kettle.
        feature.mode = GameMode::InGame;
        feature.due = [] {
            const auto& book = UserAPI::GetCollectionData().boardCollection;
            auto it = book.find(kPowerModeItem);
            return it != book.end() && it->second;
        };
        feature.tutorial = "power_mode";
        feature.message = "unlock_msg_powermode";
        feature.title = "unlock_title_powermode";
        return feature;
    }
    if (flag == UnLockContent::DailyGift || flag == UnLockContent::StarGift) {
        // The check-ins open in the building view: the daily gift once the first floor stands,
        // the shop is open and the first-play tutorial has led the player through the street
        // to the first manager (its steps stand in for the shop's own first-purchase guide);
        // the star gift with the third floor once its opening cutscene has played.
        bool star = flag == UnLockContent::StarGift;
        feature.mode = GameMode::OutGame;
        feature.due = [star] {
            auto floors = UserAPI::GetMetaData().BuildProcess.size();
            if (star) {
                return floors >= 3 && UserAPI::GetLogData("cutscene/Finish_3", 0) == 1;
            }
            const auto& managers = UserAPI::GetMetaData().PurchaseAssistant;
            auto first = managers.find(1);
            return floors >= 1 && IsUnlocked(UnLockContent::Shop) &&
                   UserAPI::GetLogData(kFirstPlayStepKey, 0) >= kFirstPlayRestStep &&
                   first != managers.end() && first->second;
        };
        feature.tutorial = star ? "daily_gift2" : "daily_gift";
        feature.message = star ? "unlock_msg_stargift" : "unlock_msg_dailygift";
        feature.title = star ? "unlock_title_stargift" : "unlock_title_dailygift";
        feature.hole = 350;
        return feature;
    }
    for (const auto& row : kRows) {
        if (row.flag != flag) {
            continue;
        }
        feature.mode = row.mode;
        int32_t level = row.level;
        feature.due = [level] { return UserAPI::GetLevelData().Level >= level; };
        feature.tutorial = row.tutorial;
        feature.message = row.message;
        feature.title = row.title;
    }
    return feature;
}

engine::Subscription GameUnlockContents::Register(Feature feature) {
    uint64_t id = nextId_++;
    features_.push_back({id, std::move(feature)});
    std::weak_ptr<bool> alive = alive_;
    return engine::Subscription([this, alive, id] {
        if (auto a = alive.lock(); a && *a) {
            std::erase_if(features_, [id](const Entry& e) { return e.id == id; });
        }
    });
}

void GameUnlockContents::Init(std::function<GameMode()> currentMode) {
    if (initialized_) {
        return;
    }
    initialized_ = true;
    currentMode_ = std::move(currentMode);
    auto checkNow = [this] { CheckUnlockContents(GetMode()); };
    subscriptions_ += GameEvents::OnUserLevelUp().Subscribe([checkNow](int32_t) { checkNow(); });
    subscriptions_ += GameEvents::OnChangedGold().Subscribe([checkNow](int64_t) { checkNow(); });
    subscriptions_ += GameEvents::OnMerged().Subscribe([checkNow](int32_t) { checkNow(); });
    subscriptions_ +=
        GameEvents::OnAddedOutGameBuild().Subscribe([checkNow](int32_t) { checkNow(); });
    subscriptions_ +=
        GameEvents::OnSwitchInOut().Subscribe([this](GameMode mode) { CheckUnlockContents(mode); });
    if (auto* focus = Focus()) {
        // A spotlight that waited for the overlay gets its turn once the overlay is down.
        std::weak_ptr<bool> alive = alive_;
        subscriptions_ += focus->onCloseEvent.Subscribe([this, alive] {
            engine::MainThread::Post([this, alive] {
                if (auto a = alive.lock(); a && *a) {
                    CheckUnlockContents(GetMode());
                }
            });
        });
    }
    CheckUnlockContents(GetMode());
}

GameMode GameUnlockContents::GetMode() const {
    return currentMode_ ? currentMode_() : GameMode::InGame;
}

UIFocus* GameUnlockContents::Focus() {
    auto* views = UIViews::Instance();
    return views ? views->focus.get() : nullptr;
}

void GameUnlockContents::CheckUnlockContents(GameMode mode) {
    if (!UserAPI::IsLoaded()) {
        return;
    }
    if (auto* focus = Focus(); focus && focus->IsShowingOrQueued()) {
        return;
    }
    // A step may register or drop features (a button it shows builds its screen, say): the
    // check walks the list as it stood when it began.
    std::vector<Feature> snapshot;
    for (const auto& entry : features_) {
        if (entry.feature.mode == mode) {
            snapshot.push_back(entry.feature);
        }
    }
    bool spotlightFree = true;
    for (const auto& feature : snapshot) {
        try {
            if (Step(feature, spotlightFree)) {
                spotlightFree = false;
            }
        } catch (const std::exception& e) {
            // One broken feature keeps the rest of the check going.
            engine::Log::Error(kSource, "the unlock step of {} failed: {}",
                               engine::EnumToString(feature.flag), e.what());
            ExceptionLogger::LogException(e);
        }
    }
}

bool GameUnlockContents::Step(const Feature& feature, bool spotlightFree) {
    auto* button = feature.button ? feature.button() : nullptr;
    if (!IsUnlocked(feature.flag)) {
        if (feature.due && !feature.due()) {
            if (button != nullptr) {
                button->SetActive(false);
            }
            return false;
        }
        SetFlag(feature.flag);
    }
    bool announced = feature.tutorial.empty() || IsFinishTutorial(feature.tutorial);
    if (!announced && feature.ready && !feature.ready()) {
        return false;
    }
    if (button != nullptr && !button->activeSelf()) {
        if (!announced) {
            UnlockEffect(*button);
        }
        button->SetActive(true);
    }
    // A check started from inside a step may have opened one meanwhile.
    if (auto* focus = Focus();
        announced || !spotlightFree || (focus && focus->IsShowingOrQueued())) {
        return false;
    }
    if (!feature.button) {
        // Nothing to point at: the feature opens without its spotlight, and its tap (a page
        // of its own, say) runs once.
        FinishTutorial(feature.tutorial);
        SaveSoon();
        if (feature.onTap) {
            feature.onTap();
        }
        return false;
    }
    if (button == nullptr) {
        // Its button is not there yet: the spotlight waits for a check that finds it.
        return false;
    }
    auto onTap = feature.onTap;
    return DelayFocus(feature.tutorial, feature.message, feature.title, button, feature.hole,
                      [onTap] {
                          if (onTap) {
                              onTap();
                          }
                      });
}

bool GameUnlockContents::IsUnlocked(UnLockContent flag) {
    const auto& flags = UserAPI::GetContentsData().UnLockContents;
    auto it = flags.find(flag);
    return it != flags.end() && it->second;
}

void GameUnlockContents::SetFlag(UnLockContent flag) {
    UserAPI::GetContentsData().UnLockContents.insert_or_assign(flag, true);
    engine::Log::Info(kSource, "{} unlocked", engine::EnumToString(flag));
    SaveSoon();
}

void GameUnlockContents::UnlockFreeDiaGift() {
    if (IsUnlocked(UnLockContent::FreeDia)) {
        return;
    }
    SetFlag(UnLockContent::FreeDia);
    CheckUnlockContents(GetMode());
}

std::string GameUnlockContents::UnLockMagicItems(MergeItemType type) {
    switch (type) {
    case MergeItemType::MagicTool_Wand:
        return "wand";
    case MergeItemType::MagicTool_Scissor:
        return "scissor";
    case MergeItemType::MagicTool_Battery:
        return "battery";
    case MergeItemType::MagicTool_Joker:
        return "joker";
    case MergeItemType::MagicTool_Opener:
        return "opener";
    case MergeItemType::MagicTool_Dart:
        return "dart";
    default:
        return {};
    }
}

bool GameUnlockContents::IsFinishTutorial(const std::string& name) {
    return UserAPI::GetLogData(kTutorialPrefix + name, 0) == 1;
}

void GameUnlockContents::FinishTutorial(const std::string& name) {
    UserAPI::UpdateLogData(kTutorialPrefix + name, 1);
}

bool GameUnlockContents::DelayFocus(const std::string& key, const std::string& message,
                                    const std::string& title, engine::GameObject* target,
                                    float hole, std::function<void()> action) {
    auto* focus = Focus();
    if (focus == nullptr || target == nullptr) {
        return false;
    }
    std::weak_ptr<bool> alive = alive_;
    focus
        ->SetTarget(target, hole,
                    [this, alive, key, action = std::move(action)] {
                        // The mark goes first: a failing action must not bring the spotlight
                        // back at every check.
                        FinishTutorial(key);
                        if (auto a = alive.lock(); a && *a) {
                            SaveSoon();
                        }
                        engine::Engine::Guard("unlock spotlight", action);
                    })
        .ShowMsg(message, title)
        .FocusEffect()
        .SetPointer();
    focus->Open();
    engine::Log::Info(kSource, "spotlight \"{}\"", key);
    return true;
}

void GameUnlockContents::UnlockEffect(engine::GameObject& button) {
    if (button.activeSelf()) {
        return;
    }
    auto& t = button.transform();
    engine::Tweens::Kill(&t);
    t.SetLocalScale({0, 0, 0});
    engine::Tweens::Scale(t, 1.f, 0.3f).SetEase(engine::Ease::OutBack).SetDelay(0.1f).SetTarget(t);
}

void GameUnlockContents::SaveSoon() {
    // Written on the next frame rather than inside the event that ran the check (a merge, a
    // payment), so the record is whole when it is written.
    if (savePending_) {
        return;
    }
    savePending_ = true;
    std::weak_ptr<bool> alive = alive_;
    engine::MainThread::Post([this, alive] {
        auto a = alive.lock();
        if (!a || !*a) {
            return;
        }
        savePending_ = false;
        try {
            UserAPI::SaveAllData(false);
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "saving an unlock failed: {}", e.what());
            ExceptionLogger::LogException(e);
        }
    });
}

} // namespace game
