/*
 * Builds the ready-made tweens and hands them to the TweenModule. OnTransform and OnRect wrap a
 * getter and a setter into a ValueTween with its target and life link; the plain moves and scales
 * only choose that pair, while rotations, paths and punches also supply their own resolve,
 * evaluate or length. Start gives ownership to the module and returns a weak handle, so settings
 * the caller chains on reach the tween before its first step. The calls by id go straight to the
 * module.
 */
#include "engine/tween/Tweens.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/tween/CatmullRomPath.h"
#include "engine/tween/TweenModule.h"
#include "engine/tween/TweenSequence.h"

namespace engine {

namespace {

// A tween of one property of a transform, registered under it and linked to its object. The
// transform is reached through a Ref, never kept raw.
template <class V, class Get, class Set>
std::shared_ptr<ValueTween<V>> OnTransform(Transform& t, V end, float duration, Get get, Set set) {
    // Both lambdas copy this Ref and fetch the transform through it at each call; once the object
    // is gone, the getter yields V{} and the setter does nothing.
    Ref<GameObject> go(&t.gameObject());
    auto tween =
        std::make_shared<ValueTween<V>>([go, get] { return go ? get(go->transform()) : V{}; },
                                        [go, set](V v) {
                                            if (go) {
                                                set(go->transform(), v);
                                            }
                                        },
                                        end, duration);
    tween->target = TweenTarget::Id(&t);
    // Goto tests this token before each step and ends the tween without callbacks once it expires,
    // but only if linked is set as well.
    tween->link = TweenTarget::Life(t);
    tween->linked = true;
    return tween;
}

template <class V, class Get, class Set>
std::shared_ptr<ValueTween<V>> OnRect(RectTransform& r, V end, float duration, Get get, Set set) {
    Ref<RectTransform> rect(&r);
    auto tween = std::make_shared<ValueTween<V>>([rect, get] { return rect ? get(*rect) : V{}; },
                                                 [rect, set](V v) {
                                                     if (rect) {
                                                         set(*rect, v);
                                                     }
                                                 },
                                                 end, duration);
    // The id is that of the rect's transform, so killing by the transform ends anchor and size
    // tweens along with moves.
    tween->target = TweenTarget::Id(&r);
    tween->link = TweenTarget::Life(r);
    tween->linked = true;
    return tween;
}

// Brings an angle into the range from -180 up to, but not including, 180: 350 becomes 530, then
// 170, then -10. fmod keeps the sign of its input, so -190 leaves -10 and needs the extra 360 to
// end at 170.
float WrapDegrees(float d) {
    d = std::fmod(d + 180.f, 360.f);
    if (d < 0) {
        d += 360.f;
    }
    return d - 180.f;
}

Vec3 Pos(const Transform& t) {
    return t.position();
}
Vec3 LocalPos(const Transform& t) {
    return t.localPosition();
}

} // namespace

TweenHandle Tweens::Start(std::shared_ptr<Tween> tween) {
    // Taken before the move below empties tween. The handle is weak, so the module's list is what
    // keeps the tween alive.
    TweenHandle handle(tween);
    TweenModule::Get().Add(std::move(tween));
    return handle;
}

TweenHandle Tweens::Move(Transform& t, Vec3 to, float duration) {
    return Start(
        OnTransform<Vec3>(t, to, duration, Pos, [](Transform& x, Vec3 v) { x.SetPosition(v); }));
}

TweenHandle Tweens::MoveX(Transform& t, float to, float duration) {
    return Start(OnTransform<float>(
        t, to, duration, [](const Transform& x) { return x.position().x; },
        [](Transform& x, float v) {
            // Reading the position again at each step keeps y and z as other code or a parallel
            // MoveY left them; only x comes from the tween.
            Vec3 p = x.position();
            x.SetPosition({v, p.y, p.z});
        }));
}

TweenHandle Tweens::MoveY(Transform& t, float to, float duration) {
    return Start(OnTransform<float>(
        t, to, duration, [](const Transform& x) { return x.position().y; },
        [](Transform& x, float v) {
            Vec3 p = x.position();
            x.SetPosition({p.x, v, p.z});
        }));
}

TweenHandle Tweens::LocalMove(Transform& t, Vec3 to, float duration) {
    return Start(OnTransform<Vec3>(t, to, duration, LocalPos,
                                   [](Transform& x, Vec3 v) { x.SetLocalPosition(v); }));
}

TweenHandle Tweens::LocalMoveX(Transform& t, float to, float duration) {
    return Start(OnTransform<float>(
        t, to, duration, [](const Transform& x) { return x.localPosition().x; },
        [](Transform& x, float v) {
            Vec3 p = x.localPosition();
            x.SetLocalPosition({v, p.y, p.z});
        }));
}

TweenHandle Tweens::LocalMoveY(Transform& t, float to, float duration) {
    return Start(OnTransform<float>(
        t, to, duration, [](const Transform& x) { return x.localPosition().y; },
        [](Transform& x, float v) {
            Vec3 p = x.localPosition();
            x.SetLocalPosition({p.x, v, p.z});
        }));
}

TweenHandle Tweens::AnchorPos(RectTransform& r, Vec2 to, float duration) {
    return Start(OnRect<Vec2>(
        r, to, duration, [](const RectTransform& x) { return x.anchoredPosition(); },
        [](RectTransform& x, Vec2 v) { x.SetAnchoredPosition(v); }));
}

TweenHandle Tweens::AnchorPosX(RectTransform& r, float to, float duration) {
    return Start(OnRect<float>(
        r, to, duration, [](const RectTransform& x) { return x.anchoredPosition().x; },
        [](RectTransform& x, float v) {
            // y is taken from the rect at this very step, which lets AnchorPosY run at the same
            // time.
            x.SetAnchoredPosition({v, x.anchoredPosition().y});
        }));
}

TweenHandle Tweens::AnchorPosY(RectTransform& r, float to, float duration) {
    return Start(OnRect<float>(
        r, to, duration, [](const RectTransform& x) { return x.anchoredPosition().y; },
        [](RectTransform& x, float v) {
            x.SetAnchoredPosition({x.anchoredPosition().x, v});
        }));
}

TweenHandle Tweens::SizeDelta(RectTransform& r, Vec2 to, float duration) {
    return Start(OnRect<Vec2>(
        r, to, duration, [](const RectTransform& x) { return x.sizeDelta(); },
        [](RectTransform& x, Vec2 v) { x.SetSizeDelta(v); }));
}

TweenHandle Tweens::Scale(Transform& t, Vec3 to, float duration) {
    return Start(OnTransform<Vec3>(
        t, to, duration, [](const Transform& x) { return x.localScale(); },
        [](Transform& x, Vec3 v) { x.SetLocalScale(v); }));
}

TweenHandle Tweens::Scale(Transform& t, float to, float duration) {
    // One factor for all three axes, so a scale that was uneven at the start is even by the end.
    return Scale(t, Vec3{to, to, to}, duration);
}

TweenHandle Tweens::ScaleX(Transform& t, float to, float duration) {
    return Start(OnTransform<float>(
        t, to, duration, [](const Transform& x) { return x.localScale().x; },
        [](Transform& x, float v) {
            Vec3 s = x.localScale();
            x.SetLocalScale({v, s.y, s.z});
        }));
}

TweenHandle Tweens::ScaleY(Transform& t, float to, float duration) {
    return Start(OnTransform<float>(
        t, to, duration, [](const Transform& x) { return x.localScale().y; },
        [](Transform& x, float v) {
            Vec3 s = x.localScale();
            x.SetLocalScale({s.x, v, s.z});
        }));
}

// Tweens Euler angles, local or world as the flag says. The way round depends on the start angles,
// so mode is applied in resolve, which receives start and end by reference and can rewrite the
// end.
TweenHandle Tweens::Rotation(Transform& t, Vec3 to, float duration, RotateMode mode, bool local) {
    auto tween = local
                     ? OnTransform<Vec3>(
                           t, to, duration, [](const Transform& x) { return x.localEulerAngles(); },
                           [](Transform& x, Vec3 v) { x.SetLocalEulerAngles(v); })
                     : OnTransform<Vec3>(
                           t, to, duration, [](const Transform& x) { return x.eulerAngles(); },
                           [](Transform& x, Vec3 v) { x.SetEulerAngles(v); });
    tween->resolve = [mode](Vec3& start, Vec3& end) {
        switch (mode) {
        case RotateMode::Shortest:
            // From 350 to 10 the difference of -340 wraps to 20, so the end becomes 370. From 0 to
            // 180 it wraps to -180, so an exact half turn runs backwards.
            end = start + Vec3{WrapDegrees(end.x - start.x), WrapDegrees(end.y - start.y),
                               WrapDegrees(end.z - start.z)};
            break;
        case RotateMode::Beyond360:
            // The end stays as given: from 0 to 720 makes two full turns.
            break;
        case RotateMode::WorldAxisAdd:
        case RotateMode::LocalAxisAdd:
            // A relative tween has added the start already.
            break;
        }
    };
    // The angles become an offset: 90 from a start of 30 ends at 120.
    if (mode == RotateMode::WorldAxisAdd || mode == RotateMode::LocalAxisAdd) {
        tween->relative = true;
    }
    return Start(tween);
}

TweenHandle Tweens::Rotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    return Rotation(t, to, duration, mode, false);
}

