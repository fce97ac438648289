/*
 * Decides which animation a character plays next and how long it is repeated. Outside Default
 * mode, each call of GetBonixAnimation counts as one finished pass: it either returns the current
 * state again or moves currentIndex_ to the next or a random one. The repeat rule, path and
 * seconds are read from that same index, so they have to be asked for after the call. While the
 * index points outside the list, those getters give neutral defaults.
 */
#include "game/outgame/BonixState.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace game {

namespace {

// A name's position is the numeric value of its ESpinAnimationName, so entries and enumerators
// must stay in the same order.
constexpr std::array<const char*, 44> kNames{"idle",
                                             "CHA01_MN_A01_bang2",
                                             "CHA02_CO_A03_sing",
                                             "CHA03_CO_A01_eat",
                                             "CHA03_CO_A02_tea",
                                             "CHA04_MN_A01_get",
                                             "CHA05_CO_A01_ahhhhh",
                                             "CHA06_CO_A02_spedance",
                                             "CHA08_MN_A01_bang",
                                             "CHA10_CO_A03_pizza",
                                             "CHA10_MN_A01_drinking",
                                             "CHA12_CO_A02_eat2",
                                             "CHA12_MN_A01_p",
                                             "CHA13_CO_A02_water",
                                             "CHA14_CO_A01_ring",
                                             "CHA17_CO_A03_tea2",
                                             "CHA17_MN_A01_spe",
                                             "CHA19_CO_A03_spe2",
                                             "CHA80_CO_A03_baek",
                                             "dance",
                                             "dance_jump",
                                             "dance_jump_x2",
                                             "happy",
                                             "happy2",
                                             "hi",
                                             "idle2",
                                             "jump2",
                                             "meditation",
                                             "MN_Muscle",
                                             "question",
                                             "sit",
                                             "slip",
                                             "sneezing",
                                             "sneezing2",
                                             "spedance",
                                             "walk",
                                             "walk_slow",
                                             "wow",
                                             "CHA21_CO_A03",
                                             "CHA21_MN_A01",
                                             "CHA22_CO_A03",
                                             "CHA22_MN_A01",
                                             "CHA23_MN_A01_idle3",
                                             "CHA23_MN_A01_walk_slow2"};

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

} // namespace

const char* AnimationName(ESpinAnimationName name) {
    auto index = static_cast<size_t>(name);
    return index < kNames.size() ? kNames[index] : "idle";
}

BonixState::BonixState(std::vector<BonixStateProperty> states, EBonixAnimationPlayMode mode,
                       Clock now, uint32_t seed)
    : states_(std::move(states)), mode_(mode), now_(std::move(now)), random_(seed) {}

// Guards the getters' use of currentIndex_, covering both an empty list and a negative index.
bool BonixState::IsVerificationStateSize() const {
    return currentIndex_ >= 0 && currentIndex_ < stateCount();
}

EBonixAnimationRepeatType BonixState::GetCurrentAnimRepeatType() const {
    return IsVerificationStateSize()
               ? states_[static_cast<size_t>(currentIndex_)].bonixAnimationRepeatType
               : EBonixAnimationRepeatType::AnimationLoop;
}

const std::vector<engine::Vec2>* BonixState::GetPathTransformList() const {
    return IsVerificationStateSize() ? &states_[static_cast<size_t>(currentIndex_)].pathTrList
                                     : nullptr;
}

// playCountORSecond is read as seconds here whatever the repeat rule, so a state with a path and a
// count of 4 walks for 4 seconds.
float BonixState::GetWaitSecond() const {
    return IsVerificationStateSize()
               ? static_cast<float>(states_[static_cast<size_t>(currentIndex_)].playCountORSecond)
               : 0.f;
}

// The controller's program hides the speech bubble for these. walk and walk_slow are not among
// them, so a bubble can stay up along a path.
bool BonixState::IsMovementAnimation(ESpinAnimationName name) {
    switch (name) {
    case ESpinAnimationName::CHA10_CO_A03_pizza:
    case ESpinAnimationName::dance_jump:
    case ESpinAnimationName::dance_jump_x2:
    case ESpinAnimationName::jump2:
    case ESpinAnimationName::slip:
        return true;
    default:
        return false;
    }
}

void BonixState::SetForceBonixAction(ESpinAnimationName start, ESpinAnimationName end) {
    startAnimation_ = Lower(AnimationName(start));
    endAnimation_ = Lower(AnimationName(end));
}

void BonixState::ResetState() {
    needToChangeAnimation_ = false;
    remainingCount_ = 0;
    startTime_ = Now();
}

// Returns true when the current state is finished, not when repeats are left. For CountLoop the
// call itself counts a pass, so it must run just once per pass.
bool BonixState::IsRemainingRepeatAnimation() {
    if (!IsVerificationStateSize()) {
        return true;
    }
    const auto& state = states_[static_cast<size_t>(currentIndex_)];
    switch (state.bonixAnimationRepeatType) {
    case EBonixAnimationRepeatType::CountLoop:
        ++remainingCount_;
        // With a count of 3 the checks see 1, 2 and 3; the first two repeat the animation and the
        // third moves on, giving three plays in all.
        return remainingCount_ >= state.playCountORSecond;
    case EBonixAnimationRepeatType::SecondLoop:
        if (startTime_ <= 0) {
            startTime_ = Now();
        }
        // Time is looked at only between passes: 5 seconds with a check every 1.6 repeats at 1.6,
        // 3.2 and 4.8 and ends at 6.4.
        return Now() - startTime_ >= state.playCountORSecond;
    default:
        return true;
    }
}

int BonixState::GetNextBonixAnimation() {
    // Must not run on an empty list, where the modulo would divide by zero; GetBonixAnimation
    // returns earlier in that case. Of three states, index 2 wraps to 0.
    return (currentIndex_ + 1) % stateCount();
}

int BonixState::GetRandomBonixAnimation() {
    // A lone state has to return early, or the redraw below would never find a different index.
    if (stateCount() == 1) {
        return 0;
    }
    std::uniform_int_distribution<int> pick(0, stateCount() - 1);
    int next = pick(random_);
    while (next == currentIndex_) {
        next = pick(random_);
    }
    return next;
}

ESpinAnimationName BonixState::GetBonixAnimation() {
    if (states_.empty()) {
        return ESpinAnimationName::idle;
    }
    // Default mode stays on the first state and leaves currentIndex_ alone.
    if (mode_ == EBonixAnimationPlayMode::Default) {
        return states_.front().bonixAnimationName;
    }
    // The repeat check comes last because it changes the count; an invalid index or a pending
    // change skips it.
    if (IsVerificationStateSize() && !needToChangeAnimation_ && !IsRemainingRepeatAnimation()) {
        return states_[static_cast<size_t>(currentIndex_)].bonixAnimationName;
    }
    ResetState();
    currentIndex_ = mode_ == EBonixAnimationPlayMode::Sequential ? GetNextBonixAnimation()
                                                                 : GetRandomBonixAnimation();
    return states_[static_cast<size_t>(currentIndex_)].bonixAnimationName;
}

} // namespace game
