#pragma once
// The looks of a button with several states: the enabled and disabled looks, and the mode and
// lock overlays over them. Each part is laid out or found by its child's name ("enable",
// "disable", "mode", "lock"); any may be missing. Screens read `enable` to decide what a press
// does.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace game {

class UIButtonState : public engine::Component {
public:
    // The current look; the value laid out is applied when the component wakes.
    bool enable = true;
    engine::Ref<engine::GameObject> goDisable;
    engine::Ref<engine::GameObject> goEnable;
    engine::Ref<engine::GameObject> goMode;
    engine::Ref<engine::GameObject> goLock;

    bool Mode() const { return mode_; }
    bool IsLock() const { return lock_; }

    void Enable();
    void Disable();
    void SetEnable(bool on);
    // Without an overlay these change nothing, not even the flag.
    void SetMode(bool on);
    void SetLock(bool on);
    // Gives the disabled look this picture, adding a full-size image when it has none.
    void ForceAllocateImage(engine::SpritePtr sprite);
    void FindLockObject();
    void FindModeObject();

protected:
    void Awake() override;

private:
    engine::GameObject* Child(const char* name) const;

    bool mode_ = false;
    bool lock_ = false;
};

} // namespace game
