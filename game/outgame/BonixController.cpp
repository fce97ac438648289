/*
 * Drives a street character through cancellable coroutines: one plays the animation program or a
 * forced pair, one walks the path, one shows and hides the speech bubble. The program loop is in
 * charge: on each pass it asks state_ what to play, starts or stops the bubble and the walk to
 * suit, then waits. Each has its own token source, renewed at every start because a cancelled
 * token stays cancelled. walking_ and bubblePlaying_ record what is running, so a walk or bubble
 * is ended through its Stop method, which cancels and clears the flag together.
 */
#include "game/outgame/BonixController.h"

#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/RectTransform.h"
#include "engine/core/Time.h"
#include "engine/task/Tasks.h"
#include "engine/ui/Text.h"
#include "game/ui/StringTables.h"
#include "game/ui/WaitForSpineAnimationComplete.h"

namespace game {

namespace {

// The stand-in's animations and their lengths in seconds.
struct Length {
    ESpinAnimationName name;
    float seconds;
};
constexpr Length kLengths[] = {
    {ESpinAnimationName::idle, 1.6f},  {ESpinAnimationName::idle2, 1.6f},
    {ESpinAnimationName::walk, 0.8f},  {ESpinAnimationName::walk_slow, 1.2f},
    {ESpinAnimationName::hi, 1.2f},    {ESpinAnimationName::wow, 0.9f},
    {ESpinAnimationName::happy, 1.0f}, {ESpinAnimationName::happy2, 1.0f},
    {ESpinAnimationName::sit, 2.0f},   {ESpinAnimationName::question, 1.0f},
    {ESpinAnimationName::dance, 1.4f}, {ESpinAnimationName::slip, 1.0f},
};

} // namespace

std::shared_ptr<engine::SkeletonData>
BonixController::MakeSkeleton(std::string name, std::string sprite, engine::Vec2 size) {
    auto data = std::make_shared<engine::SkeletonData>();
    data->name = std::move(name);
    data->spritePath = std::move(sprite);
    data->size = size;
    for (const auto& length : kLengths) {
        data->animations.push_back({AnimationName(length.name), length.seconds, {}});
    }
    return data;
}

// Only the part before the first "_" counts: "cha07_b2" gives the digits 07, read as 7, and so
// "manager_7_1" to "manager_7_5". A skin without digits there uses set 1.
std::vector<std::string> BonixController::SpeechKeys(const std::string& skin) {
    std::string digits;
    for (char c : skin.substr(0, skin.find('_'))) {
        if (std::isdigit(static_cast<unsigned char>(c))) {
            digits += c;
        }
    }
    int id = digits.empty() ? 1 : std::stoi(digits);
    std::vector<std::string> keys;
    for (int i = 1; i <= 5; ++i) {
        keys.push_back(fmt::format("manager_{}_{}", id, i));
    }
    return keys;
}

void BonixController::Awake() {
    skeleton_ = gameObject().GetComponent<engine::SkeletonAnimation>();
    if (skeleton_) {
        skeleton_->timeScale = timeScale;
        skeleton_->unscaledTime = unScaledTime;
        // The skeleton's physics follow the floor, not the character's own walk.
        skeleton_->physicsPositionInheritance = {0, 0};
        skeleton_->physicsRotationInheritance = 0;
        engine::Ref<BonixController> self(this);
        events_ = skeleton_->onEvent.Subscribe(
            [self](engine::TrackEntry&, const engine::AnimationEvent& e) {
                if (self) {
                    self->OnSkeletonEvent(e);
                }
            });
    }
    originScale_ = transform().localScale().x;
    // True when the two flip flags agree, both set or both clear; BonixMoveLoop then takes a
    // positive x scale as facing right.
    initFlipValue_ = !(skeleton_ && skeleton_->initialFlipX) != isFlipped;
    speechKeyArray_ = SpeechKeys(skinName);
    engine::Ref<BonixController> self(this);
    state_ =
        BonixState(bonixStateList, bonixAnimationPlayMode, [] { return engine::Time::Get().time; });
}

void BonixController::OnEnable() {
    if (playOnAwake) {
        StartAnimation();
    }
}

void BonixController::OnDisable() {
    StopAnimation();
    // Also clears bubblePlaying_, which would otherwise block the bubble from starting when the
    // character is enabled again.
    StopSpeechBubble();
}

double BonixController::Now() const {
    return engine::Time::Get().time;
}

// Stops whatever runs first, so two loops never share track 0. state_ is not reset, so the program
// resumes with the index and counts it had.
void BonixController::StartAnimation() {
    StopAnimation();
    if (skeleton_) {
        skeleton_->SetToSetupPose();
    }
    program_ = engine::CancellationTokenSource();
    engine::StartTask(*this, AnimationLoop(program_.Token()), engine::TaskEnd::OnDisable);
}

void BonixController::StopAnimation() {
    program_.Cancel();
    StopBonixMove();
    if (skeleton_) {
        skeleton_->ClearTracks();
    }
}

engine::Task<> BonixController::AnimationLoop(engine::CancellationToken token) {
    auto clock = unScaledTime ? engine::TimeKind::Real : engine::TimeKind::Game;
    if (startDelay > 0) {
        auto wait = engine::Tasks::Delay(startDelay, clock, token);
        if (!co_await std::move(wait)) {
            co_return;
        }
    }
    while (!token.IsCancellationRequested()) {
        // This call comes first in the pass: it may move the state's index, and the repeat rule,
        // path and seconds read below belong to that index.
        current_ = state_.GetBonixAnimation();
        auto repeat = state_.GetCurrentAnimRepeatType();
        std::string name = AnimationName(current_);
        float length = 1;
        if (skeleton_) {
            // Only SecondLoop loops the track; under the other rules it plays once and the next
            // pass sets it again.
            auto entry =
                skeleton_->SetAnimation(0, name, repeat == EBonixAnimationRepeatType::SecondLoop);
            if (entry) {
                length = entry->animation().duration;
            }
        }
        if (BonixState::IsMovementAnimation(current_)) {
            StopSpeechBubble();
        } else {
            StartSpeechBubble();
        }
        const auto* path = state_.GetPathTransformList();
        if (path != nullptr && !path->empty()) {
            PlayBonixMove(*path);
            // A walk lasts the state's seconds, however long the animation is, and runs on game
            // time even when unScaledTime is set.
            auto walk = engine::Tasks::Delay(state_.GetWaitSecond(), engine::TimeKind::Game, token);
            bool walked = co_await std::move(walk);
            StopBonixMove();
            if (!walked) {
                co_return;
            }
        } else {
            // A 1.6 second animation at timeScale 2 with an interval of 0.5 waits 0.8 + 0.5 = 1.3
            // seconds. The 0.01 floor keeps a timeScale of zero from dividing by zero.
            auto wait =
                engine::Tasks::Delay(length / std::max(timeScale, 0.01f) + interval, clock, token);
            if (!co_await std::move(wait)) {
                co_return;
            }
        }
    }
}

void BonixController::ChangeAnimation(const BonixState& state) {
    StopAnimation();
    program_ = engine::CancellationTokenSource();
    engine::StartTask(
        *this, PlayRewardAnimation(state.StartAnimation(), state.EndAnimation(), program_.Token()),
        engine::TaskEnd::OnDisable);
}

engine::Task<> BonixController::PlayRewardAnimation(std::string start, std::string end,
                                                    engine::CancellationToken token) {
    for (const auto& name : {start, end}) {
        if (!skeleton_) {
            break;
        }
        current_ = name == "wow" ? ESpinAnimationName::wow : ESpinAnimationName::idle;
        auto entry = skeleton_->SetAnimation(0, name, false);
        if (entry) {
            auto done = engine::Tasks::WaitWhile(
                [wait = WaitForSpineAnimationComplete(entry)] { return wait.keepWaiting(); },
                token);
            co_await std::move(done);
        }
        // The wait's result is dropped, so cancellation is tested here; without it a stopped pair
        // would go on to restart the program.
        if (token.IsCancellationRequested()) {
            co_return;
        }
    }
    // Has to be the last step, since StartAnimation cancels the token this coroutine runs under.
    StartAnimation();
}

// --- walking -----------------------------------------------------------------------------------

void BonixController::PlayBonixMove(const std::vector<engine::Vec2>& path) {
    StopBonixMove();
    // The walk reads the path over many frames, so it keeps its own copy.
    path_ = path;
    walk_ = engine::CancellationTokenSource();
    walking_ = true;
    engine::StartTask(*this, BonixMoveLoop(walk_.Token()), engine::TaskEnd::OnDisable);
}

void BonixController::StopBonixMove() {
    walk_.Cancel();
    walking_ = false;
}

engine::Task<> BonixController::BonixMoveLoop(engine::CancellationToken token) {
    auto* rect = transform().rectTransform();
    if (path_.empty() || rect == nullptr) {
        co_return;
    }
    while (!token.IsCancellationRequested()) {
        // Brings an index from before the first walk, or from a longer path, into range: -1
        // becomes 0, and 4 on a path of three becomes 5 % 3 = 2. A valid index is kept, so a later
        // walk carries on to the same target.
        if (currentTargetIndex_ < 0 || currentTargetIndex_ >= static_cast<int>(path_.size())) {
            currentTargetIndex_ = (currentTargetIndex_ + 1) % static_cast<int>(path_.size());
        }
        auto target = path_[static_cast<size_t>(currentTargetIndex_)];
        bool left = target.x < rect->anchoredPosition().x;
        float sx = initFlipValue_ ? originScale_ : -originScale_;
        // The sign of x mirrors the character: with originScale_ 1 and initFlipValue_ true, a
        // target to the left gives -1 and one to the right 1. The bubble is corrected after this,
        // because it reads the new sign.
        transform().SetLocalScale({left ? -sx : sx, originScale_, originScale_});
        OnFlipBonix(left ? 1 : -1);
        while (!token.IsCancellationRequested()) {
            auto at = rect->anchoredPosition();
            auto d = target - at;
            float distance = std::sqrt(d.x * d.x + d.y * d.y);
            if (distance < kArrivalRecognitionDistance) {
                break;
            }
            float step = kMovementSpeed * engine::Time::Get().deltaTime;
            // At 100 units a second a 0.02 second frame steps 2 units; from 50 away that covers 2
            // / 50 of the gap. A step longer than the gap lands on the target instead of passing
            // it.
            rect->SetAnchoredPosition(step >= distance ? target : at + d * (step / distance));
            auto frame = engine::Tasks::NextFrame(token);
            if (!co_await std::move(frame)) {
                co_return;
            }
        }
        currentTargetIndex_ = (currentTargetIndex_ + 1) % static_cast<int>(path_.size());
    }
}

// --- the speech bubble -------------------------------------------------------------------------

bool BonixController::bubbleShown() const {
    return speechBubble && speechBubble->activeSelf();
}

// The program calls this on each non-movement pass, so a bubble already under way is left to its
// own timing.
void BonixController::StartSpeechBubble() {
    if (!speechBubble || !bubbleText || bubblePlaying_ || bubbleShown()) {
        return;
    }
    // The flag is also clear once a cycle has ended, so an older loop may still be waiting;
    // cancelling it keeps a single loop.
    bubble_.Cancel();
    bubblePlaying_ = true;
    bubble_ = engine::CancellationTokenSource();
    engine::StartTask(*this, SpeechBubbleLoop(bubble_.Token()), engine::TaskEnd::OnDisable);
}

void BonixController::StopSpeechBubble() {
    bubble_.Cancel();
    if (speechBubble) {
        speechBubble->SetActive(false);
    }
    bubblePlaying_ = false;
}

engine::Task<> BonixController::SpeechBubbleLoop(engine::CancellationToken token) {
    while (!token.IsCancellationRequested()) {
        SetRandomSpeechBubbleText();
        KeepBubbleReadable();
        speechBubble->SetActive(true);
        auto shown = engine::Tasks::Delay(kBubbleSeconds, engine::TimeKind::Game, token);
        if (!co_await std::move(shown)) {
            co_return;
        }
        speechBubble->SetActive(false);
        auto hidden = engine::Tasks::Delay(kBubbleInterval, engine::TimeKind::Game, token);
        if (!co_await std::move(hidden)) {
            co_return;
        }
        bubblePlaying_ = false;
    }
}

void BonixController::SetRandomSpeechBubbleText() {
    std::uniform_int_distribution<int> pick(0, 4);
    int next = pick(random_);
    // Redraws until the line differs from the last. previousIndex_ starts at 0, so the first line
    // shown is never key 0.
    while (next == previousIndex_) {
        next = pick(random_);
    }
    previousIndex_ = next;
    if (bubbleText && static_cast<size_t>(next) < speechKeyArray_.size()) {
        bubbleText->SetText(
            StringTables::Current().Get(speechKeyArray_[static_cast<size_t>(next)]));
    }
}

void BonixController::OnFlipBonix(int direction) {
    KeepBubbleReadable();
}

void BonixController::KeepBubbleReadable() {
    if (!speechBubble) {
        return;
    }
    // The bubble undoes the character's mirroring, so its text never reads backwards whichever
    // way the character faces.
    auto& t = speechBubble->transform();
    auto scale = t.localScale();
    float x = std::fabs(scale.x);
    // With the character at x -1 and the bubble at 0.8, the bubble becomes -0.8 and the two signs
    // cancel. Starting from the absolute value makes repeated calls give the same result.
    t.SetLocalScale({transform().localScale().x < 0 ? -x : x, scale.y, scale.z});
}

nlohmann::ordered_json BonixController::Report(int32_t buildId) const {
    auto* rect = transform().rectTransform();
    auto at = rect ? rect->anchoredPosition() : engine::Vec2{};
    // Walking wins over talking in "state", as a bubble may be up during a walk.
    return {{"floor", buildId},
            {"name", gameObject().name()},
            {"state", walking_        ? "walk"
                      : bubbleShown() ? "talk"
                                      : "idle"},
            {"animation", currentAnimation()},
            {"x", std::round(at.x)},
            {"bubble", bubbleShown()}};
}

} // namespace game
