/*
 * Builds one clip and band per image on the first play, then moves the bands from the material's
 * values at each late update. Construct must come first, since it gathers the images and makes the
 * material. Stopping only hides the clips so the next play can reuse them, while cleanup destroys
 * them and allows another Construct.
 */
#include "game/ui/shine/LightingEffectView.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/ui/RectMask2D.h"
#include "game/ui/UIFactory.h"
#include "game/ui/shine/LightingEffector.h"

namespace game {

using Props = LightingEffectShaderPropertiesExtension;

void LightingEffectView::Construct(LightingEffector& effector) {
    if (initialized_) {
        return;
    }
    effector_ = &effector;
    // Cleanup leaves this list filled; without the clear, a second Construct would add the images
    // again and Play would give each two bands.
    images_.clear();
    if (effector.UseChildApply) {
        for (auto* image : gameObject().GetComponentsInChildren<engine::Image>(true)) {
            images_.emplace_back(image);
        }
    } else if (auto* image = GetComponent<engine::Image>()) {
        images_.emplace_back(image);
    }
    material_ = std::make_unique<LightingMaterial>();
    initialized_ = true;
}

void LightingEffectView::OnEnable() {
    // Construct doesn't start playback itself, so an enable that comes before it plays nothing.
    if (initialized_ && effector_ && effector_->PlayOnStart) {
        Play();
    }
}

void LightingEffectView::OnDisable() {
    Stop();
}

void LightingEffectView::OnDestroy() {
    Cleanup();
}

void LightingEffectView::Play() {
    playing_ = true;
    if (!bands_.empty()) {
        for (auto& band : bands_) {
            if (band) {
                // The clip is the band's parent, so switching it shows or hides both.
                band->transform().parent()->gameObject().SetActive(true);
            }
        }
        return;
    }
    for (auto& image : images_) {
        if (!image) {
            continue;
        }
        // A clip over the image, last among its children, holding the band.
        auto* clip = UIFactory::Fill("shine", &image->transform());
        clip->AddComponent<engine::RectMask2D>();
        auto* band = UIFactory::Rect("band", &clip->transform(), {0, 0}, {}, {0, 0.5f});
        auto* bandImage = band->AddComponent<engine::Image>();
        bandImage->SetRaycastTarget(false);
        bands_.emplace_back(bandImage);
    }
    PlaceBands();
}

void LightingEffectView::Stop() {
    playing_ = false;
    for (auto& band : bands_) {
        if (band) {
            band->transform().parent()->gameObject().SetActive(false);
        }
    }
}

void LightingEffectView::Cleanup() {
    Stop();
    for (auto& band : bands_) {
        if (band) {
            engine::GameObject::Destroy(&band->transform().parent()->gameObject());
        }
    }
    // An empty list makes the next Play build new bands instead of reusing destroyed ones.
    bands_.clear();
    material_.reset();
    initialized_ = false;
}

void LightingEffectView::LateUpdate() {
    if (playing_) {
        PlaceBands();
    }
}

void LightingEffectView::PlaceBands() {
    if (!material_) {
        return;
    }
    const float progress = material_->GetFloat(Props::Progress);
    const float width = material_->GetFloat(Props::LightWidth);
    const float angle = material_->GetFloat(Props::LightAngle);
    auto color = material_->GetColor(Props::LightColor);
    // Full alpha at intensity 1 gives 0.6, and intensity 2 gives 1.2, clamped to 1. A new material
    // reads intensity 0, so the band stays invisible until the settings arrive.
    color.a = std::clamp(color.a * material_->GetFloat(Props::LightIntensity) * 0.6f, 0.f, 1.f);
    for (auto& band : bands_) {
        if (!band) {
            continue;
        }
        auto* parent = band->transform().parent();
        auto* clip = parent ? parent->rectTransform() : nullptr;
        auto* rect = band->transform().rectTransform();
        if (!clip || !rect) {
            continue;
        }
        // Progress 0 to 1 crosses the image left to right; before and after, the band waits
        // outside the clip.
        const auto size = clip->rect().size();
        // On a 300-wide clip, width 0.1 gives 30; the floor of 2 keeps a thin band visible.
        // Doubled height lets a band tilted by 60 degrees still span the clip's height.
        rect->SetSizeDelta({std::max(2.f, width * size.x), size.y * 2});
        // With that 300-wide clip, progress -1, 0.5 and 2 give x of -300, 150 and 600.
        rect->SetAnchoredPosition({progress * size.x, 0});
        band->transform().SetLocalEulerAngles({0, 0, -angle});
        band->SetColor(color);
    }
}

} // namespace game
