#pragma once
// Tweens of UI values: the alpha of a graphic or a canvas group, a graphic's colour, an
// image's fill amount, a slider's value and a rect's anchored position. Each is registered
// under the component it animates (Tweens::Kill(&image) ends it) and ends silently when that
// component is destroyed. The DO... names read as the familiar calls.

#include "engine/tween/Tweens.h"

namespace engine {

class Graphic;
class CanvasGroup;
class Image;
class Slider;

class UITweens {
public:
    static TweenHandle Fade(Graphic& g, float to, float duration);
    static TweenHandle Fade(CanvasGroup& g, float to, float duration);
    static TweenHandle ColorTo(Graphic& g, Color to, float duration);
    static TweenHandle FillAmount(Image& image, float to, float duration);
    static TweenHandle Value(Slider& slider, float to, float duration);
    static TweenHandle AnchorPos(RectTransform& rect, Vec2 to, float duration);
};

inline TweenHandle DOFade(Graphic& g, float to, float duration) {
    return UITweens::Fade(g, to, duration);
}
inline TweenHandle DOFade(CanvasGroup& g, float to, float duration) {
    return UITweens::Fade(g, to, duration);
}
inline TweenHandle DOColor(Graphic& g, Color to, float duration) {
    return UITweens::ColorTo(g, to, duration);
}
inline TweenHandle DOFillAmount(Image& image, float to, float duration) {
    return UITweens::FillAmount(image, to, duration);
}
inline TweenHandle DOValue(Slider& slider, float to, float duration) {
    return UITweens::Value(slider, to, duration);
}
inline TweenHandle DOAnchorPos(RectTransform& rect, Vec2 to, float duration) {
    return UITweens::AnchorPos(rect, to, duration);
}

} // namespace engine