TweenHandle Tweens::LocalRotate(Transform& t, Vec3 to, float duration, RotateMode mode) {
    return Rotation(t, to, duration, mode, true);
}

TweenHandle Tweens::PathOn(Transform& t, std::vector<Vec3> waypoints, float duration,
                           int resolution, bool local) {
    // Copied out before waypoints is moved into the lambda below. It is only a first value:
    // resolve replaces the end with the last point of the curve, which is the start itself when
    // there are no waypoints.
    Vec3 last = waypoints.empty() ? Vec3{} : waypoints.back();
    auto tween = local ? OnTransform<Vec3>(t, last, duration, LocalPos,
                                           [](Transform& x, Vec3 v) { x.SetLocalPosition(v); })
                       : OnTransform<Vec3>(t, last, duration, Pos,
                                           [](Transform& x, Vec3 v) { x.SetPosition(v); });
    // The curve starts where the object is when the tween starts.
    auto path = std::make_shared<std::shared_ptr<CatmullRomPath>>();
    // path is a shared box around a pointer that is still empty. resolve fills it, and evaluate
    // and length, which hold the same box, see the curve from then on; they dereference it
    // directly, so resolve has to run first.
    tween->resolve = [path, waypoints = std::move(waypoints), resolution](Vec3& start, Vec3& end) {
        std::vector<Vec3> points{start};
        points.insert(points.end(), waypoints.begin(), waypoints.end());
        end = points.back();
        *path = std::make_shared<CatmullRomPath>(std::move(points), resolution);
    };
    tween->evaluate = [path](const Vec3&, const Vec3&, float eased) {
        return (*path)->Evaluate(eased);
    };
    // Answers with the length along the curve rather than the straight distance between its ends.
    tween->length = [path](const Vec3&, const Vec3&) { return (*path)->length(); };
    return Start(tween);
}

