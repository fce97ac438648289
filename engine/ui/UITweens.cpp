/*
 * Builds each tween from a getter, a setter, a target value and a duration, and hands them to
 * Tweens::To with the component that owns the value. AnchorPos passes straight on to the tween of
 * the same name.
 */
#include "engine/ui/UITweens.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"

namespace engine {

TweenHandle UITweens::Fade(Graphic& g, float to, float duration) {
    // Both lambdas hold a copy of this pointer, as the tween calls them after this function has
    // returned.
    Graphic* p = &g;
    return Tweens::To(
        g, [p] { return p->color().a; }, [p](float a) { p->SetAlpha(a); }, to, duration);
}

TweenHandle UITweens::Fade(CanvasGroup& g, float to, float duration) {
    CanvasGroup* p = &g;
    return Tweens::To(
        g, [p] { return p->alpha(); }, [p](float a) { p->SetAlpha(a); }, to, duration);
}

TweenHandle UITweens::ColorTo(Graphic& g, Color to, float duration) {
    Graphic* p = &g;
    // The whole colour is driven, alpha included, so this and Fade on one graphic would both write
    // its alpha.
    return Tweens::To(
        g, [p] { return p->color(); }, [p](Color c) { p->SetColor(c); }, to, duration);
}

TweenHandle UITweens::FillAmount(Image& image, float to, float duration) {
    Image* p = &image;
    return Tweens::To(
        image, [p] { return p->fillAmount(); }, [p](float v) { p->SetFillAmount(v); }, to,
        duration);
}

TweenHandle UITweens::Value(Slider& slider, float to, float duration) {
    Slider* p = &slider;
    return Tweens::To(
        slider, [p] { return p->value(); }, [p](float v) { p->SetValue(v); }, to, duration);
}

TweenHandle UITweens::AnchorPos(RectTransform& rect, Vec2 to, float duration) {
    return Tweens::AnchorPos(rect, to, duration);
}

} // namespace engine
