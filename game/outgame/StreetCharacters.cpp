#include "game/outgame/StreetCharacters.h"

#include <fmt/format.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/outgame/BonixBikeController.h"
#include "game/outgame/BonixController.h"
#include "game/ui/UIFactory.h"

namespace game {

using engine::Color;
using engine::Vec2;

namespace {

// The pavement in front of a shop, in the frame's space.
constexpr float kPavementY = -236;
// The manager strolls no further out than this, so neither it nor its speech bubble passes
// under the HUD's columns of side buttons at the street's edges.
constexpr float kBubbleWidth = 230;
constexpr float kStrollReach = 140;

engine::SkeletonAnimation* Skeleton(engine::GameObject* go,
                                    std::shared_ptr<engine::SkeletonData> data) {
    auto* skeleton = go->AddComponent<engine::SkeletonAnimation>();
    skeleton->SetSkeletonData(std::move(data));
    return skeleton;
}

} // namespace

engine::GameObject* StreetCharacters::AddManager(engine::Transform& frame, int32_t id,
                                                 int32_t characterId) {
    auto* go = UIFactory::Rect("manager", &frame, {96, 120}, {-kStrollReach, kPavementY});
    go->SetActive(false);
    // The figure and its bubble stand over the decorations but never take their taps.
    go->AddComponent<engine::CanvasGroup>()->SetBlocksRaycasts(false);
    Skeleton(go, BonixController::MakeSkeleton(fmt::format("manager_{}", characterId),
                                               fmt::format("Img/Character/manager_{}", characterId),
                                               {96, 120}));
    auto* bubble = UIFactory::Rect("speechBubble", &go->transform(), {kBubbleWidth, 64}, {0, 100});
    UIFactory::Panel(bubble, Color::White());
    auto* text = UIFactory::ShrinkToFit(UIFactory::Label("bubbleText", &bubble->transform(),
                                                         {kBubbleWidth - 12, 60}, {}, "", 20,
                                                         Color::FromRgba8(60, 52, 46)),
                                        14);
    bubble->SetActive(false);
    auto* bonix = go->AddComponent<BonixController>();
    bonix->skinName = fmt::format("mn/CHA0{}_MN_A01", id);
    bonix->speechBubble = bubble;
    bonix->bubbleText = text;
    bonix->interval = 0.5f;
    // Each floor's manager keeps its own time, pace, stroll and lines, so the managers of the
    // street never walk, talk and turn as one.
    const int beat = (id * 7) % 5;
    bonix->startDelay = 0.45f * static_cast<float>(beat);
    bonix->timeScale = 0.9f + 0.05f * static_cast<float>(id % 5);
    bonix->SeedSpeech(static_cast<uint32_t>(7 + id * 31));
    const float start = -kStrollReach + 20 * static_cast<float>(id % 4);
    const float turn = kStrollReach - 25 * static_cast<float>((id + 1) % 3);
    // A stroll along the pavement, a wave, a look around and a happy moment.
    const std::vector<Vec2> path{{start, kPavementY}, {40, kPavementY}, {turn, kPavementY}};
    bonix->bonixStateList = {
        {ESpinAnimationName::idle, EBonixAnimationRepeatType::SecondLoop, 3 + id % 3, {}},
        {ESpinAnimationName::walk, EBonixAnimationRepeatType::AnimationLoop, 5 + id % 2, path},
        {ESpinAnimationName::hi, EBonixAnimationRepeatType::CountLoop, 2, {}},
        {ESpinAnimationName::walk, EBonixAnimationRepeatType::AnimationLoop, 4 + (id + 1) % 2,
         path},
        {ESpinAnimationName::happy, EBonixAnimationRepeatType::AnimationLoop, 0, {}},
    };
    bonix->bonixAnimationPlayMode = EBonixAnimationPlayMode::Sequential;
    return go;
}

engine::GameObject* StreetCharacters::AddRider(engine::Transform& frame) {
    const Vec2 origin{-330, kPavementY - 6};
    auto* go = UIFactory::Rect("bikeRider", &frame, {110, 110}, origin);
    go->SetActive(false);
    Skeleton(go, BonixBikeController::MakeSkeleton("Img/Character/rider", {110, 110}));
    auto* rider = go->AddComponent<BonixBikeController>();
    rider->skinName = "rider_1";
    rider->bonixStateList = {
        {ESpinAnimationName::idle, EBonixAnimationRepeatType::AnimationLoop, 0, {}}};
    rider->bonixAnimationPlayMode = EBonixAnimationPlayMode::Default;
    rider->targetTrArray = {Vec2{-120, origin.y}, Vec2{300, origin.y}, Vec2{300, origin.y},
                            Vec2{60, origin.y}, origin};
    go->SetActive(true);
    return go;
}

} // namespace game
