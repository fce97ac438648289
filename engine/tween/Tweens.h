#pragma once
// Starting tweens. Each returns a weak handle for chained settings (ease, delay, loops, clock,
// callbacks). Tweens of a transform or rect are registered under it (Kill and Complete by
// target find them) and end silently when its object is destroyed. Tweens start on the next
// update, reading their start values once their delay has passed. The default ease is
// OutQuad, a sequence's Linear.

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenOptions.h"
#include "engine/tween/TweenTarget.h"
#include "engine/tween/ValueTween.h"

namespace engine {

class Tweens {
public:
    // Position, world and local
    static TweenHandle Move(Transform& t, Vec3 to, float duration);
    static TweenHandle MoveX(Transform& t, float to, float duration);
    static TweenHandle MoveY(Transform& t, float to, float duration);
    static TweenHandle LocalMove(Transform& t, Vec3 to, float duration);
    static TweenHandle LocalMoveX(Transform& t, float to, float duration);
    static TweenHandle LocalMoveY(Transform& t, float to, float duration);

    // UI rectangles
    static TweenHandle AnchorPos(RectTransform& r, Vec2 to, float duration);
    static TweenHandle AnchorPosX(RectTransform& r, float to, float duration);
    static TweenHandle AnchorPosY(RectTransform& r, float to, float duration);
    static TweenHandle SizeDelta(RectTransform& r, Vec2 to, float duration);

    // Scale, whole or per axis
    static TweenHandle Scale(Transform& t, Vec3 to, float duration);
    static TweenHandle Scale(Transform& t, float to, float duration);
    static TweenHandle ScaleX(Transform& t, float to, float duration);
    static TweenHandle ScaleY(Transform& t, float to, float duration);

    // Rotation in Euler degrees; Rotate turns the world angles, LocalRotate the local ones.
    static TweenHandle Rotate(Transform& t, Vec3 to, float duration,
                              RotateMode mode = RotateMode::Shortest);
    static TweenHandle LocalRotate(Transform& t, Vec3 to, float duration,
                                   RotateMode mode = RotateMode::Shortest);

    // Along a Catmull-Rom curve from the current position through the way points.
    static TweenHandle Path(Transform& t, std::vector<Vec3> waypoints, float duration,
                            int resolution = 10);
    static TweenHandle LocalPath(Transform& t, std::vector<Vec3> waypoints, float duration,
                                 int resolution = 10);

    // A shake towards the punch and back that settles on the start value. vibrato: how many
    // times it swings; elasticity in [0, 1]: how far it swings back past the start.
    static TweenHandle PunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1);
    static TweenHandle PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1);

    // Any float, Vec2, Vec3 or Color through a getter and a setter. With an owner, the tween
    // is registered under it and ends silently when it is destroyed (UI fades, fills, sliders).
    template <class V, class G, class S>
    static TweenHandle To(G getter, S setter, V end, float duration) {
        static_assert(std::is_same_v<V, float> || std::is_same_v<V, Vec2> ||
                          std::is_same_v<V, Vec3> || std::is_same_v<V, Color>,
                      "tweens animate float, Vec2, Vec3 or Color");
        return Start(std::make_shared<ValueTween<V>>(std::function<V()>(std::move(getter)),
                                                     std::function<void(V)>(std::move(setter)), end,
                                                     duration));
    }
    template <class O, class V, class G, class S>
    static TweenHandle To(const O& owner, G getter, S setter, V end, float duration) {
        return To<V>(std::move(getter), std::move(setter), end, duration).SetTarget(owner);
    }

    // A timeline of tweens and callbacks.
    static SequenceHandle Sequence();

    // By target (a transform, rect, object or any id given with SetId). They return how many
    // tweens were ended.
    template <class T>
    static int Kill(const T* target, bool complete = false) {
        return KillId(TweenTarget::Id(target), complete);
    }
    template <class T>
    static int Complete(const T* target) {
        return CompleteId(TweenTarget::Id(target));
    }
    static int KillAll(bool complete = false);
    // Room for this many tweens and sequences, reserved ahead; not a limit.
    static void SetCapacity(int tweens, int sequences);

    // Registers a tween built elsewhere (the UI's own tweens).
    static TweenHandle Start(std::shared_ptr<Tween> tween);

private:
    static int KillId(const void* id, bool complete);
    static int CompleteId(const void* id);
    static TweenHandle Rotation(Transform& t, Vec3 to, float duration, RotateMode mode, bool local);
    static TweenHandle PathOn(Transform& t, std::vector<Vec3> waypoints, float duration,
                              int resolution, bool local);
};

} // namespace engine
