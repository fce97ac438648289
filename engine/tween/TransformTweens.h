/*
 * Starts position, scale, rotation, path and punch animations on a Transform, and ends them by
 * that same Transform. Each starter passes its arguments on unchanged and returns the handle, so
 * ease, delay, loops and callbacks can be chained onto it before the first step, which comes with
 * a later update and not inside the call. Nothing is kept here: the tween holds its own link to
 * the object and ends silently once that object is destroyed.
 */
#pragma once
// The familiar DO... spellings of the transform tweens, so game code reads like the calls it
// was designed with: DOMove(transform, to, 0.5f).SetEase(Ease::OutBack). Each forwards to
// Tweens; DOKill and DOComplete end the tweens registered under the transform.

#include <vector>

#include "engine/tween/Tweens.h"

namespace engine {

inline TweenHandle DOMove(Transform& t, Vec3 to, float duration) {
    return Tweens::Move(t, to, duration);
}
// Only x is written; y and z are read afresh at each step, so this can run beside DOMoveY.
inline TweenHandle DOMoveX(Transform& t, float to, float duration) {
    return Tweens::MoveX(t, to, duration);
}
inline TweenHandle DOMoveY(Transform& t, float to, float duration) {
    return Tweens::MoveY(t, to, duration);
}
inline TweenHandle DOLocalMove(Transform& t, Vec3 to, float duration) {
    return Tweens::LocalMove(t, to, duration);
}
inline TweenHandle DOLocalMoveX(Transform& t, float to, float duration) {
    return Tweens::LocalMoveX(t, to, duration);
}
inline TweenHandle DOLocalMoveY(Transform& t, float to, float duration) {
    return Tweens::LocalMoveY(t, to, duration);
}
inline TweenHandle DOScale(Transform& t, Vec3 to, float duration) {
    return Tweens::Scale(t, to, duration);
}
inline TweenHandle DOScale(Transform& t, float to, float duration) {
    return Tweens::Scale(t, to, duration);
}
inline TweenHandle DOScaleX(Transform& t, float to, float duration) {
    return Tweens::ScaleX(t, to, duration);
}
inline TweenHandle DOScaleY(Transform& t, float to, float duration) {
    return Tweens::ScaleY(t, to, duration);
}
// With Shortest, a turn from 350 to 10 degrees goes 20 forward to 370 instead of 340 back.
inline TweenHandle DORotate(Transform& t, Vec3 to, float duration,
                            RotateMode mode = RotateMode::Shortest) {
    return Tweens::Rotate(t, to, duration, mode);
}
inline TweenHandle DOLocalRotate(Transform& t, Vec3 to, float duration,
                                 RotateMode mode = RotateMode::Shortest) {
    return Tweens::LocalRotate(t, to, duration, mode);
}
inline TweenHandle DOPath(Transform& t, std::vector<Vec3> waypoints, float duration,
                          int resolution = 10) {
    return Tweens::Path(t, std::move(waypoints), duration, resolution);
}
inline TweenHandle DOLocalPath(Transform& t, std::vector<Vec3> waypoints, float duration,
                               int resolution = 10) {
    return Tweens::LocalPath(t, std::move(waypoints), duration, resolution);
}
// The scale returns to its start: punch is the size of the swing, not a target.
inline TweenHandle DOPunchScale(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                                float elasticity = 1) {
    return Tweens::PunchScale(t, punch, duration, vibrato, elasticity);
}
inline TweenHandle DOPunchPosition(Transform& t, Vec3 punch, float duration, int vibrato = 10,
                                   float elasticity = 1) {
    return Tweens::PunchPosition(t, punch, duration, vibrato, elasticity);
}
// Gives the number of tweens ended; one that sits in a sequence is left to it.
inline int DOKill(const Transform& t, bool complete = false) {
    return Tweens::Kill(&t, complete);
}
inline int DOComplete(const Transform& t) {
    return Tweens::Complete(&t);
}

} // namespace engine
