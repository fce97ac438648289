#pragma once
// A character's animation program and the choice of what it plays next: a list of states, each
// an animation with a repeat rule (once, a number of times, or for some seconds) and
// optionally a path to walk, played in list order, at random, or always the first.

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

enum class EBonixAnimationPlayMode { Default = 0, Sequential = 1, Random = 2 };
enum class EBonixAnimationRepeatType { AnimationLoop = 0, CountLoop = 1, SecondLoop = 2 };
enum class EBonixMovementType { Far = 0, Sequential = 1, Random = 2 };
enum class EBikeBonixAnimType { start = 0, over = 1, stop = 2, over2 = 3, start2 = 4 };

// The animations of the characters' skeletons, named as in the skeletons.
enum class ESpinAnimationName {
    idle,
    CHA01_MN_A01_bang2,
    CHA02_CO_A03_sing,
    CHA03_CO_A01_eat,
    CHA03_CO_A02_tea,
    CHA04_MN_A01_get,
    CHA05_CO_A01_ahhhhh,
    CHA06_CO_A02_spedance,
    CHA08_MN_A01_bang,
    CHA10_CO_A03_pizza,
    CHA10_MN_A01_drinking,
    CHA12_CO_A02_eat2,
    CHA12_MN_A01_p,
    CHA13_CO_A02_water,
    CHA14_CO_A01_ring,
    CHA17_CO_A03_tea2,
    CHA17_MN_A01_spe,
    CHA19_CO_A03_spe2,
    CHA80_CO_A03_baek,
    dance,
    dance_jump,
    dance_jump_x2,
    happy,
    happy2,
    hi,
    idle2,
    jump2,
    meditation,
    MN_Muscle,
    question,
    sit,
    slip,
    sneezing,
    sneezing2,
    spedance,
    walk,
    walk_slow,
    wow,
    CHA21_CO_A03,
    CHA21_MN_A01,
    CHA22_CO_A03,
    CHA22_MN_A01,
    CHA23_MN_A01_idle3,
    CHA23_MN_A01_walk_slow2,
};

// The animation's name in the skeleton.
const char* AnimationName(ESpinAnimationName name);

// One state of a program.
struct BonixStateProperty {
    ESpinAnimationName bonixAnimationName = ESpinAnimationName::idle;
    EBonixAnimationRepeatType bonixAnimationRepeatType = EBonixAnimationRepeatType::AnimationLoop;
    int playCountORSecond = 0;
    // Points in the character's parent's space; empty: the state does not walk.
    std::vector<engine::Vec2> pathTrList;
};

class BonixState {
public:
    using Clock = std::function<double()>;

    BonixState(std::vector<BonixStateProperty> states, EBonixAnimationPlayMode mode, Clock now,
               uint32_t seed = 0);
    BonixState() = default;

    ESpinAnimationName GetBonixAnimation();
    bool IsRemainingRepeatAnimation();
    EBonixAnimationRepeatType GetCurrentAnimRepeatType() const;
    const std::vector<engine::Vec2>* GetPathTransformList() const;
    float GetWaitSecond() const;
    bool IsVerificationStateSize() const;
    static bool IsMovementAnimation(ESpinAnimationName name);
    // The forced pair a collection plays (the names in lower case).
    void SetForceBonixAction(ESpinAnimationName start, ESpinAnimationName end);
    void ResetState();

    int stateCount() const { return static_cast<int>(states_.size()); }
    int currentIndex() const { return currentIndex_; }
    const std::string& StartAnimation() const { return startAnimation_; }
    const std::string& EndAnimation() const { return endAnimation_; }
    void RequestChange() { needToChangeAnimation_ = true; }

private:
    double Now() const { return now_ ? now_() : 0; }
    int GetRandomBonixAnimation();
    int GetNextBonixAnimation();

    std::vector<BonixStateProperty> states_;
    EBonixAnimationPlayMode mode_ = EBonixAnimationPlayMode::Default;
    Clock now_;
    std::mt19937 random_;
    int currentIndex_ = -1;
    int remainingCount_ = 0;
    double startTime_ = 0;
    bool needToChangeAnimation_ = false;
    std::string startAnimation_;
    std::string endAnimation_;
};

} // namespace game
