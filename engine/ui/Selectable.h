#pragma once
// The base of the controls: whether it is interactable (its own flag and the canvas groups
// above), and how its target graphic looks when normal, highlighted, pressed or disabled:
// a colour tint or a sprite swap.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image;

struct ColorBlock {
    Color normalColor = Color::White();
    Color highlightedColor = Color::FromRgba8(245, 245, 245);
    Color pressedColor = Color::FromRgba8(200, 200, 200);
    Color selectedColor = Color::FromRgba8(245, 245, 245);
    Color disabledColor = Color::FromRgba8(200, 200, 200, 128);
    float colorMultiplier = 1;
};

struct SpriteState {
    SpritePtr highlightedSprite;
    SpritePtr pressedSprite;
    SpritePtr selectedSprite;
    SpritePtr disabledSprite;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

    // Interaction
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    // Its own flag, and every canvas group above allows interaction.
    bool IsInteractable() const;

    // Look
    Transition transition() const { return transition_; }
    void SetTransition(Transition t);
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void SetTargetGraphic(Graphic* g);
    const ColorBlock& colors() const { return colors_; }
    void SetColors(const ColorBlock& c);
    const SpriteState& spriteState() const { return spriteState_; }
    void SetSpriteState(const SpriteState& s);
    SelectionState currentSelectionState() const;

    // Pointer events that drive the look
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    bool isPointerDown() const { return pointerDown_; }

protected:
    Selectable() = default;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    // Re-applies the look for the current state.
    void UpdateLook();

private:
    void FindTargetGraphic();

    bool interactable_ = true;
    Transition transition_ = Transition::ColorTint;
    Ref<Graphic> targetGraphic_;
    ColorBlock colors_;
    SpriteState spriteState_;
    SpritePtr normalSprite_;
    bool pointerDown_ = false;
    bool pointerInside_ = false;
    SelectionState shown_ = SelectionState::Normal;
    bool lookApplied_ = false;
    bool targetSet_ = false;
    // The canvas groups above, looked up again only when the hierarchy changed.
    mutable std::vector<CanvasGroup::Link> groups_;
    mutable uint64_t groupsVersion_ = 0;
};

} // namespace engine
