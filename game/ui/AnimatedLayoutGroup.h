#pragma once
// Put on a container with a horizontal, vertical or grid layout: a reorder, an insertion or a
// removal of its children then slides each child from its old place to its new one with a
// small scale pulse, instead of a jump. One operation runs at a time; a request that comes
// while one runs is dropped. Hiding the container finishes the animation at once; destroying
// it ends every request at once.
//
//   co_await row->GetComponent<AnimatedLayoutGroup>()->MoveToLastWithAnimation(&cell);
//   co_await AnimatedLayoutExtensions::AnimatedSetAsLastSibling(cell);  // any container

#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/task/CancellationTokenSource.h"
#include "engine/task/Task.h"
#include "engine/tween/Easing.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace game {

class AnimatedLayoutGroup : public engine::Component {
public:
    float animationDuration = 0.5f;
    engine::Ease animationEase = engine::Ease::OutBack;
    bool useScaleAnimation = true;
    engine::Vec3 scaleAnimationTarget{1.1f, 1.1f, 1.1f};
    float scaleAnimationDuration = 0.3f;

    bool isAnimating() const { return isAnimating_; }

    // Each completes once its animation has ended or was skipped.
    engine::Task<> MoveToLastWithAnimation(engine::Transform* target);
    engine::Task<> MoveToIndexWithAnimation(engine::Transform* target, int targetIndex);
    engine::Task<> SwapWithAnimation(engine::Transform* obj1, engine::Transform* obj2);
    engine::Task<> InsertWithAnimation(engine::Transform* newChild, int targetIndex);
    engine::Task<> RemoveWithAnimation(engine::Transform* target);
    // Runs a change of the children and animates its result.
    engine::Task<> ExecuteLayoutAnimation(std::function<void()> layoutChange);

    void CompleteAnimation();
    void CleanupResources();
    void SetLayoutEnabled(bool on);
    void SafeForceLayoutUpdate();
    void KillAllTrackedTweens();

protected:
    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AnimatedLayoutExtensions;
    using Body = std::function<engine::Task<>()>;
    // A request that does nothing completes at once.
    static engine::Task<> Done();
    // The shared frame of the guarded operations: one at a time, none once destroyed.
    engine::Task<> Guarded(engine::Ref<AnimatedLayoutGroup> self, Body body);
    bool Alive() const;
    engine::CancellationToken Token() const;
    void DetectLayoutGroup();
    void StoreCurrentPositions();
    void StoreTargetPositions();
    void RestoreOriginalPositions();
    engine::Task<> AnimateToTargetPositions();
    void TrackTween(const engine::TweenHandle& tween);
    void KillTweensOnChildren(bool complete);

    bool isAnimating_ = false;
    engine::Ref<engine::HorizontalLayoutGroup> horizontalLayout_;
    engine::Ref<engine::VerticalLayoutGroup> verticalLayout_;
    engine::Ref<engine::GridLayoutGroup> gridLayout_;
    engine::Ref<engine::ContentSizeFitter> contentSizeFitter_;
    std::optional<engine::CancellationTokenSource> cancellationTokenSource_;
    std::vector<engine::Ref<engine::GameObject>> cachedChildren_;
    std::map<const engine::GameObject*, engine::Vec3> originalPositions_;
    std::map<const engine::GameObject*, engine::Vec3> targetPositions_;
    std::vector<engine::TweenHandle> activeTweens_;
};

// One-call moves for a child of a container that may animate.
class AnimatedLayoutExtensions {
public:
    // Animated when the parent has an AnimatedLayoutGroup, else at once.
    static engine::Task<> AnimatedSetAsLastSibling(engine::Transform& child);
    // Makes the parent's layout recompute by switching it off and on.
    static void ForceEnableLayout(engine::Transform& child);
};

// The component of a kind on an object, added when there is none.
class ComponentExtension {
public:
    template <class T>
    static T* CheckComponent(engine::GameObject& gb) {
        return gb.GetOrAddComponent<T>();
    }
};

} // namespace game
