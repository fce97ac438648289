#pragma once
// The rewarded-ad command: shows one rewarded video of the region's network behind the waiting
// spinner with the input locked, and runs the caller's actions on its outcome on the main
// thread, a frame and a short pause after the network reported it; with ad removal owned, a
// skippable ad pays at once. Every show ends in exactly one answer, so a screen that waits for
// it is always freed:
// - paid: the reward action, then the close action once the video has closed;
// - closed without the reward: the close action alone;
// - failed (no video, a failed show, or the safety time-out): the fail action.
// The reward and the close may be reported in either order: a reward reported before the
// close's short pause ended pays; one reported after the close has answered is ignored. The
// safety time-out gives up a video that has neither closed nor failed; once the video is on
// screen it no longer acts. A caller's action that throws is logged and the input is released
// all the same. Hold it in a shared_ptr; the video's reports and the time-out keep it alive
// while it waits.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Object.h"
#include "engine/task/Task.h"

namespace game {

class IRewardAd;
class UI_Base;
class WaitingSpinner;

class CommandRewardAD : public std::enable_shared_from_this<CommandRewardAD> {
public:
    enum class ADType : int32_t { Max = 0, Popcorn = 1 };
    using Action = std::function<void()>;
    // A video that has neither closed nor failed within this many real seconds is given up.
    static constexpr double kSafetyTimeoutSeconds = 150;
    // The pause before a caller's action, so the game's frame is back first.
    static constexpr int kActionDelayMs = 300;
    static constexpr const char* kAdRemoveSku = "qz_adremove_all";
    static constexpr const char* kSpinnerId = "Waiting";
    static constexpr const char* kTryAgain = "try_again";
    // The log flag that tells the popup queue an ad has paid out.
    static constexpr const char* kShowAdFlag = "SHOW_AD";

    CommandRewardAD(ADType type, Action onReward = {}, Action onFail = {}, Action onClose = {});
    // A command for a caller that waits for one of two answers: `onReward` when the video paid,
    // `onNoReward` when it did not (closed early or failed).
    static std::shared_ptr<CommandRewardAD> PaidOrNot(ADType type, Action onReward,
                                                      Action onNoReward);

    // The arguments are those every command takes: the sorting order is not used, the key names
    // a placement of the second network, skip lets owned ad removal replace the video.
    void Execute(int sortingOrder, const std::string& placementKey, bool skip);
    void Dispose();
    ADType type() const { return type_; }

    // Whether the ad-removal product is owned as the ad skip tests it: bought, with a time.
    static bool OwnsAdRemoval();
    // Has the keyed placement's video made ready where the keyed network plays (the paying
    // regions); a screen calls it when it opens.
    static void Preload(const std::string& placementKey);

private:
    IRewardAd* Source() const;
    void CloseSpinner();
    void OnSpinnerResponse(UI_Base* panel);
    static void ShowTryAgain();
    static void InputLock();
    static void InputRelease();
    // Runs a caller's action; what it throws is logged and recorded, and the command goes on.
    static void RunAction(const Action& action, const char* which);

    // The network's reports; each continues on a later frame.
    static engine::Task<> Rewarded(std::shared_ptr<CommandRewardAD> self);
    static engine::Task<> Failed(std::shared_ptr<CommandRewardAD> self);
    static engine::Task<> Closed(std::shared_ptr<CommandRewardAD> self);
    static engine::Task<> SafetyTimeout(std::weak_ptr<CommandRewardAD> weak);

    ADType type_;
    Action onReward_;
    Action onFail_;
    Action onClose_;
    // The one answer the show ends in; decided by the first of the video's reports that counts.
    enum class Answer { None, Paid, Closed, Failed };
    // Takes the answer when none is taken yet; whether it was taken.
    bool TakeAnswer(Answer answer);

    bool isRewarded_ = false;
    bool rewardRan_ = false; // the caller's reward action has run
    bool adTimedOut_ = false;
    Answer answer_ = Answer::None;
    bool ended_ = false;     // the video closed or failed
    bool displayed_ = false; // the video reported it is on screen
    std::string senderId_;
    engine::Ref<WaitingSpinner> spinner_;
};

} // namespace game