TweenHandle Tweens::Path(Transform& t, std::vector<Vec3> waypoints, float duration,
                         int resolution) {
    return PathOn(t, std::move(waypoints), duration, resolution, false);
}

TweenHandle Tweens::LocalPath(Transform& t, std::vector<Vec3> waypoints, float duration,
                              int resolution) {
    return PathOn(t, std::move(waypoints), duration, resolution, true);
}

namespace {
// Swings vibrato times, fading out linearly; the swings back past the start are scaled by
// elasticity. Ends at exactly 0.
Vec3 PunchOffset(Vec3 punch, int vibrato, float elasticity, float t) {
    // Also covers eases that leave the range 0 to 1: beyond either end the offset is zero, not a
    // further swing.
    if (t <= 0 || t >= 1) {
        return {};
    }
    // One full sine wave per vibrato, and at least one. With vibrato 1, t = 0.25 gives a swing of
    // 1 and an offset of 0.75 of the punch; t = 0.75 gives -1, which elasticity 0.5 and the fade
    // of 0.25 turn into -0.125.
    float swing = std::sin(t * math::kPi * 2.f * static_cast<float>(std::max(1, vibrato)));
    if (swing < 0) {
        swing *= std::clamp(elasticity, 0.f, 1.f);
    }
    return punch * (swing * (1 - t));
}

void MakePunch(ValueTween<Vec3>& tween, Vec3 punch, int vibrato, float elasticity) {
    // An even pace makes the swings equally long; a later SetEase on the handle replaces it.
    tween.ease = Ease::Linear;
    tween.evaluate = [punch, vibrato, elasticity](const Vec3& start, const Vec3&, float t) {
        return start + PunchOffset(punch, vibrato, elasticity, t);
    };
    // The punch settles back where it started.
    tween.resolve = [](Vec3& start, Vec3& end) { end = start; };
}
} // namespace

TweenHandle Tweens::PunchScale(Transform& t, Vec3 punch, float duration, int vibrato,
                               float elasticity) {
    // The zero end is no target: MakePunch's evaluate ignores it and its resolve sets it to the
    // start.
    auto tween = OnTransform<Vec3>(
        t, Vec3{}, duration, [](const Transform& x) { return x.localScale(); },
        [](Transform& x, Vec3 v) { x.SetLocalScale(v); });
    MakePunch(*tween, punch, vibrato, elasticity);
    return Start(tween);
}

TweenHandle Tweens::PunchPosition(Transform& t, Vec3 punch, float duration, int vibrato,
                                  float elasticity) {
    auto tween = OnTransform<Vec3>(t, Vec3{}, duration, LocalPos,
                                   [](Transform& x, Vec3 v) { x.SetLocalPosition(v); });
    MakePunch(*tween, punch, vibrato, elasticity);
    return Start(tween);
}

SequenceHandle Tweens::Sequence() {
    auto sequence = std::make_shared<TweenSequence>();
    // The sequence is registered while still empty, with a duration of 0. Its members have to be
    // placed before the next update, which would otherwise complete and kill it unless it is
    // paused or delayed.
    SequenceHandle handle(sequence);
    TweenModule::Get().Add(std::move(sequence));
    return handle;
}

// Returns how many tweens were ended; with complete, each first jumps to its end and runs the
// callbacks still due.
int Tweens::KillId(const void* id, bool complete) {
    return TweenModule::Get().Kill(id, complete);
}

int Tweens::CompleteId(const void* id) {
    return TweenModule::Get().Complete(id);
}

int Tweens::KillAll(bool complete) {
    return TweenModule::Get().KillAll(complete);
}

// The two numbers are added into one reservation, and a negative one counts as 0.
void Tweens::SetCapacity(int tweens, int sequences) {
    TweenModule::Get().SetCapacity(tweens, sequences);
}

} // namespace engine
