/*
 * Switches a button between its enabled and disabled looks and shows or hides the mode and lock
 * overlays. Awake fills the parts that were not assigned by searching the children by name, then
 * applies the starting look. The setters work on whichever parts exist, and the overlays are
 * searched for again when switched on.
 */
#include "game/ui/UIButtonState.h"

#include "engine/core/RectTransform.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

namespace game {

// Looks at direct children, not deeper ones; the first with the name wins.
engine::GameObject* UIButtonState::Child(const char* name) const {
    auto& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        auto& child = t.GetChild(i)->gameObject();
        if (child.name() == name) {
            return &child;
        }
    }
    return nullptr;
}

void UIButtonState::Awake() {
    if (!goDisable) {
        goDisable = Child("disable");
    }
    if (!goEnable) {
        goEnable = Child("enable");
    }
    if (!goLock) {
        FindLockObject();
    }
    if (!goMode) {
        FindModeObject();
    }
    // Comes last, because it needs the parts found above.
    SetEnable(enable);
}

void UIButtonState::FindLockObject() {
    if (auto* lock = Child("lock")) {
        goLock = lock;
        // An overlay found by name starts hidden, matching lock_ being false; one assigned
        // beforehand is left as it was laid out.
        lock->SetActive(false);
    }
}

void UIButtonState::FindModeObject() {
    if (auto* mode = Child("mode")) {
        goMode = mode;
        mode->SetActive(false);
    }
}

void UIButtonState::Enable() {
    if (goEnable) {
        goEnable->SetActive(true);
    }
    if (goDisable) {
        goDisable->SetActive(false);
    }
    // Set even when both looks are missing, so the flag can still be read.
    enable = true;
}

void UIButtonState::Disable() {
    if (goEnable) {
        goEnable->SetActive(false);
    }
    if (goDisable) {
        goDisable->SetActive(true);
    }
    enable = false;
}

void UIButtonState::SetEnable(bool on) {
    if (on) {
        Enable();
    } else {
        Disable();
    }
}

void UIButtonState::SetMode(bool on) {
    // The overlay may have been added after Awake, so it is looked for once more. Switching off
    // needs no search.
    if (on && !goMode) {
        FindModeObject();
    }
    if (!goMode) {
        return;
    }
    goMode->SetActive(on);
    mode_ = on;
}

void UIButtonState::SetLock(bool on) {
    if (on && !goLock) {
        FindLockObject();
    }
    if (!goLock) {
        return;
    }
    goLock->SetActive(on);
    lock_ = on;
}

void UIButtonState::ForceAllocateImage(engine::SpritePtr sprite) {
    if (!goDisable) {
        return;
    }
    if (auto* image = goDisable->GetComponent<engine::Image>()) {
        image->SetSprite(std::move(sprite));
        return;
    }
    auto* image = goDisable->AddComponent<engine::Image>();
    image->SetSprite(std::move(sprite));
    // A newly added image is stretched over the whole parent; an existing one above keeps its
    // layout.
    if (auto* rect = goDisable->transform().rectTransform()) {
        rect->SetAnchors({0, 0}, {1, 1});
        rect->Stretch();
    }
    goDisable->transform().SetLocalScale({1, 1, 1});
}

} // namespace game
