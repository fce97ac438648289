#pragma once
// A character of the street that plays an animation program over the skeletal stand-in: each
// state an animation with its repeat rule, the walking states along a path at 100 units a
// second, turned to face where it goes, and now and then a speech bubble with one of its five
// lines ("manager_{n}_{1..5}", n from the skin's name). The program starts from the setup pose
// whenever the character is enabled and stops when it is disabled. A forced pair (a collection's
// "wow" then "idle") interrupts the program and starts it over.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "game/outgame/BonixState.h"

namespace engine {
class Text;
}

namespace game {

class BonixController : public engine::Component {
public:
    // Walking speed and how close counts as arrived.
    static constexpr float kMovementSpeed = 100;
    static constexpr float kArrivalRecognitionDistance = 10;
    // The bubble shows a line this long, then hides for the interval.
    static constexpr double kBubbleSeconds = 3;
    static constexpr double kBubbleInterval = 5;

    // Scene values
    bool isFlipped = false;
    std::vector<BonixStateProperty> bonixStateList;
    EBonixAnimationPlayMode bonixAnimationPlayMode = EBonixAnimationPlayMode::Sequential;
    bool playOnAwake = true;
    float startDelay = 0;
    // Seeds the choice of speech lines, so that characters side by side say different things.
    void SeedSpeech(uint32_t seed) { random_.seed(seed); }
    float interval = 0;
    float timeScale = 1;
    bool unScaledTime = true;
    // The skin's name; its digits before the first "_" pick the speech lines.
    std::string skinName;
    engine::Ref<engine::GameObject> speechBubble;
    engine::Ref<engine::Text> bubbleText;

    void StartAnimation();
    void StopAnimation();
    // Plays the state's forced pair once each, then starts the program over.
    void ChangeAnimation(const BonixState& state);

    const char* currentAnimation() const { return AnimationName(current_); }
    bool isWalking() const { return walking_; }
    bool bubbleShown() const;
    int currentTargetIndex() const { return currentTargetIndex_; }
    const std::vector<std::string>& speechKeys() const { return speechKeyArray_; }
    engine::SkeletonAnimation* skeleton() const { return skeleton_.get(); }
    nlohmann::ordered_json Report(int32_t buildId) const;

    // The speech ids for a skin: "manager_{n}_{1..5}".
    static std::vector<std::string> SpeechKeys(const std::string& skin);
    // A skeleton stand-in with the characters' animations, drawn with the sprite.
    static std::shared_ptr<engine::SkeletonData> MakeSkeleton(std::string name, std::string sprite,
                                                              engine::Vec2 size);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // The rider's own reaction to its animation's events.
    virtual void OnSkeletonEvent(const engine::AnimationEvent&) {}
    engine::Ref<engine::SkeletonAnimation> skeleton_;

private:
    engine::Task<> AnimationLoop(engine::CancellationToken token);
    engine::Task<> PlayRewardAnimation(std::string start, std::string end,
                                       engine::CancellationToken token);
    engine::Task<> BonixMoveLoop(engine::CancellationToken token);
    engine::Task<> SpeechBubbleLoop(engine::CancellationToken token);
    void PlayBonixMove(const std::vector<engine::Vec2>& path);
    void StopBonixMove();
    void StartSpeechBubble();
    void StopSpeechBubble();
    void SetRandomSpeechBubbleText();
    void OnFlipBonix(int direction);
    void KeepBubbleReadable();
    double Now() const;

    BonixState state_;
    ESpinAnimationName current_ = ESpinAnimationName::idle;
    engine::CancellationTokenSource program_;
    engine::CancellationTokenSource walk_;
    engine::CancellationTokenSource bubble_;
    std::vector<engine::Vec2> path_;
    int currentTargetIndex_ = -1;
    float originScale_ = 1;
    bool initFlipValue_ = true;
    bool walking_ = false;
    bool bubblePlaying_ = false;
    int previousIndex_ = 0;
    std::vector<std::string> speechKeyArray_;
    std::mt19937 random_{7};
    engine::Subscription events_;
};

} // namespace game
