#include "game/unlocks/GameUnlockContents.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/RectTransform.h"
#include "engine/json/EnumNames.h"
#include "engine/json/StateReport.h"
#include "engine/tween/Tweens.h"
#include "game/data/ExceptionLogger.h"
#include "game/data/GameEvents.h"
#include "game/data/GameLog.h"
#include "game/data/GameRun.h"
#include "game/data/UserAPI.h"
#include "game/ui/UIFocus.h"
#include "game/ui/UITransition.h"
#include "game/ui/UIViews.h"
#include "game/ui/ViewController.h"

namespace game {

namespace {

constexpr const char* kSource = "GameUnlockContents";
constexpr const char* kTutorialPrefix = "finish_tutorial/";
// The first-play tutorial's saved step, and the step at which it rests.
constexpr const char* kFirstPlayStepKey = "tutorial/idx";
constexpr int64_t kFirstPlayRestStep = 7;
// A season event's theme flag opens with this many floors on the street.
constexpr size_t kSeasonEventFloors = 4;

// The spotlights' hole sizes are given for a canvas 1080 wide; the game's is 720 wide.
constexpr float kHoleScale = 720.f / 1080.f;
// A spotlight on a button lights the button with this much round it, so it leaves its
// neighbours (the floor's level badge over the shop's button) in the shade.
constexpr float kButtonHoleMargin = 14;

float HoleFor(engine::GameObject& target, float hole) {
    float size = hole * kHoleScale;
    // Its own size: a button that has just popped in may still be growing.
    if (auto* rect = target.transform().rectTransform()) {
        auto r = rect->rect();
        if (r.width > 0 && r.height > 0) {
            size = std::min(size, std::max(r.width, r.height) + 2 * kButtonHoleMargin);
        }
    }
    return size;
}

std::string Lower(std::string text) {
    for (auto& c : text) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

int32_t PlayerLevel() {
    return UserAPI::GetLevelData().Level;
}

} // namespace

GameUnlockContents& GameUnlockContents::Instance() {
    return GameRun::Current().Get<GameUnlockContents>();
}

GameUnlockContents::GameUnlockContents() {
    report_ = engine::StateReport::Add("unlocks", [this] {
        nlohmann::ordered_json flags = nlohmann::ordered_json::array();
        if (UserAPI::IsLoaded()) {
            for (const auto& [flag, on] : UserAPI::GetContentsData().UnLockContents) {
                if (on) {
                    flags.push_back(engine::EnumToString(flag));
                }
            }
        }
        nlohmann::ordered_json out{{"flags", flags}};
        const ContentsType theme =
            season_ && season_->activeTheme ? season_->activeTheme() : ContentsType::None;
        out["seasonTheme"] = engine::EnumToString(theme);
        out["seasonUnlocked"] = UserAPI::IsLoaded() && GetIsUnlockEvent(theme);
        const SeasonPassState* pass =
            seasonPass_ && seasonPass_->currentState ? seasonPass_->currentState() : nullptr;
        const SeasonPassType passType = pass ? pass->type : SeasonPassType::None;
        out["seasonPass"] = engine::EnumToString(passType);
        out["seasonPassUnlocked"] =
            UserAPI::IsLoaded() && passType != SeasonPassType::None && GetIsUnlockPass(passType);
        out["lastPassShown"] = passOpened_;
        return out;
    });
}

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
    // A spotlight that waited for a screen gets its turn once the screens are down.
    {
        std::weak_ptr<bool> alive = alive_;
        subscriptions_ += ViewController::OnAnyClosed().Subscribe([this, alive] {
            if (!waitingForScreens_) {
                return;
            }
            engine::MainThread::Post([this, alive] {
                if (auto a = alive.lock(); a && *a && waitingForScreens_) {
                    waitingForScreens_ = false;
                    CheckUnlockContents(GetMode());
                }
            });
        });
    }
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

bool GameUnlockContents::FocusUp() {
    auto* focus = Focus();
    return focus != nullptr && focus->IsShowingOrQueued();
}

bool GameUnlockContents::ViewSwitching() {
    auto* views = UIViews::Instance();
    return views != nullptr && views->transition && views->transition->isFading();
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
    // The seasons come last, each on its own: one that fails keeps the other going.
    auto guarded = [](const char* row, const std::function<void()>& run) {
        try {
            run();
        } catch (const std::exception& e) {
            engine::Log::Error(kSource, "the {} row failed: {}", row, e.what());
            ExceptionLogger::LogException(e);
        }
    };
    if (mode == GameMode::OutGame) {
        guarded("season event", [this, mode] { CheckUnlockEventContents(mode); });
        guarded("season pass", [this] { UnlockSeasonPass(); });
    } else {
        guarded("last season pass", [this] { CheckLastSeasonPass(); });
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
    if (!SpotlightMayStart(feature)) {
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

bool GameUnlockContents::SpotlightMayStart(const Feature& feature) {
    if (feature.afterFirstPlay && UserAPI::GetLogData(kFirstPlayStepKey, 0) < kFirstPlayRestStep) {
        // The tutorial's last close runs the next check.
        return false;
    }
    // Not on the way to the other view (the switch's end runs the next check), and only in its
    // own: a board button's spotlight on the street would light an empty place.
    auto* views = UIViews::Instance();
    if ((views && views->transition && views->transition->isFading()) ||
        GetMode() != feature.mode) {
        return false;
    }
    // Not over a screen the player has open: its close runs the next check.
    auto* focus = Focus();
    auto others = [focus](const std::vector<ViewController*>& list) {
        return std::any_of(list.begin(), list.end(), [focus](ViewController* view) {
            return view != focus && view->isOpen() && !view->IsTransitionView();
        });
    };
    if (others(ViewController::ActiveViewStack()) || others(ViewController::OrderViewList())) {
        waitingForScreens_ = true;
        return false;
    }
    return true;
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

std::optional<UnLockContent> GameUnlockContents::ThemeFlag(ContentsType theme) {
    if (theme == ContentsType::Sports) {
        return UnLockContent::Sport;
    }
    if (theme == ContentsType::None) {
        return std::nullopt;
    }
    auto flag = engine::EnumFromString<UnLockContent>(engine::EnumToString(theme));
    // Only the themes' own flags, never a feature's.
    if (!flag || *flag < UnLockContent::Valentine || *flag > UnLockContent::AprilFools) {
        return std::nullopt;
    }
    return flag;
}

bool GameUnlockContents::GetIsUnlockEvent(ContentsType theme) const {
    auto flag = ThemeFlag(theme);
    return flag && IsUnlocked(*flag) && season_ && season_->chance && season_->chance(theme);
}

bool GameUnlockContents::UnLockEvents() const {
    const ContentsType theme =
        season_ && season_->activeTheme ? season_->activeTheme() : ContentsType::None;
    return theme != ContentsType::None && GetIsUnlockEvent(theme);
}

std::string GameUnlockContents::SeasonStartKey(ContentsType theme) {
    return "daily_" + engine::EnumToString(theme);
}

std::string GameUnlockContents::SeasonEditionKey(ContentsType theme, engine::DateTime closeTime) {
    return Lower(engine::EnumToString(theme)) + "/" + std::to_string(closeTime.Year());
}

void GameUnlockContents::ResetSeasonEventUnlocked(ContentsType theme) {
    auto flag = ThemeFlag(theme);
    if (!flag) {
        engine::Log::Error(kSource, "the theme {} has no unlock flag to clear",
                           engine::EnumToString(theme));
        return;
    }
    auto& flags = UserAPI::GetContentsData().UnLockContents;
    if (auto it = flags.find(*flag); it != flags.end()) {
        it->second = false;
    }
}

bool GameUnlockContents::ResetSeasonEvent(ContentsType theme, engine::DateTime closeTime,
                                          const std::function<void()>& resetAll,
                                          bool editionStarted) {
    const std::string edition = SeasonEditionKey(theme, closeTime);
    if (IsFinishTutorial(edition)) {
        return false;
    }
    if (!editionStarted) {
        // The start screen shows again and the flag opens again at the next street check.
        UserAPI::UpdateLogData(kTutorialPrefix + SeasonStartKey(theme), 0);
        ResetSeasonEventUnlocked(theme);
        if (resetAll) {
            resetAll();
        }
    }
    FinishTutorial(edition);
    SaveSoon();
    return !editionStarted;
}

engine::Subscription GameUnlockContents::SetSeasonEvent(SeasonEvent season) {
    auto held = std::make_shared<SeasonEvent>(std::move(season));
    season_ = held;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<SeasonEvent> mine = held;
    return engine::Subscription([this, alive, mine] {
        if (auto a = alive.lock(); a && *a && season_ == mine.lock()) {
            season_.reset();
        }
    });
}

void GameUnlockContents::CheckUnlockEventContents(GameMode mode) {
    seasonEventUnlocked_ = false;
    // Not while the view changes: a screen opened then goes with the view it opened over.
    if (mode != GameMode::OutGame || FocusUp() || ViewSwitching() || !season_ ||
        !season_->activeTheme) {
        return;
    }
    UnlockSeasonEvent(season_->activeTheme());
}

void GameUnlockContents::UnlockSeasonEvent(ContentsType theme) {
    if (theme == ContentsType::None || !season_->chance || !season_->chance(theme) ||
        UserAPI::GetMetaData().BuildProcess.size() < kSeasonEventFloors ||
        GetMode() == GameMode::InGame) {
        return;
    }
    auto flag = ThemeFlag(theme);
    if (!flag) {
        return;
    }
    if (!IsUnlocked(*flag)) {
        SetFlag(*flag);
    }
    const std::string key = SeasonStartKey(theme);
    if (!IsFinishTutorial(key)) {
        seasonEventUnlocked_ = true;
        if (season_->openStart) {
            // Marked once it shows: one lost on the way comes at the next check.
            std::weak_ptr<bool> alive = alive_;
            season_->openStart([this, alive, key] {
                FinishTutorial(key);
                if (auto a = alive.lock(); a && *a) {
                    SaveSoon();
                }
            });
        }
    }
}

bool GameUnlockContents::PassUnlock(SeasonPassType type) {
    const auto& marks = UserAPI::GetSeasonPass().isUnlocked;
    auto it = marks.find(Lower(engine::EnumToString(type)));
    return it != marks.end() && it->second;
}

void GameUnlockContents::SetPassUnlock(SeasonPassType type, bool unlocked) {
    UserAPI::GetSeasonPass().isUnlocked.insert_or_assign(Lower(engine::EnumToString(type)),
                                                         unlocked);
}

bool GameUnlockContents::GetIsUnlockPass(SeasonPassType type) const {
    return PassUnlock(type) && seasonPass_ && seasonPass_->chance && seasonPass_->chance(type);
}

std::string GameUnlockContents::SeasonPassStartKey(SeasonPassType type) {
    return "season_pass/daily_" + Lower(engine::EnumToString(type));
}

engine::Subscription GameUnlockContents::SetSeasonPass(SeasonPass pass) {
    auto held = std::make_shared<SeasonPass>(std::move(pass));
    seasonPass_ = held;
    std::weak_ptr<bool> alive = alive_;
    std::weak_ptr<SeasonPass> mine = held;
    return engine::Subscription([this, alive, mine] {
        if (auto a = alive.lock(); a && *a && seasonPass_ == mine.lock()) {
            seasonPass_.reset();
        }
    });
}

void GameUnlockContents::ResetSeasonPass(const SeasonPassState& state) {
    const std::string prefix =
        seasonPass_->visitedPrefix ? seasonPass_->visitedPrefix(state.type) : std::string();
    const std::string edition = prefix + "/" + std::to_string(state.CloseTime.Year());
    if (GameLog::IsUsedContent(edition)) {
        return;
    }
    if (seasonPass_->reset) {
        seasonPass_->reset(state.type);
    }
    SetPassUnlock(state.type, false);
    GameLog::UseContent(edition);
    SaveSoon();
}

void GameUnlockContents::UnlockSeasonPass() {
    if (!seasonPass_ || GetMode() == GameMode::InGame || PlayerLevel() < kSeasonPassLevel ||
        seasonEventUnlocked_ || FocusUp() || ViewSwitching()) {
        return;
    }
    const SeasonPassState* state =
        seasonPass_->currentState ? seasonPass_->currentState() : nullptr;
    if (state == nullptr || state->type == SeasonPassType::None) {
        return;
    }
    const SeasonPassType type = state->type;
    ResetSeasonPass(*state);
    // A pass that is not open today, or has no screens, is neither unlocked nor introduced.
    if (GetIsUnlockPass(type) || !seasonPass_->chance || !seasonPass_->chance(type) ||
        (seasonPass_->hasScreens && !seasonPass_->hasScreens(type))) {
        return;
    }
    SetPassUnlock(type, true);
    engine::Log::Info(kSource, "season pass {} unlocked", engine::EnumToString(type));
    SaveSoon();
    const std::string key = SeasonPassStartKey(type);
    if (IsFinishTutorial(key)) {
        if (seasonPass_->started) {
            seasonPass_->started(type);
        }
        return;
    }
    if (seasonPass_->openStart) {
        std::weak_ptr<bool> alive = alive_;
        seasonPass_->openStart(type, [this, alive, key] {
            FinishTutorial(key);
            if (auto a = alive.lock(); a && *a) {
                SaveSoon();
            }
            GameEvents::OnSeasonPassStart().Raise();
        });
    }
}

void GameUnlockContents::CheckLastSeasonPass() {
    if (!seasonPass_ || GetMode() == GameMode::OutGame || PlayerLevel() < kSeasonPassLevel ||
        passOpened_ || FocusUp() || ViewSwitching() || !seasonPass_->lastWithProgress) {
        return;
    }
    auto last = seasonPass_->lastWithProgress();
    if (!last || !PassUnlock(*last) || (seasonPass_->chance && seasonPass_->chance(*last))) {
        return;
    }
    if (seasonPass_->openEnded && seasonPass_->openEnded(*last)) {
        passOpened_ = true;
    }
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
        ->SetTarget(target, HoleFor(*target, hole),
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
