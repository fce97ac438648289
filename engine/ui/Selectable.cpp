/*
 * Turns the interactable flag, the canvas groups and the pointer flags into one state and shows it
 * on the target graphic. Setters and pointer handlers change their field and then call UpdateLook,
 * which derives the state anew and applies a tint or a sprite. Update compares the current state
 * with the one last shown, which catches changes that arrive without a call, such as a canvas
 * group above being altered.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Awake() {
    FindTargetGraphic();
}

void Selectable::FindTargetGraphic() {
    // Unless one was set, the graphic on the same object (it may be added after this).
    if (!targetGraphic_ && !targetSet_) {
        targetGraphic_ = GetComponent<Graphic>();
    }
}

void Selectable::OnEnable() {
    UpdateLook();
}

void Selectable::OnDisable() {
    // A disabled control may miss the release or exit, so it must not come back pressed or
    // highlighted.
    pointerDown_ = false;
    pointerInside_ = false;
    if (Graphic* g = targetGraphic_.get(); g && transition_ == Transition::ColorTint) {
        g->SetTintColor(Color::White());
    }
    lookApplied_ = false;
}

void Selectable::Update() {
    // Canvas groups above may change without telling; keep the look in step.
    if (currentSelectionState() != shown_ || !lookApplied_) {
        UpdateLook();
    }
}

void Selectable::SetInteractable(bool v) {
    if (v != interactable_) {
        interactable_ = v;
        if (!v) {
            // Otherwise a control made interactable again would look pressed without a new press.
            pointerDown_ = false;
        }
        UpdateLook();
    }
}

bool Selectable::IsInteractable() const {
    if (!interactable_) {
        return false;
    }
    // The chain of groups is collected again only after a hierarchy change, but folded on every
    // call, so changed group settings count at once.
    if (uint64_t version = GameObject::hierarchyVersion(); version != groupsVersion_) {
        CanvasGroup::CollectChain(gameObject(), groups_);
        groupsVersion_ = version;
    }
    return CanvasGroup::Fold(groups_).interactable;
}

void Selectable::SetTransition(Transition t) {
    // The tint is cleared while the old transition is still known; the other transitions never
    // write it.
    if (Graphic* g = targetGraphic_.get(); g && transition_ == Transition::ColorTint) {
        g->SetTintColor(Color::White());
    }
    transition_ = t;
    UpdateLook();
}

void Selectable::SetTargetGraphic(Graphic* g) {
    targetGraphic_ = g;
    // Set even for nullptr, so FindTargetGraphic does not put a graphic back after the target was
    // cleared.
    targetSet_ = true;
    // The remembered sprite belonged to the previous graphic.
    normalSprite_.reset();
    lookApplied_ = false;
    UpdateLook();
}

void Selectable::SetColors(const ColorBlock& c) {
    colors_ = c;
    UpdateLook();
}

void Selectable::SetSpriteState(const SpriteState& s) {
    spriteState_ = s;
    UpdateLook();
}

Selectable::SelectionState Selectable::currentSelectionState() const {
    // The order is the priority: disabled hides a press, and a press hides the highlight.
    if (!IsInteractable()) {
        return SelectionState::Disabled;
    }
    if (pointerDown_) {
        return SelectionState::Pressed;
    }
    if (pointerInside_) {
        return SelectionState::Highlighted;
    }
    return SelectionState::Normal;
}

void Selectable::UpdateLook() {
    SelectionState state = currentSelectionState();
    shown_ = state;
    FindTargetGraphic();
    Graphic* g = targetGraphic_.get();
    // While no graphic has been found, lookApplied_ stays false and Update tries again each frame.
    if (!g) {
        return;
    }
    lookApplied_ = true;
    if (transition_ == Transition::ColorTint) {
        Color c = colors_.normalColor;
        switch (state) {
        case SelectionState::Highlighted:
            c = colors_.highlightedColor;
            break;
        case SelectionState::Pressed:
            c = colors_.pressedColor;
            break;
        case SelectionState::Selected:
            c = colors_.selectedColor;
            break;
        case SelectionState::Disabled:
            c = colors_.disabledColor;
            break;
        case SelectionState::Normal:
            break;
        }
        // The multiplier can brighten a dark tint, but channels stop at 1: 200 / 255 times 2 is
        // about 1.57 and becomes 1.
        float m = colors_.colorMultiplier;
        g->SetTintColor(Color(std::min(1.f, c.r * m), std::min(1.f, c.g * m),
                              std::min(1.f, c.b * m), std::min(1.f, c.a * m)));
    } else if (transition_ == Transition::SpriteSwap) {
        auto* image = dynamic_cast<Image*>(g);
        if (!image) {
            return;
        }
        SpritePtr want;
        switch (state) {
        case SelectionState::Highlighted:
            want = spriteState_.highlightedSprite;
            break;
        case SelectionState::Pressed:
            want = spriteState_.pressedSprite;
            break;
        case SelectionState::Selected:
            want = spriteState_.selectedSprite;
            break;
        case SelectionState::Disabled:
            want = spriteState_.disabledSprite;
            break;
        case SelectionState::Normal:
            break;
        }
        // The normal sprite is whatever the image shows outside the swapped states.
        if (!normalSprite_ || (image->sprite() != spriteState_.highlightedSprite &&
                               image->sprite() != spriteState_.pressedSprite &&
                               image->sprite() != spriteState_.selectedSprite &&
                               image->sprite() != spriteState_.disabledSprite)) {
            normalSprite_ = image->sprite();
        }
        // A state without its own sprite shows the normal one.
        image->SetSprite(want ? want : normalSprite_);
    }
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) {
        return;
    }
    pointerDown_ = true;
    UpdateLook();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    // Unlike a press, a release counts even when not interactable, so the flag cannot stick.
    pointerDown_ = false;
    UpdateLook();
}

void Selectable::OnPointerEnter(PointerEventData& e) {
    // Recorded even while disabled, so a control enabled under the pointer highlights without a
    // new enter event.
    pointerInside_ = true;
    UpdateLook();
}

void Selectable::OnPointerExit(PointerEventData& e) {
    pointerInside_ = false;
    UpdateLook();
}

} // namespace engine
